#include "gui/CDrawContext.h"

#include <cmath>

#include "gui/CBitmap.h"

namespace {

bool usableScale(double scale) { return std::isfinite(scale) && scale >= 0.25 && scale <= 8.0; }

}  // namespace

CDrawContext::CDrawContext(std::shared_ptr<DrawImage> target, double scale)
    : target_(std::move(target)), scale_(usableScale(scale) ? scale : 1.0), backend_(DrawBackend::create(target_, scale_)) {
    state_.clip = CRect(0, 0, getWidth(), getHeight());
    applyClip();
}

// A bitmap without pixels (made too large) gets a picture of its own that nothing shows.
CDrawContext::CDrawContext(CBitmap& bitmap)
    : CDrawContext(bitmap.getImage() ? bitmap.getImage() : DrawImage::create(1, 1)) {}

CDrawContext::~CDrawContext() = default;

std::unique_ptr<CDrawContext> CDrawContext::createOffscreen(CCoord width, CCoord height, double scale) {
    if (!usableScale(scale)) scale = 1.0;
    const auto pixels = [scale](CCoord units) {
        return scale == 1.0 ? static_cast<int>(units) : static_cast<int>(std::lround(units * scale));
    };
    std::shared_ptr<DrawImage> picture = DrawImage::create(std::max(1, pixels(width)), std::max(1, pixels(height)));
    if (!picture) return nullptr;
    return std::make_unique<CDrawContext>(std::move(picture), scale);
}

CCoord CDrawContext::getWidth() const { return target_->width() / scale_; }
CCoord CDrawContext::getHeight() const { return target_->height() / scale_; }

void CDrawContext::flush() { backend_->flush(); }

ArgbPixels CDrawContext::getPixels() const {
    backend_->flush();
    return target_->pixels();
}

void CDrawContext::setGlobalAlpha(float alpha) {
    state_.globalAlpha = std::isfinite(alpha) ? std::fmin(1.0f, std::fmax(0.0f, alpha)) : 1.0f;
}

void CDrawContext::setClipRect(const CRect& clip) {
    CRect absolute = clip;
    absolute.offset(state_.offset.x, state_.offset.y);
    state_.clip = absolute.bound(CRect(0, 0, getWidth(), getHeight()));
    applyClip();
}

CRect CDrawContext::getClipRect() const {
    CRect local = state_.clip;
    return local.offset(-state_.offset.x, -state_.offset.y);
}

void CDrawContext::resetClipRect() {
    state_.clip = CRect(0, 0, getWidth(), getHeight());
    applyClip();
}

void CDrawContext::applyClip() {
    // Views restore the clip they found after every child: most of those restores change nothing.
    if (clipApplied_ && state_.clip == appliedClip_) return;
    clipApplied_ = true;
    appliedClip_ = state_.clip;
    CRect clip = state_.clip;
    if (scale_ != 1.0) {
        // A clip through the middle of a pixel would leave that pixel half old, half new.
        clip = CRect(std::round(clip.left * scale_) / scale_, std::round(clip.top * scale_) / scale_,
                     std::round(clip.right * scale_) / scale_, std::round(clip.bottom * scale_) / scale_);
    }
    backend_->setClip(clip);
}

void CDrawContext::saveGlobalState() { saved_.push_back(state_); }

void CDrawContext::restoreGlobalState() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
    applyClip();
}

DrawBackend::Pen CDrawContext::currentPen() const {
    return {state_.frameColor, state_.globalAlpha, state_.lineWidth, state_.lineStyle == kLineOnOffDash,
            state_.drawMode == kAntiAliasing};
}

void CDrawContext::lineTo(const CPoint& point) {
    drawLine(pen_, point);
    pen_ = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    // A redraw of a small area passes by most lines: they cost nothing then.
    const CCoord reach = state_.lineWidth / 2 + 1;
    CRect extent(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach, std::max(from.x, to.x) + reach,
                 std::max(from.y, to.y) + reach);
    if (!extent.offset(state_.offset.x, state_.offset.y).rectOverlap(state_.clip)) return;
    backend_->strokeLine(from + state_.offset, to + state_.offset, currentPen());
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    CRect placed = rect;
    placed.offset(state_.offset.x, state_.offset.y);
    if (style != kDrawStroked) backend_->fillRect(placed, state_.fillColor, state_.globalAlpha);
    if (style != kDrawFilled) backend_->strokeRect(placed, currentPen());
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    if (rect.isEmpty()) return;
    CRect placed = rect;
    placed.offset(state_.offset.x, state_.offset.y);
    if (style != kDrawStroked) backend_->fillEllipse(placed, state_.fillColor, state_.globalAlpha);
    if (style != kDrawFilled) backend_->strokeEllipse(placed, currentPen());
}

