#include "gui/CBitmap.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gui/CDrawContext.h"
#include "resources/ResourceLookup.h"

namespace {

// The decoded resources in use, by number, with the bitmaps that use each: the last of them takes
// its resource out as it goes.
struct DecodedResources {
    struct Entry {
        std::shared_ptr<DrawImage> image;
        int users;
        // The 1.5x and 2x pixels, decoded when first drawn.
        std::shared_ptr<DrawImage> scaled[2];
    };
    std::mutex lock;
    std::unordered_map<int, Entry> entries;
};

DecodedResources& decodedResources() {
    // Never destroyed: bitmaps may outlive every other static object.
    static auto* resources = new DecodedResources;
    return *resources;
}

std::shared_ptr<DrawImage> decodePng(const velunor::ResourceBlob& blob) {
    return blob ? DrawImage::decodePng(blob.data, blob.size) : nullptr;
}

// The scales the artwork is drawn for besides 1x, as the resource table numbers them.
constexpr int kScalePercents[2] = {150, 200};

int scaleSlot(double scale) {
    if (scale == 1.5) return 0;
    if (scale == 2.0) return 1;
    return -1;
}

}  // namespace

CBitmap::CBitmap(int resourceId) : resourceId_(resourceId) {
    DecodedResources& decoded = decodedResources();
    const std::lock_guard<std::mutex> hold(decoded.lock);
    if (auto known = decoded.entries.find(resourceId); known != decoded.entries.end()) {
        image_ = known->second.image;
        ++known->second.users;
        return;
    }
    velunor::ResourceBlob blob = velunor::findResource(resourceId);
    if (blob && loadPng(blob.data, blob.size)) decoded.entries.emplace(resourceId, DecodedResources::Entry{image_, 1, {}});
}

CBitmap::CBitmap(CCoord width, CCoord height)
    : image_(DrawImage::create(static_cast<int>(width), static_cast<int>(height))) {}

CBitmap::~CBitmap() {
    if (!image_ || resourceId_ < 0) return;
    DecodedResources& decoded = decodedResources();
    const std::lock_guard<std::mutex> hold(decoded.lock);
    if (auto entry = decoded.entries.find(resourceId_); entry != decoded.entries.end() && --entry->second.users == 0)
        decoded.entries.erase(entry);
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
    image_ = decodePng(velunor::ResourceBlob{static_cast<const unsigned char*>(data), size});
    return image_ != nullptr;
}

DrawImage* CBitmap::getImage(double scale) const {
    const int slot = scaleSlot(scale);
    if (slot < 0 || !image_ || resourceId_ < 0) return nullptr;
    if (scaledLooked_[slot]) return scaled_[slot].get();
    scaledLooked_[slot] = true;
    DecodedResources& decoded = decodedResources();
    const std::lock_guard<std::mutex> hold(decoded.lock);
    auto entry = decoded.entries.find(resourceId_);
    if (entry == decoded.entries.end()) return nullptr;
    std::shared_ptr<DrawImage>& shared = entry->second.scaled[slot];
    if (!shared) shared = decodePng(velunor::findResource(resourceId_, kScalePercents[slot]));
    // Pixels of another size than the scale asks for belong to another picture: not used.
    if (shared && (shared->width() != std::lround(getWidth() * scale) || shared->height() != std::lround(getHeight() * scale)))
        return nullptr;
    scaled_[slot] = shared;
    return scaled_[slot].get();
}

CCoord CBitmap::getWidth() const { return image_ ? image_->width() : 0; }
CCoord CBitmap::getHeight() const { return image_ ? image_->height() : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (context && image_) context->drawBitmap(*this, dest, offset, alpha);
}
