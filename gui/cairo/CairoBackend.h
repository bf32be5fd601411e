#pragma once
// The cairo drawing backend, for the Linux platform layer: its fonts draw with the cairo context
// of a draw context, and its window copies a picture's surface.

#include <memory>

#include "gui/DrawBackend.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

class CDrawContext;

class CairoImage : public DrawImage {
public:
    // Takes over `surface`, an image surface.
    explicit CairoImage(cairo_surface_t* surface) : surface_(surface) {}
    ~CairoImage() override;
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;

    int width() const override;
    int height() const override;
    ArgbPixels pixels() override;
    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

class CairoBackend : public DrawBackend {
public:
    CairoBackend(std::shared_ptr<DrawImage> target, double scale);
    ~CairoBackend() override;
    CairoBackend(const CairoBackend&) = delete;
    CairoBackend& operator=(const CairoBackend&) = delete;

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

    cairo_t* cairo() const { return cairo_; }

private:
    void setSource(const CColor& color, double alpha);
    void applyPen(const Pen& pen);
    void ellipsePath(const CRect& rect);

    std::shared_ptr<DrawImage> target_;
    cairo_t* cairo_;
};

// The cairo context a draw context draws with.
cairo_t* cairoOf(const CDrawContext& context);