void CDrawContext::drawString(const char* utf8, const CPoint& baseline, bool antialias) {
    if (!utf8 || !*utf8 || !state_.font) return;
    IPlatformFont* font = state_.font->getPlatformFont();
    IFontPainter* painter = font ? font->getPainter() : nullptr;
    if (!painter) return;
    painter->drawString(this, utf8, baseline + state_.offset, antialias);
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    if (!utf8 || !*utf8 || !state_.font) return;
    IPlatformFont* font = state_.font->getPlatformFont();
    if (!font || !font->getPainter()) return;
    double capHeight = font->getCapHeight();
    if (capHeight <= 0) capHeight = font->getAscent();
    CPoint baseline(rect.left, std::round(rect.top + rect.getHeight() / 2 + capHeight / 2));
    if (align != kLeftText) {
        CCoord width = getStringWidth(utf8);
        baseline.x = align == kCenterText ? rect.left + (rect.getWidth() - width) / 2 : rect.right - width;
    }
    saveGlobalState();
    CRect clip = rect;
    clip.offset(state_.offset.x, state_.offset.y);
    state_.clip.bound(clip);
    applyClip();
    drawString(utf8, baseline, antialias);
    restoreGlobalState();
}

CCoord CDrawContext::getStringWidth(const char* utf8) {
    if (!utf8 || !*utf8 || !state_.font) return 0;
    IPlatformFont* font = state_.font->getPlatformFont();
    IFontPainter* painter = font ? font->getPainter() : nullptr;
    return painter ? painter->getStringWidth(this, utf8) : 0;
}

void CDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& offset, float alpha) {
    DrawImage* source = bitmap.getImage().get();
    if (!source || dest.isEmpty()) return;
    const double a = (std::isfinite(alpha) ? std::fmin(1.0f, std::fmax(0.0f, alpha)) : 1.0) * state_.globalAlpha;
    if (a <= 0) return;
    const double x = dest.left + state_.offset.x, y = dest.top + state_.offset.y;
    // Only the part of the bitmap that exists is copied: the area past its edges stays untouched.
    CRect area(x, y, x + dest.getWidth(), y + dest.getHeight());
    CRect available(x - offset.x, y - offset.y, x - offset.x + bitmap.getWidth(), y - offset.y + bitmap.getHeight());
    area.bound(available);
    area.bound(state_.clip);
    if (area.isEmpty()) return;
    DrawImage* drawn = scale_ != 1.0 ? bitmap.getImage(scale_) : nullptr;
    if (!drawn) {
        backend_->drawImage(*source, area, CPoint(x - offset.x, y - offset.y), a);
        return;
    }
    // The artwork drawn for this scale: a 1x coordinate c is the pixel round(c * scale) in the
    // surface and in the artwork alike (the rule its film-strip frames were laid out by). The
    // whole destination maps onto the whole source part, however the area is clipped, so that a
    // part redrawn is the part drawn whole; where rounding gives the two a row or a column apart
    // (a frame at an odd position at 1.5x), the nearest one is repeated or left out.
    const auto px = [this](double c) { return std::round(c * scale_); };
    const CRect destPixels(px(x), px(y), px(x + dest.getWidth()), px(y + dest.getHeight()));
    if (destPixels.right <= destPixels.left || destPixels.bottom <= destPixels.top) return;
    const CRect sourcePixels(px(offset.x), px(offset.y), px(offset.x + dest.getWidth()), px(offset.y + dest.getHeight()));
    backend_->drawImagePixels(*drawn, CRect(px(area.left), px(area.top), px(area.right), px(area.bottom)), destPixels,
                              sourcePixels, a);
}
