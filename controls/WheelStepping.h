#pragma once
// The wheel and drag rules the plug-in's controls share.

#include "gui/CControl.h"

namespace velunor::editor {

// How far a control moves for the wheel and the pointer. Each control starts from its own defaults
// and its owner sets the rest after construction.
struct PointerTuning {
    float wheelStep = 0.01f;       // one notch, in normalised units
    float wheelFineFactor = 0.1f;  // the share of a notch with Shift
    float dragScale = 1.0f;        // knobs: a full sweep takes CAnimKnob4::kSweepPixels x this
    float fineDivisor = 5.0f;      // knobs: a Shift sweep takes this many times longer
};

// A notch above 0.1 counts +1, below -0.1 counts -1; smaller distances stay as they are.
constexpr float wheelNotch(float distance) {
    return distance > 0.1f ? 1.0f : (distance < -0.1f ? -1.0f : distance);
}
// For the controls that only step: 0 for a distance too small to be a notch.
constexpr int wheelDirection(float distance) { return distance > 0.1f ? 1 : (distance < -0.1f ? -1 : 0); }

// value + wheelStep x notch (x wheelFineFactor with Shift), clamped; a change is redrawn and reported
// as one gesture. Always true: the wheel was used.
bool applyWheelStep(CControl& control, float distance, const CButtonState& buttons, const PointerTuning& tuning);

// Sets `value` and, when it differs from the old one, tells the listener and redraws.
void setValueAndReport(CControl& control, float value);

}  // namespace velunor::editor
