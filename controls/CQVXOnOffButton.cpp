/*
 * Toggles a two-frame button by click or wheel and reports each change to the listener inside one
 * edit. The H form refreshes the hint after a click or a wheel notch so that it names the new
 * state. The AH form drops mouse and wheel input while inactive.
 */
#include "controls/CQVXOnOffButton.h"

#include "controls/WheelStepping.h"
#include "gui/CBitmap.h"

CQVXOnOffButton::CQVXOnOffButton(const CRect& size, CControlListener* listener, int32 tag, CBitmap* bitmap)
    : CControl(size, listener, tag, bitmap) {}

void CQVXOnOffButton::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size_, CPoint(0, frameIndex() * getHeight()), 1.0f);
    setDirty(false);
}

CMouseEventResult CQVXOnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Rounds before testing: 0.4 counts as off and becomes 1, while 0.6 counts as on and becomes
    // 0.
    setValue(static_cast<int32>(getValue() + 0.5f) != 0 ? 0.0f : 1.0f);
    setDirty();
    beginEdit();
    valueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CQVXOnOffButton::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    // Unless invertedWheel is set, the sign is flipped, so a distance of -1 gives d = 1 and can
    // turn the button on.
    const float d = invertedWheel ? distance : -distance;
    const float old = getValue();
    const bool on = old >= 0.5f;
    if (!directionalWheel) {
        // Without directionalWheel, a notch in either direction toggles.
        if (velunor::editor::wheelDirection(d) != 0) setValue(static_cast<int32>(old + 0.5f) != 0 ? 0.0f : 1.0f);
    } else if (on && d < -0.1f) {
        setValue(0.0f);
    } else if (!on && d > 0.1f) {
        setValue(1.0f);
    }
    // Nothing is reported when the value stayed the same or no listener is set.
    if (getValue() != old && getListener()) {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
    return true;
}

CMouseEventResult CQVXOnOffButtonH::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CMouseEventResult result = CQVXOnOffButton::onMouseDown(where, buttons);
    // Only a handled click refreshes the hint, so right clicks leave the text as it was.
    if (result != kMouseEventNotHandled) showHint(getTag(), getValue(), nullptr);
    return result;
}

bool CQVXOnOffButtonH::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const bool used = CQVXOnOffButton::onWheel(where, distance, buttons);
    // Shown even when the wheel changed nothing.
    showHint(getTag(), getValue(), nullptr);
    return used;
}

CMouseEventResult CQVXOnOffButtonH::onMouseEntered(CPoint&, const CButtonState&) {
    showHint(getTag(), getValue(), nullptr);
    return kMouseEventHandled;
}

CMouseEventResult CQVXOnOffButtonH::onMouseExited(CPoint&, const CButtonState&) {
    clearHint();
    return kMouseEventHandled;
}

CMouseEventResult CQVXOnOffButtonAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!isActive()) return kMouseEventHandled;
    return CQVXOnOffButton::onMouseDown(where, buttons);
}

CMouseEventResult CQVXOnOffButtonAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isActive()) return kMouseEventHandled;
    return CQVXOnOffButton::onMouseMoved(where, buttons);
}

CMouseEventResult CQVXOnOffButtonAH::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!isActive()) return kMouseEventHandled;
    return CQVXOnOffButton::onMouseUp(where, buttons);
}

bool CQVXOnOffButtonAH::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    if (!isActive()) return true;
    return CQVXOnOffButton::onWheel(where, distance, buttons);
}

CMouseEventResult CQVXOnOffButtonAH::onMouseEntered(CPoint&, const CButtonState&) {
    // Entering an active button clears the hint; entering an inactive one shows its tag's hint
    // with value 0.
    if (isActive()) clearHint();
    else showHint(getTag(), 0.0f, nullptr);
    return kMouseEventHandled;
}
