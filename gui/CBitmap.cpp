#include "gui/CBitmap.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gui/CDrawContext.h"
#include "resources/ResourceLookup.h"

namespace {

struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->size - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// The decoded resources in use, by number, with the bitmaps that use each: the last of them takes
// its resource out as it goes.
struct DecodedResources {
    struct Entry {
        cairo_surface_t* surface;
        int users;
        // The 1.5x and 2x pixels, decoded when first drawn.
        cairo_surface_t* scaled[2] = {nullptr, nullptr};
    };
    std::mutex lock;
    std::unordered_map<int, Entry> entries;
};

DecodedResources& decodedResources() {
    // Never destroyed: bitmaps may outlive every other static object.
    static auto* resources = new DecodedResources;
    return *resources;
}

cairo_surface_t* decodePng(const velunor::ResourceBlob& blob) {
    if (!blob) return nullptr;
    PngReader reader{blob.data, blob.size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// The scales the artwork is drawn for besides 1x, as the resource table numbers them.
constexpr int kScalePercents[2] = {150, 200};

int scaleSlot(double scale) {
    if (scale == 1.5) return 0;
    if (scale == 2.0) return 1;
    return -1;
}

void destroyScaled(cairo_surface_t* (&scaled)[2]) {
    for (cairo_surface_t*& s : scaled) {
        if (s) cairo_surface_destroy(s);
        s = nullptr;
    }
}

}  // namespace

CBitmap::CBitmap(int resourceId) : resourceId_(resourceId) {
    DecodedResources& decoded = decodedResources();
    const std::lock_guard<std::mutex> hold(decoded.lock);
    if (auto known = decoded.entries.find(resourceId); known != decoded.entries.end()) {
        surface_ = cairo_surface_reference(known->second.surface);
        ++known->second.users;
        return;
    }
    velunor::ResourceBlob blob = velunor::findResource(resourceId);
    if (blob && loadPng(blob.data, blob.size)) decoded.entries.emplace(resourceId, DecodedResources::Entry{surface_, 1});
}

CBitmap::CBitmap(CCoord width, CCoord height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                          static_cast<int>(height));
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

CBitmap::~CBitmap() {
    if (!surface_) return;
    if (resourceId_ >= 0) {
        DecodedResources& decoded = decodedResources();
        const std::lock_guard<std::mutex> hold(decoded.lock);
        if (auto entry = decoded.entries.find(resourceId_); entry != decoded.entries.end() && --entry->second.users == 0) {
            destroyScaled(entry->second.scaled);
            decoded.entries.erase(entry);
        }
    }
    destroyScaled(scaled_);
    cairo_surface_destroy(surface_);
}

CBitmap* CBitmap::fromPng(const void* data, std::size_t size) {
    auto* bitmap = new CBitmap();
    if (!bitmap->loadPng(data, size)) {
        bitmap->forget();
        return nullptr;
    }
    return bitmap;
}

bool CBitmap::loadPng(const void* data, std::size_t size) {
    surface_ = decodePng(velunor::ResourceBlob{static_cast<const unsigned char*>(data), size});
    return surface_ != nullptr;
}

cairo_surface_t* CBitmap::getSurface(double scale) const {
    const int slot = scaleSlot(scale);
    if (slot < 0 || !surface_ || resourceId_ < 0) return nullptr;
    if (scaledLooked_[slot]) return scaled_[slot];
    scaledLooked_[slot] = true;
    DecodedResources& decoded = decodedResources();
    const std::lock_guard<std::mutex> hold(decoded.lock);
    auto entry = decoded.entries.find(resourceId_);
    if (entry == decoded.entries.end()) return nullptr;
    cairo_surface_t*& shared = entry->second.scaled[slot];
    if (!shared) shared = decodePng(velunor::findResource(resourceId_, kScalePercents[slot]));
    // Pixels of another size than the scale asks for belong to another picture: not used.
    if (shared && (cairo_image_surface_get_width(shared) != std::lround(getWidth() * scale) ||
                   cairo_image_surface_get_height(shared) != std::lround(getHeight() * scale)))
        return nullptr;
    if (shared) scaled_[slot] = cairo_surface_reference(shared);
    return scaled_[slot];
}

CCoord CBitmap::getWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
CCoord CBitmap::getHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (context && surface_) context->drawBitmap(*this, dest, offset, alpha);
}
