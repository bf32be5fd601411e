/*
 * A rotary control that draws its background bitmap and then a handle at the point on an arc
 * matching the normalized value. The handle is either a bitmap centred on that point or a
 * two-pixel line from the centre. A press records the entry point, value and buttons, fixes the
 * drag mode and calls beginEdit. Each move sets a new value, by pointer angle in circular mode or
 * by distance dragged in linear mode, and reports it through dragStepDone. Release ends the edit
 * through endDrag.
 */
#include "gui/CKnob.h"

#include <cmath>
#include <numbers>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"

CKnob::CKnob(const CRect& size, CControlListener* listener, int32 tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset_(offset) {
    setHandleBitmap(handle);
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), offset_(other.offset_), colorHandle_(other.colorHandle_), inset_(other.inset_),
      zoomFactor_(other.zoomFactor_) {
    setHandleBitmap(other.handleBitmap_);
}

CKnob::~CKnob() {
    if (handleBitmap_) handleBitmap_->forget();
}

// Remembering before forgetting keeps the bitmap alive when the one already held is passed again.
void CKnob::setHandleBitmap(CBitmap* handle) {
    if (handle) handle->remember();
    if (handleBitmap_) handleBitmap_->forget();
    handleBitmap_ = handle;
}

CPoint CKnob::valueToPoint(float normalized) const {
    const double angle = kStartAngle + normalized * kRangeAngle;
    const CPoint c = size_.getCenter();
    // The arc sits inset_ inside the shorter side: a 40x30 view with inset 3 gives radius 15 - 3 =
    // 12.
    const double radius = std::min(getWidth(), getHeight()) / 2 - inset_;
    return {c.x + std::cos(angle) * radius, c.y - std::sin(angle) * radius};
}

float CKnob::angleToValue(const CPoint& where) const {
    const CPoint c = size_.getCenter();
    // Screen y grows downward, so it is flipped to get the usual counter-clockwise angle.
    double angle = std::atan2(c.y - where.y, where.x - c.x);
    // Measured from the start of the arc, clockwise.
    double fromStart = kStartAngle - angle;
    while (fromStart < 0) fromStart += 2 * std::numbers::pi;
    while (fromStart >= 2 * std::numbers::pi) fromStart -= 2 * std::numbers::pi;
    const double sweep = -kRangeAngle;
    // A pointer in the gap past the arc snaps to the nearer end: past the end by less than half
    // the gap gives the full sweep, otherwise 0.
    if (fromStart > sweep) fromStart = fromStart - sweep < (2 * std::numbers::pi - sweep) / 2 ? sweep : 0;
    return static_cast<float>(fromStart / sweep);
}

void CKnob::draw(CDrawContext* context) {
    if (CBitmap* background = getBackground()) background->draw(context, size_, offset_, getAlphaValue());
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
    const CPoint tip = valueToPoint(getValueNormalized());
    if (handleBitmap_) {
        const CCoord w = handleBitmap_->getWidth(), h = handleBitmap_->getHeight();
        CRect r(tip.x - w / 2, tip.y - h / 2, tip.x + w / 2, tip.y + h / 2);
        handleBitmap_->draw(context, r, CPoint(0, 0), getAlphaValue());
        return;
    }
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(2);
    context->setFrameColor(colorHandle_);
    context->moveTo(size_.getCenter());
    context->lineTo(tip);
    context->restoreGlobalState();
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    firstPoint_ = where;
    entryValue_ = getValue();
    entryButtons_ = buttons;
    mode_ = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    beginEdit();
    // Linear drags move only relative to the press; circular mode jumps at once to the pointer's
    // angle.
    if (mode_ == kLinearMode) return kMouseEventHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.isLeftButton()) return kMouseEventNotHandled;
    const float old = getValue();
    const float range = getMax() - getMin();
    if (mode_ == kLinearMode) {
        // Shift pressed or released mid-drag continues from the current value without a jump.
        if ((buttons & kShift) != (entryButtons_ & kShift)) {
            entryValue_ = old;
            firstPoint_ = where;
            entryButtons_ = buttons;
        }
        const CCoord pixels = kLinearRangePixels * ((buttons & kShift) ? zoomFactor_ : 1.0f);
        // Right and up both raise the value: 10 right and 5 up give 15 pixels, a change of 15 /
        // pixels of the range.
        const CCoord diff = (where.x - firstPoint_.x) + (firstPoint_.y - where.y);
        setValue(entryValue_ + static_cast<float>(diff / pixels) * range);
    } else {
        setValue(getMin() + angleToValue(where) * range);
    }
    dragStepDone(old);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) { return endDrag(); }

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    return wheelStep(distance, (buttons & kShift) ? wheelInc_ / zoomFactor_ : wheelInc_);
}
