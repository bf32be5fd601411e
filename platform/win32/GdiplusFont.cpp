/*
 * Builds GdiplusFont objects from a family name or a font file, and draws and measures UTF-8 text
 * with them through GDI+. A family name is tried as installed, then through GDI's font mapper,
 * then as GDI+'s generic sans-serif family. A file goes into a private GDI+ collection and,
 * privately, into GDI, held by a PrivateFile that the font shares. The constructor derives the
 * pixel-sized GDI+ font, a typographic string format and the pixel metrics; a font whose GDI+ font
 * could not be made is not handed out.
 */
#include "platform/win32/GdiplusFont.h"

#include <windows.h>
#include <objidl.h>
// After windows.h and objidl.h, which it needs; min and max are std's here (NOMINMAX).
#include <algorithm>
#include <gdiplus.h>

#include <cmath>
#include <vector>

#include "gui/CDrawContext.h"
#include "gui/CFontDesc.h"
#include "platform/win32/Utf16.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace velunor::platform {

// A font file loaded privately, into GDI and into a GDI+ collection of its own.
struct GdiplusFont::PrivateFile {
    // Declared first, so destroyed last: GDI+ stays started until the destructor body below has
    // deleted the collection.
    gdiplus::Session session;
    std::wstring path;
    bool inGdi = false;
    GpFontCollection* collection = nullptr;
    ~PrivateFile() {
        if (collection) GdipDeletePrivateFontCollection(&collection);
        if (inGdi) RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
    }
};

namespace {

// Only bold and italic become GDI+ styles; kUnderlineFace is drawn as a line by drawString.
int gdiplusStyle(int32 style) {
    int s = FontStyleRegular;
    if (style & kBoldFace) s |= FontStyleBold;
    if (style & kItalicFace) s |= FontStyleItalic;
    return s;
}

// The face GDI's font mapper picks for `name` (it knows the substitutes: a metric-compatible face
// where Arial is not installed); empty when it picks none.
std::wstring gdiFaceFor(const std::wstring& name) {
    LOGFONTW wanted{};
    wanted.lfHeight = -20;
    wanted.lfCharSet = DEFAULT_CHARSET;
    // TrueType faces only; VARIABLE_PITCH | FF_SWISS steers the mapper towards a proportional
    // sans-serif face when the name itself is unknown.
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wanted.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // At most 31 characters are copied; the zero-initialised LOGFONTW keeps the name terminated.
    name.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&wanted);
    HDC dc = CreateCompatibleDC(nullptr);
    std::wstring face;
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        WCHAR picked[LF_FACESIZE] = {};
        if (GetTextFaceW(dc, LF_FACESIZE, picked) > 0) face = picked;
        // The old font goes back into the DC before both are deleted, since GDI does not delete an
        // object still selected into a DC.
        SelectObject(dc, old);
    }
    if (dc) DeleteDC(dc);
    if (font) DeleteObject(font);
    return face;
}

}  // namespace

GdiplusFont* GdiplusFont::fromFamily(const char* family, double sizePx, int32 style) {
    const gdiplus::Session session;
    // !(sizePx > 0) also rejects NaN. This session keeps GDI+ started for the lookups; the font
    // starts one of its own.
    if (!session.started() || !(sizePx > 0)) return nullptr;
    GpFontFamily* found = nullptr;
    // A null family is looked up as the empty name.
    const std::wstring name = toUtf16Replacing(family ? family : "");
    if (GdipCreateFontFamilyFromName(name.c_str(), nullptr, &found) != Ok || !found) {
        // GDI+ knows only the faces installed by name; GDI also knows their stand-ins.
        found = nullptr;
        const std::wstring face = gdiFaceFor(name);
        if (face.empty() || GdipCreateFontFamilyFromName(face.c_str(), nullptr, &found) != Ok || !found) {
            found = nullptr;
            GpFontFamily* generic = nullptr;
            if (GdipGetGenericFontFamilySansSerif(&generic) != Ok || !generic) return nullptr;
            // The generic family belongs to GDI+: a clone is ours to delete.
            if (GdipCloneFontFamily(generic, &found) != Ok) return nullptr;
        }
    }
    // The font owns `found` from here, and its destructor deletes it.
    auto* font = new GdiplusFont(found, nullptr, sizePx, style);
    if (font->isUsable()) return font;
    font->forget();
    return nullptr;
}

