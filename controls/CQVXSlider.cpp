/*
 * Drag, wheel and double-click handling for the slider, and the AH form's gating on whether it is
 * active. A press records the pointer's position along the slider's axis and opens a host gesture
 * with beginEdit. Moves then turn the pointer into a value, either relatively while on the handle
 * or in a Shift drag, or absolutely once the drag has left the handle. Release closes the gesture,
 * and every value change goes through setValueAndReport.
 */
#include "controls/CQVXSlider.h"

#include "controls/WheelStepping.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"

namespace {
// Multiplies the context's current alpha, so a slider drawn in an already faded context fades
// further.
constexpr float kInactiveAlpha = 0.5f;
}  // namespace

CQVXSlider::CQVXSlider(const CRect& size, CControlListener* listener, int32 tag, const CPoint& offsetHandle,
                       int32 rangeHandle, CBitmap* handle, CBitmap* background, const CPoint& offset, int32 style)
    : CSlider(size, listener, tag, offsetHandle, rangeHandle, handle, background, offset, style) {}

CMouseEventResult CQVXSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // beginEdit here is paired with endEdit in onMouseUp. A double click instead ends the gesture
    // at once and asks for no move or up events.
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    if (buttons.isDoubleClick()) {
        velunor::editor::setValueAndReport(*this, getDefaultValue());
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    lastPosition_ = along(where);
    pressButtons_ = buttons;
    dragging_ = false;
    return kMouseEventHandled;
}

CMouseEventResult CQVXSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // pressButtons_ is nonzero only between a left press and its release, so moves without a
    // press, or after a double click, change nothing.
    if (!buttons.isLeftButton() || !pressButtons_) return kMouseEventNotHandled;
    const CCoord travel = getTravel();
    // A handle as long as the slider leaves no travel; the divisions below need a positive travel,
    // so such a move is swallowed.
    if (travel <= 0) return kMouseEventHandled;
    CBitmap* handle = getHandle();
    const CCoord handleLength = handle ? (isHorizontal() ? handle->getWidth() : handle->getHeight()) : 0;
    const float n = getValue();
    const CCoord origin = along(size_.getTopLeft());
    // start is the handle's leading edge in pixels. Vertically the value is flipped, so 1 puts the
    // handle at the top.
    const CCoord start = isHorizontal() ? n * travel + origin : (1.0 - n) * travel + origin;
    const CCoord end = start + handleLength;
    const CCoord pointer = along(where);
    const bool shift = (buttons & kShift) != 0;

    float next;
    if ((lastPosition_ >= start && lastPosition_ <= end) || (shift && dragging_)) {
        // On the handle, or a fine drag that carries on beside it: a step relative to the pointer.
        dragging_ = true;
        // Horizontal, with travel 100, lastPosition_ 40 and pointer 50: delta is -0.1 and the
        // value rises by 0.1. With Shift and fineFactor_ 0.1, it rises by 0.01.
        float delta = static_cast<float>((lastPosition_ - pointer) / travel);
        if (shift) delta *= fineFactor_;
        next = isHorizontal() ? n - delta : n + delta;
        // When clamped, lastPosition_ keeps the last in-range point. The value then leaves its end
        // only once the pointer comes back to that point.
        if (next < getMin() || next > getMax()) next = clampControlValue(next, getMin(), getMax());
        else lastPosition_ = pointer;
    } else if (dragging_) {
        // Back from beside the handle: the handle jumps to where the pointer was.
        if (isHorizontal()) {
            const CCoord minimumPosition = getMin() * travel + origin;
            // With min 0, max 1, origin 0, travel 100 and a 10-pixel handle, lastPosition_ 55
            // gives (55 - 0 - 5) / 100 = 0.5, centring the handle on that point. The position used
            // is the previous move's, not this one's.
            if (lastPosition_ >= getMax() * travel + origin) next = getMax();
            else if (lastPosition_ <= minimumPosition) next = getMin();
            else next = static_cast<float>((lastPosition_ - minimumPosition - handleLength / 2) / travel);
        } else {
            if (lastPosition_ <= origin) next = 1.0f;
            else if (lastPosition_ >= origin + travel) next = 0.0f;
            else next = static_cast<float>(1.0 - (lastPosition_ - origin - handleLength / 2) / travel);
        }
        lastPosition_ = pointer;
    } else {
        // A press beside the handle that has not yet reached it changes nothing.
        return kMouseEventHandled;
    }
    velunor::editor::setValueAndReport(*this, next);
    return kMouseEventHandled;
}

CMouseEventResult CQVXSlider::onMouseUp(CPoint&, const CButtonState&) {
    dragging_ = false;
    // Clearing this makes later moves ignored until a new press.
    pressButtons_ = 0;
    endEdit();
    return kMouseEventHandled;
}

bool CQVXSlider::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    // The wheel uses tuning's step and fine factor, not fineFactor_.
    return velunor::editor::applyWheelStep(*this, distance, buttons, tuning);
}

void CQVXSliderAH::draw(CDrawContext* context) {
    if (isActive()) {
        CQVXSlider::draw(context);
        return;
    }
    // Saving and restoring confine the reduced alpha to this one draw.
    context->saveGlobalState();
    context->setGlobalAlpha(context->getGlobalAlpha() * kInactiveAlpha);
    CQVXSlider::draw(context);
    context->restoreGlobalState();
}

CMouseEventResult CQVXSliderAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // While inactive, presses are reported as handled, so they are consumed rather than passed on.
    return isActive() ? CQVXSlider::onMouseDown(where, buttons) : kMouseEventHandled;
}
CMouseEventResult CQVXSliderAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    return isActive() ? CQVXSlider::onMouseMoved(where, buttons) : kMouseEventHandled;
}
CMouseEventResult CQVXSliderAH::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // A drag that PROCESS switched off midway still ends its gesture at the host.
    return isActive() || isEditing() ? CQVXSlider::onMouseUp(where, buttons) : kMouseEventHandled;
}
bool CQVXSliderAH::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    // Returning true marks the wheel as consumed while inactive.
    return isActive() ? CQVXSlider::onWheel(where, distance, buttons) : true;
}

CMouseEventResult CQVXSliderAH::onMouseEntered(CPoint&, const CButtonState&) {
    if (isActive()) clearHint();
    else showHint(getTag(), 0.0f, nullptr);
    return kMouseEventHandled;
}

CMouseEventResult CQVXSliderAH::onMouseExited(CPoint&, const CButtonState&) {
    clearHint();
    return kMouseEventHandled;
}
