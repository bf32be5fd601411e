/*
 * Implements the drawing backend on cairo image surfaces. CairoImage wraps an ARGB32 image surface
 * that the image factories, PNG decoding and pixel readout use. CairoBackend keeps one cairo
 * context on a target image, whose device scale turns surface units into pixels. Antialiasing,
 * source colour and dash persist on that context between calls, so each drawing method sets what
 * it relies on before it draws. cairoOf hands the cairo context behind a draw context to other
 * cairo code of this build.
 */
#include "gui/cairo/CairoBackend.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "gui/CDrawContext.h"

namespace {

struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // position never passes size, so this subtraction cannot wrap: with size 100, position 90 and
    // a request for 20 bytes, 10 < 20 fails the read rather than copying past the end.
    if (reader->size - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<DrawImage> adopt(cairo_surface_t* surface) {
    // Cairo constructors hand back an error surface instead of null, so the status is checked and
    // a failed surface is destroyed here.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<CairoImage>(surface);
}

// Relies on every image given to this backend having come from the factories here, which make only
// CairoImage.
cairo_surface_t* surfaceOf(DrawImage& image) { return static_cast<CairoImage&>(image).surface(); }

}  // namespace

std::shared_ptr<DrawImage> DrawImage::create(int width, int height) {
    return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

std::shared_ptr<DrawImage> DrawImage::decodePng(const void* data, std::size_t size) {
    if (!data) return nullptr;
    PngReader reader{static_cast<const unsigned char*>(data), size, 0};
    return adopt(cairo_image_surface_create_from_png_stream(&readPng, &reader));
}

bool writePng(const ArgbPixels& pixels, const std::string& path) {
    if (pixels.empty()) return false;
    // Wraps the caller's pixels without copying, so they must stay valid until the surface is
    // destroyed.
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data)), CAIRO_FORMAT_ARGB32, pixels.width,
        pixels.height, pixels.strideBytes);
    const bool written = cairo_surface_write_to_png(view, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(view);
    return written;
}

CairoImage::~CairoImage() { cairo_surface_destroy(surface_); }
int CairoImage::width() const { return cairo_image_surface_get_width(surface_); }
int CairoImage::height() const { return cairo_image_surface_get_height(surface_); }

ArgbPixels CairoImage::pixels() {
    // The flush makes pending drawing reach memory before the pixels are read.
    cairo_surface_flush(surface_);
    return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_)), width(), height(),
            cairo_image_surface_get_stride(surface_)};
}

std::unique_ptr<DrawBackend> DrawBackend::create(std::shared_ptr<DrawImage> target, double scale) {
    return std::make_unique<CairoBackend>(std::move(target), scale);
}

CairoBackend::CairoBackend(std::shared_ptr<DrawImage> target, double scale) : target_(std::move(target)) {
    cairo_surface_t* surface = surfaceOf(*target_);
    // The scale is set on the shared target surface itself, so every context on it draws at this
    // zoom.
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_ = cairo_create(surface);
}

CairoBackend::~CairoBackend() { cairo_destroy(cairo_); }

void CairoBackend::flush() { cairo_surface_flush(surfaceOf(*target_)); }

void CairoBackend::setClip(const CRect& clip) {
    cairo_reset_clip(cairo_);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cairo_);
}

void CairoBackend::setSource(const CColor& color, double alpha) {
    // The two alphas multiply: a colour alpha of 128 with alpha 0.5 gives about 0.25.
    cairo_set_source_rgba(cairo_, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0 * alpha);
}

