/*
 * Turns a linear drag on a film-strip knob into values. onMouseDown records the start value, the
 * press point and a value-per-pixel coefficient, and onMouseMoved adds that coefficient times the
 * pixels moved right plus pixels moved up. A non-zero pressButtons_ marks a drag in progress
 * between the press and onMouseUp. draw picks the strip frame nearest the value, and wheel steps
 * go through the shared stepping with the same tuning.
 */
#include "controls/CAnimKnob4.h"

#include "controls/WheelStepping.h"
#include "gui/CBitmap.h"

CAnimKnob4::CAnimKnob4(const CRect& size, CControlListener* listener, int32 tag, int32 subPixmaps,
                       CCoord heightOfOneImage, CBitmap* bitmap, const CPoint& offset)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, bitmap, offset) {}

void CAnimKnob4::drawFrame(CDrawContext* context, int32 frame) {
    if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size_, CPoint(0, frame * heightOfOneImage_), 1.0f);
    setDirty(false);
}

void CAnimKnob4::draw(CDrawContext* context) {
    const float v = getValue();
    // Rounds (subPixmaps - 1) * v to the nearest frame, e.g. 101 frames at v = 0.5 gives 50;
    // values at or below zero show frame 0.
    drawFrame(context, v <= 0.0f ? 0 : static_cast<int32>(static_cast<float>(subPixmaps_ - 1) * v + 0.5f));
}

CCoord CAnimKnob4::rangeFor(const CButtonState& buttons) const {
    const CCoord range = kSweepPixels * tuning.dragScale;
    // Shift multiplies the pixels per sweep by fineDivisor, so a divisor of 10 makes a full sweep
    // take ten times as far.
    return (buttons & kShift) ? range * tuning.fineDivisor : range;
}

CMouseEventResult CAnimKnob4::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || !getListener()) return kMouseEventNotHandled;
    beginEdit();
    if ((buttons & kControl) || buttons.isDoubleClick()) {
        velunor::editor::setValueAndReport(*this, getDefaultValue());
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    startValue_ = getValue();
    firstPoint_ = where;
    range_ = rangeFor(buttons);
    // The value span per pixel, e.g. 0..1 over 1000 pixels gives 0.001; a zero range leaves the
    // value fixed.
    coefficient_ = range_ > 0 ? static_cast<float>((getMax() - getMin()) / range_) : 0.0f;
    pressButtons_ = buttons;
    // Reports the start value at once (diff is 0), after pressButtons_ is set so the move is
    // accepted.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob4::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // pressButtons_ is zero outside a drag, including after a Control-click or double click, so
    // those moves are ignored.
    if (!buttons.isLeftButton() || !pressButtons_) return kMouseEventNotHandled;
    const float diff = static_cast<float>((where.x - firstPoint_.x) + (firstPoint_.y - where.y));
    if (static_cast<int32>(buttons) != pressButtons_) {
        // Shift changed midway: the new scale starts from the value reached so far.
        const float old = coefficient_;
        range_ = rangeFor(buttons);
        coefficient_ = range_ > 0 ? static_cast<float>((getMax() - getMin()) / range_) : 0.0f;
        // Keeps start + diff * coefficient unchanged: with 0.001 going to 0.0001 after 100 pixels,
        // start rises by 0.09, and 0.09 + 0.01 still gives 0.1.
        startValue_ += (old - coefficient_) * diff;
        pressButtons_ = buttons;
    }
    velunor::editor::setValueAndReport(*this, startValue_ + diff * coefficient_);
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob4::onMouseUp(CPoint&, const CButtonState&) {
    // Clearing it ends the drag for later move events.
    pressButtons_ = 0;
    endEdit();
    return kMouseEventHandled;
}

bool CAnimKnob4::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    return velunor::editor::applyWheelStep(*this, distance, buttons, tuning);
}
