#pragma once
// A font for the GDI+ draw context: a family of the system (Arial), or a font file opened for this
// process alone. A file is loaded twice, both times privately: into GDI with AddFontResourceExW
// and FR_PRIVATE, for the native windows that draw with GDI (the text edit), and into a GDI+
// private font collection, because GDI+ does not see GDI's private fonts; nothing is installed
// for other processes, and both go when the last font of that file goes.

#include <memory>
#include <string>

#include "gui/IPlatformFont.h"
#include "gui/gdiplus/GdiplusBackend.h"

namespace Gdiplus {
class GpFont;
class GpFontFamily;
class GpStringFormat;
}  // namespace Gdiplus

namespace velunor::platform {

class GdiplusFont : public IPlatformFont, public IFontPainter {
public:
    // Null when GDI+ knows no font at all (its sans-serif family stands in for a missing one).
    static GdiplusFont* fromFamily(const char* family, double sizePx, int32 style);
    // Null when the file is missing or is not a font GDI+ can read.
    static GdiplusFont* fromFile(const char* path, double sizePx, int32 style);
    ~GdiplusFont() override;
    GdiplusFont(const GdiplusFont&) = delete;

    double getAscent() const override { return ascent_; }
    double getDescent() const override { return descent_; }
    double getLeading() const override { return leading_; }
    double getCapHeight() const override { return capHeight_; }
    IFontPainter* getPainter() override { return this; }

    void drawString(CDrawContext* context, const char* utf8, const CPoint& baseline, bool antialias) override;
    CCoord getStringWidth(CDrawContext* context, const char* utf8, bool antialias) override;

    // The family name GDI+ gives the font (the face a file holds), which GDI knows too.
    std::string getFamilyName() const override;

    struct PrivateFile;

private:
    GdiplusFont(Gdiplus::GpFontFamily* family, std::shared_ptr<PrivateFile> file, double sizePx, int32 style);
    bool isUsable() const { return font_ != nullptr; }

    gdiplus::Session session_;
    std::shared_ptr<PrivateFile> file_;  // kept while the family lives
    Gdiplus::GpFontFamily* family_ = nullptr;
    Gdiplus::GpFont* font_ = nullptr;
    Gdiplus::GpStringFormat* format_ = nullptr;
    // Text is measured on a picture of its own, at 1x: widths are in units whatever the zoom.
    std::shared_ptr<GdiplusImage> scratch_;
    int32 style_;
    double size_;
    double ascent_ = -1, descent_ = -1, leading_ = -1, capHeight_ = -1;
};

}  // namespace velunor::platform
