#pragma once
// The drawing backend: the one interface between the view library and what puts pixels in memory.
// One implementation is built in, chosen by the build (gui/cairo on Linux, gui/gdiplus on
// Windows); nothing outside gui/ and the platform layer of the same system sees which.
//
// Everything draws into pictures held in memory (`DrawImage`): the frame's back buffer, offscreen
// pictures and bitmaps. Their pixels are premultiplied ARGB in native-endian 32-bit words, which a
// window shows by copying them (XPutImage, StretchDIBits) and tests read back through `ArgbPixels`.
//
// Coordinates given to a `DrawBackend` are surface units: the picture's pixels divided by the
// backend's scale (the editor's zoom); the backend draws at that scale.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/CGeometry.h"

// A view of a picture's pixels, valid while the picture lives and is not drawn into.
struct ArgbPixels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;

    bool empty() const { return data == nullptr; }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(data) +
                                                      static_cast<std::ptrdiff_t>(y) * strideBytes);
    }
    // Premultiplied 0xAARRGGBB; (x, y) must lie inside.
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
};

class DrawImage {
public:
    virtual ~DrawImage() = default;
    // A fully transparent picture of w x h pixels; null when it cannot be made.
    static std::shared_ptr<DrawImage> create(int width, int height);
    // Null when the bytes are not a PNG image the backend can read.
    static std::shared_ptr<DrawImage> decodePng(const void* data, std::size_t size);

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Finishes what was drawn and returns the pixels.
    virtual ArgbPixels pixels() = 0;
};

// Writes the pixels as a PNG file; false when it cannot.
bool writePng(const ArgbPixels& pixels, const std::string& path);

class DrawBackend {
public:
    struct Pen {
        CColor color;
        double alpha;  // multiplies the colour's own alpha
        double width;
        bool dashed;
        bool antialias;
    };

    // Draws into `target` (kept alive by the backend), with `scale` pixels per unit.
    static std::unique_ptr<DrawBackend> create(std::shared_ptr<DrawImage> target, double scale);
    virtual ~DrawBackend() = default;

    // Drawing outside `clip` (surface units; its edges on whole pixels) is cut.
    virtual void setClip(const CRect& clip) = 0;
    virtual void strokeLine(const CPoint& from, const CPoint& to, const Pen& pen) = 0;
    // Filled without anti-aliasing: edges on whole units stay whole.
    virtual void fillRect(const CRect& rect, const CColor& color, double alpha) = 0;
    // The stroke lies inside `rect`, as a one-pixel frame should.
    virtual void strokeRect(const CRect& rect, const Pen& pen) = 0;
    virtual void fillEllipse(const CRect& rect, const CColor& color, double alpha) = 0;
    virtual void strokeEllipse(const CRect& rect, const Pen& pen) = 0;
    // Bitmaps are copied pixel for pixel (nearest, never smoothed), multiplied by `alpha`.
    // One source pixel per unit, the source's top left corner at `topLeft`, only inside `area`.
    virtual void drawImage(DrawImage& source, const CRect& area, const CPoint& topLeft, double alpha) = 0;
    // In surface pixels: the whole of `sourcePart` onto the whole of `dest`, only inside `area`.
    virtual void drawImagePixels(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart,
                                 double alpha) = 0;
    virtual void flush() = 0;
};
