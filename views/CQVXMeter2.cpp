/*
 * Base view for one needle meter face. It turns the values the front panel writes into the
 * smallest redraw it can request. invalidChanges asks the subclass for its current Look and
 * compares it with shown_, the look it last invalidated. It then invalidates only the bounding
 * boxes of the strokes that moved, the LED if it changed, or the whole view when the tint changed.
 * Subclasses draw with the protected helpers (preparePen, drawRay, lineToRadius, drawLed), and the
 * shared drawing math comes from velunor::scale::pointOnRay.
 */
#include "views/CQVXMeter2.h"

#include <cmath>

#include "gui/CDrawContext.h"

namespace {

// A stroke whose far end moves less than this many pixels changes no pixel by more than about one
// level in 256: it is left as drawn until its moves add up to more.
constexpr double kLeastVisibleMove = 1.0 / 256.0;
// Beyond a stroke's ends, what its width and the anti-aliasing of its edges may touch.
constexpr CCoord kStrokeMargin = CQVXMeter2::kNeedleLineWidth / 2 + 1;

// A stroke counts as moved when it appears or disappears, or when the arc its far end travels
// reaches kLeastVisibleMove pixels. For example, at toRadius 100 a change of 0.00002 rad moves
// 0.002 px, which is too little. The old stroke stays in shown_ until the drift builds up to the
// threshold.
bool moved(const auto& was, const auto& now) {
    if (was.shown != now.shown) return true;
    return now.shown && std::abs(now.thetaRadians - was.thetaRadians) * now.toRadius >= kLeastVisibleMove;
}

}  // namespace

CQVXMeter2::CQVXMeter2(const CRect& size, CControlListener* listener, const CPoint& pivotPoint,
                       float needleInner, float needleOuter, float holdInner, float holdOuter)
    : CControl(size, listener, kClickTag, nullptr),
      needleInnerRadius(needleInner),
      needleOuterRadius(needleOuter),
      holdInnerRadius(holdInner),
      holdOuterRadius(holdOuter),
      pivot(pivotPoint) {
    // The value starts at 0 so the control holds a defined value before the front panel writes its
    // first one.
    setValue(0.0f);
}

// The pivot and the view rectangle are both shifted by the same origin, so the geometry's pivot
// keeps its place relative to the face.
CQVXMeter2::CQVXMeter2(const velunor::scale::FaceGeometry& g, const CPoint& origin, CControlListener* listener)
    : CQVXMeter2(CRect(origin.x, origin.y, origin.x + g.width, origin.y + g.height), listener,
                 CPoint(origin.x + g.pivot.x, origin.y + g.pivot.y), static_cast<float>(g.needleInnerRadius),
                 static_cast<float>(g.needleOuterRadius), static_cast<float>(g.holdInnerRadius),
                 static_cast<float>(g.holdOuterRadius)) {
    ledBitmap = SharedPointer<CBitmap>(new CBitmap(kLedBitmapId), true);
    ledRect = offsetRect(g.led);
}

// shown_ and shownKnown_ are not copied, so the first invalidChanges call on a copy always
// invalidates the whole view.
CQVXMeter2::CQVXMeter2(const CQVXMeter2& other)
    : CControl(other),
      needleInnerRadius(other.needleInnerRadius),
      needleOuterRadius(other.needleOuterRadius),
      holdInnerRadius(other.holdInnerRadius),
      holdOuterRadius(other.holdOuterRadius),
      pivot(other.pivot),
      ledState(other.ledState),
      showHold(other.showHold),
      ledBitmap(other.ledBitmap),
      ledRect(other.ledRect) {}

// The base only clears the dirty flag; each face's subclass draws its own face.
void CQVXMeter2::draw(CDrawContext* /*context*/) { setDirty(false); }

void CQVXMeter2::invalidChanges() {
    const Look now = currentLook();
    // On the first call, or when the tint changes, the whole view is redrawn and all of the look
    // is recorded, so the per-stroke checks below always compare against a look that is really on
    // screen.
    if (!shownKnown_ || now.tint != shown_.tint) {
        shown_ = now;
        shownKnown_ = true;
        invalid();
        return;
    }
    for (std::size_t i = 0; i < now.strokes.size(); ++i) {
        Stroke& was = shown_.strokes[i];
        if (!moved(was, now.strokes[i])) continue;
        // Both the old and the new position are invalidated, so the old needle image is erased as
        // the new one is drawn.
        if (was.shown) invalidRect(strokeArea(was));
        if (now.strokes[i].shown) invalidRect(strokeArea(now.strokes[i]));
        // The recorded stroke is updated only when it has moved, so sub-threshold steps add up
        // against the last drawn position.
        was = now.strokes[i];
    }
    if (now.led != shown_.led) {
        invalidRect(ledRect);
        shown_.led = now.led;
    }
}

CRect CQVXMeter2::strokeArea(const Stroke& stroke) const {
    const auto a = velunor::scale::pointOnRay({pivot.x, pivot.y}, stroke.fromRadius, stroke.thetaRadians);
    const auto b = velunor::scale::pointOnRay({pivot.x, pivot.y}, stroke.toRadius, stroke.thetaRadians);
    // Both ends are padded by kStrokeMargin (2.2 px) and rounded outward. For example, ends at
    // (10.3, 50) and (40.7, 20) give the box (8, 17)-(43, 53), which is then clipped to the view.
    CRect area(std::floor(std::min(a.x, b.x) - kStrokeMargin), std::floor(std::min(a.y, b.y) - kStrokeMargin),
               std::ceil(std::max(a.x, b.x) + kStrokeMargin), std::ceil(std::max(a.y, b.y) + kStrokeMargin));
    return area.bound(size_);
}

CMouseEventResult CQVXMeter2::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    // Only a left click is reported; any other button is left for other handlers.
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (listener_) listener_->valueChanged(this);
    return kMouseEventHandled;
}

CRect CQVXMeter2::offsetRect(const velunor::scale::Rect& r) const {
    // The geometry's rectangles are relative to the face, while size_ is in the panel's
    // coordinates.
    return CRect(size_.left + r.left, size_.top + r.top, size_.left + r.right, size_.top + r.bottom);
}

void CQVXMeter2::preparePen(CDrawContext* context) {
    context->setDrawMode(kAntiAliasing);
    context->setLineStyle(kLineSolid);
    context->setLineWidth(kNeedleLineWidth);
}

void CQVXMeter2::drawLed(CDrawContext* context) const {
    // ledState can be written from another thread, so it is read once here, and the range check
    // and the frame offset below use the same value.
    const int32 state = ledState;
    if (state < kLedDark || state > kLedBright) return;
    // The frame offset follows the state: dark uses frame 0, dim uses the frame at 20 px and
    // bright uses the frame at 40 px in the film strip.
    ledBitmap->draw(context, ledRect, CPoint(0, (state - kLedDark) * kLedFrameHeight), 1.0f);
}

void CQVXMeter2::drawRay(CDrawContext* context, double thetaRadians, double from, double to) const {
    const auto p = velunor::scale::pointOnRay({pivot.x, pivot.y}, from, thetaRadians);
    context->moveTo(CPoint(p.x, p.y));
    lineToRadius(context, thetaRadians, to);
}

void CQVXMeter2::lineToRadius(CDrawContext* context, double thetaRadians, double to) const {
    // Continues from whatever the pen position is, so a face can draw several segments as one path
    // after a single drawRay.
    const auto p = velunor::scale::pointOnRay({pivot.x, pivot.y}, to, thetaRadians);
    context->lineTo(CPoint(p.x, p.y));
}
