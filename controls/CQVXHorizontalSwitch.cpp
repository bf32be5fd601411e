/*
 * Steps the horizontal switch one position per wheel notch. The AH form ignores the mouse and the
 * wheel while inactive and shows the control's hint on entry instead.
 */
#include "controls/CQVXHorizontalSwitch.h"

#include "controls/WheelStepping.h"

bool CQVXHorizontalSwitch::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    const int32 n = getNumSubPixmaps();
    if (n < 2) return true;
    const float positions = static_cast<float>(n - 1);
    float value = getValue() + static_cast<float>(velunor::editor::wheelDirection(distance)) / positions;
    // Snaps to the nearest position so steps don't drift: with 5 frames there are 4 positions, and
    // 0.5 plus 0.25 gives 3.5, which truncates to 3, so 0.75.
    value = static_cast<float>(static_cast<int32>(positions * value + 0.5f)) / positions;
    velunor::editor::setValueAndReport(*this, value);
    return true;
}

CMouseEventResult CQVXHorizontalSwitchAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
    return isActive() ? CQVXHorizontalSwitch::onMouseDown(where, buttons) : kMouseEventHandled;
}
CMouseEventResult CQVXHorizontalSwitchAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    return isActive() ? CQVXHorizontalSwitch::onMouseMoved(where, buttons) : kMouseEventHandled;
}
CMouseEventResult CQVXHorizontalSwitchAH::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // The release still goes through while editing, so a drag begun while active is finished even
    // if the control has turned inactive meanwhile.
    return isActive() || isEditing() ? CQVXHorizontalSwitch::onMouseUp(where, buttons) : kMouseEventHandled;
}
bool CQVXHorizontalSwitchAH::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    return isActive() ? CQVXHorizontalSwitch::onWheel(where, distance, buttons) : true;
}

CMouseEventResult CQVXHorizontalSwitchAH::onMouseEntered(CPoint&, const CButtonState&) {
    if (isActive()) clearHint();
    else showHint(getTag(), 0.0f, nullptr);
    return kMouseEventHandled;
}

CMouseEventResult CQVXHorizontalSwitchAH::onMouseExited(CPoint&, const CButtonState&) {
    clearHint();
    return kMouseEventHandled;
}
