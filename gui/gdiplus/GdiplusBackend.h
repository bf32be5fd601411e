#pragma once
// The GDI+ drawing backend (the flat API of gdiplus.dll), for the Windows platform layer: its
// fonts draw with the GDI+ graphics of a draw context, and its window copies a picture's pixels.
//
// GDI+ is started when the first picture or context is made and shut down when the last one goes,
// so never inside DllMain (where GdiplusStartup and GdiplusShutdown must not run): a plug-in DLL
// holds GDI+ exactly while its editor has something drawn. Whatever keeps a picture or a font
// for the life of the process (the standard fonts' descriptions cache their platform font) must
// let it go when the editor closes, or the shutdown would come from a static destructor, inside
// DllMain.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/DrawBackend.h"

class CDrawContext;

namespace Gdiplus {
class GpBitmap;
class GpGraphics;
}  // namespace Gdiplus

namespace velunor::gdiplus {

// Holds GDI+ started while it lives; false from `started()` when GDI+ could not start.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool started() const { return started_; }
    // Sessions open in the process: GDI+ runs while this is above 0.
    static int openCount();

private:
    bool started_;
};

}  // namespace velunor::gdiplus

// Pixels in memory of our own (premultiplied ARGB, rows of width * 4 bytes), which a GDI+ bitmap
// draws on and reads from in place.
class GdiplusImage : public DrawImage {
public:
    // Null when GDI+ cannot wrap the pixels.
    static std::shared_ptr<GdiplusImage> make(int width, int height);
    ~GdiplusImage() override;
    GdiplusImage(const GdiplusImage&) = delete;
    GdiplusImage& operator=(const GdiplusImage&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    ArgbPixels pixels() override { return {pixels_.data(), width_, height_, width_ * 4}; }
    std::uint32_t* data() { return pixels_.data(); }
    Gdiplus::GpBitmap* bitmap() const { return bitmap_; }

private:
    GdiplusImage(int width, int height);

    velunor::gdiplus::Session session_;
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    Gdiplus::GpBitmap* bitmap_ = nullptr;
};

class GdiplusBackend : public DrawBackend {
public:
    GdiplusBackend(std::shared_ptr<DrawImage> target, double scale);
    ~GdiplusBackend() override;
    GdiplusBackend(const GdiplusBackend&) = delete;
    GdiplusBackend& operator=(const GdiplusBackend&) = delete;

    void setClip(const CRect& clip) override;
    void strokeLine(const CPoint& from, const CPoint& to, const Pen& pen) override;
    void fillRect(const CRect& rect, const CColor& color, double alpha) override;
    void strokeRect(const CRect& rect, const Pen& pen) override;
    void fillEllipse(const CRect& rect, const CColor& color, double alpha) override;
    void strokeEllipse(const CRect& rect, const Pen& pen) override;
    void drawImage(DrawImage& source, const CRect& area, const CPoint& topLeft, double alpha) override;
    void drawImagePixels(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart,
                         double alpha) override;
    void flush() override;

    Gdiplus::GpGraphics* graphics() const { return graphics_; }

private:
    void copy(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart, double alpha);

    std::shared_ptr<DrawImage> target_;
    double scale_;
    Gdiplus::GpGraphics* graphics_ = nullptr;
};

// The GDI+ graphics a draw context draws with (world units are the context's units).
Gdiplus::GpGraphics* graphicsOf(const CDrawContext& context);
// A colour as GDI+ takes it: 0xAARRGGBB, not premultiplied.
std::uint32_t gdiplusArgb(const CColor& color, double alpha);
