/*
 * Wraps a platform font read from a file and acts as its own painter, handing drawing and
 * measuring to that font. drawingFont makes a single load attempt, guarded by tried_. The metrics
 * answer -1 until some draw or measure has loaded the font. releaseSystemResources drops the font
 * and clears tried_, so the next use loads it again.
 */
#include "controls/QVXCoreTextFont.h"

#include <algorithm>

#include "gui/IPlatformFactory.h"

QVXCoreTextFont::QVXCoreTextFont(const char* path, CCoord size, int32 style)
    : path_(path ? path : ""), size_(size), style_(style) {}

QVXCoreTextFont::~QVXCoreTextFont() {
    if (font_) font_->forget();
}

// Cuts the path after its last slash or backslash, then at its last dot: "fonts/Face.Bold.ttf"
// gives "Face.Bold".
std::string QVXCoreTextFont::getFaceName() const {
    const std::size_t slash = path_.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

IPlatformFont* QVXCoreTextFont::drawingFont() {
    // One attempt only: a failed or skipped load (empty path, no factory) stays null until
    // releaseSystemResources.
    if (!tried_) {
        tried_ = true;
        // The other system's drawing font is (size - 9.5) points, which at 96 pixels per inch is
        // the description's size in pixels again: 28.5 points are 38 pixels.
        if (IPlatformFactory* factory = getPlatformFactory(); factory && !path_.empty())
            font_ = factory->createFontFromFile(path_.c_str(), size_, style_);
    }
    return font_;
}

void QVXCoreTextFont::releaseSystemResources() {
    if (font_) font_->forget();
    font_ = nullptr;
    tried_ = false;
}

double QVXCoreTextFont::getAscent() const { return font_ ? font_->getAscent() : -1; }
double QVXCoreTextFont::getDescent() const { return font_ ? font_->getDescent() : -1; }
double QVXCoreTextFont::getLeading() const { return font_ ? font_->getLeading() : -1; }

IFontPainter* QVXCoreTextFont::getPainter() { return drawingFont() ? this : nullptr; }

// A negative descent or leading counts as 0: with descent 4 and leading 2 the base line lies 4 + 2
// - 1 = 5 above the point.
double QVXCoreTextFont::baselineAbovePoint() const {
    // The line box (ascent, descent and leading) is laid out from point.y + 1 - its height.
    return font_ ? std::max(0.0, font_->getDescent()) + std::max(0.0, font_->getLeading()) - 1 : 0;
}

void QVXCoreTextFont::drawString(CDrawContext* context, const char* utf8, const CPoint& baseline, bool antialias) {
    IPlatformFont* font = drawingFont();
    if (!font || !context) return;
    if (IFontPainter* painter = font->getPainter())
        painter->drawString(context, utf8, CPoint(baseline.x, baseline.y - baselineAbovePoint()), antialias);
}

CCoord QVXCoreTextFont::getStringWidth(CDrawContext* context, const char* utf8, bool antialias) {
    IPlatformFont* font = drawingFont();
    IFontPainter* painter = font ? font->getPainter() : nullptr;
    return painter ? painter->getStringWidth(context, utf8, antialias) : 0;
}