void CairoBackend::applyPen(const Pen& pen) {
    setSource(pen.color, pen.alpha);
    cairo_set_line_width(cairo_, pen.width);
    cairo_set_antialias(cairo_, pen.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    if (pen.dashed) {
        // Dashes and gaps are each as long as the pen is wide.
        const double dash[] = {pen.width, pen.width};
        cairo_set_dash(cairo_, dash, 2, 0);
    } else {
        cairo_set_dash(cairo_, nullptr, 0, 0);
    }
    // Butt caps end strokes and dashes exactly at their points, with nothing added past them.
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
}

void CairoBackend::strokeLine(const CPoint& from, const CPoint& to, const Pen& pen) {
    applyPen(pen);
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    cairo_stroke(cairo_);
}

void CairoBackend::fillRect(const CRect& rect, const CColor& color, double alpha) {
    cairo_new_path(cairo_);
    // Antialiasing is switched off for the fill, and the setting stays on the context until
    // another method changes it.
    cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
    setSource(color, alpha);
    cairo_rectangle(cairo_, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cairo_);
}

void CairoBackend::strokeRect(const CRect& rect, const Pen& pen) {
    cairo_new_path(cairo_);
    applyPen(pen);
    // Insetting by half the pen keeps the stroke inside: for a rect from 0 to 10 and width 1, the
    // path runs from 0.5 to 9.5 and the ink covers 0 to 10.
    const double half = pen.width / 2;
    cairo_rectangle(cairo_, rect.left + half, rect.top + half, rect.getWidth() - pen.width,
                    rect.getHeight() - pen.width);
    cairo_stroke(cairo_);
}

void CairoBackend::ellipsePath(const CRect& rect) {
    cairo_new_path(cairo_);
    // The path is built under a scaled matrix and the matrix is restored before any stroke, so the
    // pen width stays even around the ellipse.
    cairo_save(cairo_);
    const CPoint c = rect.getCenter();
    cairo_translate(cairo_, c.x, c.y);
    cairo_scale(cairo_, rect.getWidth() / 2, rect.getHeight() / 2);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cairo_);
}

void CairoBackend::fillEllipse(const CRect& rect, const CColor& color, double alpha) {
    ellipsePath(rect);
    setSource(color, alpha);
    // Antialiasing is set again here because fillRect may have left it off on the shared context.
    cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_fill(cairo_);
}

void CairoBackend::strokeEllipse(const CRect& rect, const Pen& pen) {
    ellipsePath(rect);
    applyPen(pen);
    cairo_stroke(cairo_);
}

void CairoBackend::drawImage(DrawImage& source, const CRect& area, const CPoint& topLeft, double alpha) {
    // The clip is limited to this call by the save and restore.
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_clip(cairo_);
    cairo_set_source_surface(cairo_, surfaceOf(source), topLeft.x, topLeft.y);
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cairo_, alpha);
    cairo_restore(cairo_);
}

void CairoBackend::drawImagePixels(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart,
                                   double alpha) {
    double scaleX = 1.0, scaleY = 1.0;
    cairo_surface_get_device_scale(surfaceOf(*target_), &scaleX, &scaleY);
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    // Undoing the device scale makes this call work in surface pixels.
    cairo_scale(cairo_, 1.0 / scaleX, 1.0 / scaleY);
    cairo_rectangle(cairo_, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_clip(cairo_);
    cairo_set_source_surface(cairo_, surfaceOf(source), 0, 0);
    const double stretchX = sourcePart.getWidth() / dest.getWidth();
    const double stretchY = sourcePart.getHeight() / dest.getHeight();
    cairo_matrix_t toSource;
    // The matrix maps destination pixels back to source pixels: for dest left 10 and width 20 with
    // sourcePart left 0 and width 40, the stretch is 2, so x = 10 reads source 0 and x = 30 reads
    // source 40.
    cairo_matrix_init(&toSource, stretchX, 0, 0, stretchY, sourcePart.left - dest.left * stretchX,
                      sourcePart.top - dest.top * stretchY);
    cairo_pattern_set_matrix(cairo_get_source(cairo_), &toSource);
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cairo_, alpha);
    cairo_restore(cairo_);
}

// The cast holds for backends made by DrawBackend::create here, which makes only CairoBackend.
cairo_t* cairoOf(const CDrawContext& context) { return static_cast<CairoBackend&>(context.getBackend()).cairo(); }
