/*
 * Moves a control's value and reports it only when the value really changed.
 */
#include "controls/WheelStepping.h"

namespace velunor::editor {

bool applyWheelStep(CControl& control, float distance, const CButtonState& buttons, const PointerTuning& tuning) {
    // With the defaults, a distance of 0.5 is one notch, 0.01 (0.001 with Shift); a distance of
    // 0.05 moves 0.0005.
    float delta = tuning.wheelStep * wheelNotch(distance);
    if (buttons & kShift) delta *= tuning.wheelFineFactor;
    const float old = control.getValue();
    control.setValue(old + delta);
    // A step that leaves the value unchanged is neither redrawn nor reported.
    if (control.getValue() != old && control.getListener()) {
        control.invalid();
        control.beginEdit();
        control.valueChanged();
        control.endEdit();
    }
    return true;
}

void setValueAndReport(CControl& control, float value) {
    const float old = control.getValue();
    control.setValue(value);
    if (control.getValue() != old) {
        control.valueChanged();
        control.invalid();
    }
}

}  // namespace velunor::editor