GdiplusFont* GdiplusFont::fromFile(const char* path, double sizePx, int32 style) {
    if (!path || !*path || !(sizePx > 0)) return nullptr;
    const std::optional<std::wstring> wide = toUtf16(path);
    // A path that does not convert, or names nothing, fails before any GDI+ call.
    if (!wide || GetFileAttributesW(wide->c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    // Each early return below destroys `file`, whose destructor deletes the collection; inGdi is
    // still false then, so nothing is removed from GDI.
    auto file = std::make_shared<PrivateFile>();
    if (!file->session.started()) return nullptr;
    file->path = *wide;
    if (GdipNewPrivateFontCollection(&file->collection) != Ok) return nullptr;
    if (GdipPrivateAddFontFile(file->collection, wide->c_str()) != Ok) return nullptr;
    INT count = 0;
    if (GdipGetFontCollectionFamilyCount(file->collection, &count) != Ok || count < 1) return nullptr;
    std::vector<GpFontFamily*> families(static_cast<std::size_t>(count), nullptr);
    INT found = 0;
    if (GdipGetFontCollectionFamilyList(file->collection, count, families.data(), &found) != Ok || found < 1)
        return nullptr;
    // The collection's families are the collection's: a clone is ours to delete.
    GpFontFamily* family = nullptr;
    // Only the file's first family is used.
    if (GdipCloneFontFamily(families[0], &family) != Ok) return nullptr;
    // For GDI as well: the native text edit shows the same face.
    file->inGdi = AddFontResourceExW(wide->c_str(), FR_PRIVATE, nullptr) > 0;
    auto* font = new GdiplusFont(family, std::move(file), sizePx, style);
    if (font->isUsable()) return font;
    font->forget();
    return nullptr;
}

GdiplusFont::GdiplusFont(GpFontFamily* family, std::shared_ptr<PrivateFile> file, double sizePx, int32 style)
    : file_(std::move(file)), family_(family), style_(style), size_(sizePx) {
    // Without GDI+, font_ stays null and the factories do not hand this font out.
    if (!session_.started()) return;
    scratch_ = GdiplusImage::make(1, 1);
    const int s = gdiplusStyle(style);
    // With UnitPixel, sizePx is the em height in pixels.
    if (GdipCreateFont(family_, static_cast<REAL>(sizePx), s, UnitPixel, &font_) != Ok) {
        font_ = nullptr;
        return;
    }
    // Typographic layout: no padding around the text, trailing spaces measured, no wrapping.
    GpStringFormat* typographic = nullptr;
    if (GdipStringFormatGetGenericTypographic(&typographic) == Ok) GdipCloneStringFormat(typographic, &format_);
    if (format_)
        GdipSetStringFormatFlags(format_, StringFormatFlagsMeasureTrailingSpaces | StringFormatFlagsNoWrap |
                                              StringFormatFlagsNoClip);
    UINT16 em = 0, cellAscent = 0, cellDescent = 0, lineSpacing = 0;
    GdipGetEmHeight(family_, s, &em);
    GdipGetCellAscent(family_, s, &cellAscent);
    GdipGetCellDescent(family_, s, &cellDescent);
    GdipGetLineSpacing(family_, s, &lineSpacing);
    if (em > 0) {
        // Example: size 20, em 1000, ascent 900, descent 200, line spacing 1150 give 0.02 px per
        // unit, so ascent 18, descent 4 and leading 1.
        const double perUnit = sizePx / em;
        ascent_ = cellAscent * perUnit;
        descent_ = cellDescent * perUnit;
        // The difference is computed in int, so line spacing below ascent plus descent gives
        // leading 0 rather than a wrapped value; with em 0 all metrics stay -1.
        leading_ = std::max(0.0, (lineSpacing - cellAscent - cellDescent) * perUnit);
    }
    // The cap height: the top of an "H" laid out with its base line at the ascent.
    GpPath* path = nullptr;
    if (ascent_ > 0 && GdipCreatePath(FillModeAlternate, &path) == Ok) {
        const RectF layout(0, 0, 1000, 1000);
        GpRectF bounds{};
        if (GdipAddPathString(path, L"H", 1, family_, s, static_cast<REAL>(sizePx), &layout, format_) == Ok &&
            GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr) == Ok && bounds.Height > 0)
            capHeight_ = ascent_ - bounds.Y;
        GdipDeletePath(path);
    }
}

GdiplusFont::~GdiplusFont() {
    if (format_) GdipDeleteStringFormat(format_);
    if (font_) GdipDeleteFont(font_);
    // Deleted here, before member destruction releases file_, so the clone goes before the
    // collection it came from.
    if (family_) GdipDeleteFontFamily(family_);
}

std::string GdiplusFont::getFamilyName() const {
    WCHAR name[LF_FACESIZE] = {};
    // A failure gives an empty name.
    if (!family_ || GdipGetFamilyName(family_, name, LANG_NEUTRAL) != Ok) return {};
    return toUtf8(name);
}

void GdiplusFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline, bool antialias) {
    if (!context || !utf8 || !*utf8 || !font_) return;
    GpGraphics* graphics = graphicsOf(*context);
    if (!graphics) return;
    const std::wstring text = toUtf16Replacing(utf8);
    GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(gdiplusArgb(context->getFontColor(), context->getGlobalAlpha()), &brush) != Ok) return;
    GdipSetTextRenderingHint(graphics, antialias ? TextRenderingHintAntiAliasGridFit : TextRenderingHintSingleBitPerPixelGridFit);
    // The layout's top sits one ascent above the baseline, so the first line's baseline lands on
    // baseline.y; the zero-sized rectangle, with NoWrap and NoClip, limits nothing.
    const RectF layout(static_cast<REAL>(baseline.x), static_cast<REAL>(baseline.y - ascent_), 0, 0);
    GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font_, &layout, format_, brush);
    if (style_ & kUnderlineFace) {
        GpPen* pen = nullptr;
        if (GdipCreatePen2(brush, 1, UnitWorld, &pen) == Ok) {
            GdipSetSmoothingMode(graphics, antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
            // A line one unit wide, 1.5 units below the baseline and as long as the measured
            // width.
            const auto y = static_cast<REAL>(baseline.y + 1.5);
            GdipDrawLine(graphics, pen, static_cast<REAL>(baseline.x), y,
                         static_cast<REAL>(baseline.x + getStringWidth(context, utf8, antialias)), y);
            GdipDeletePen(pen);
        }
    }
    GdipDeleteBrush(brush);
}

CCoord GdiplusFont::getStringWidth(CDrawContext*, const char* utf8, bool) {
    if (!utf8 || !*utf8 || !font_) return 0;
    // Measured on the scratch image and not the context, so the context's transform does not
    // change the width; the hint is fixed, so antialias does not change it either.
    if (!scratch_) return 0;
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(scratch_->bitmap(), &graphics) != Ok) return 0;
    GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
    const std::wstring text = toUtf16Replacing(utf8);
    const RectF layout(0, 0, 0, 0);
    RectF bounds(0, 0, 0, 0);
    INT fitted = 0, lines = 0;
    // If measuring fails, bounds stays zero and the width is 0.
    GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font_, &layout, format_, &bounds, &fitted,
                      &lines);
    GdipDeleteGraphics(graphics);
    return bounds.Width;
}

}  // namespace velunor::platform
