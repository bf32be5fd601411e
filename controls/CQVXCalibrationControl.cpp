/*
 * Maps a click's x position or a wheel notch to one of three modes, stored as 0, 0.5 or 1, and
 * draws the frame for the current mode.
 */
#include "controls/CQVXCalibrationControl.h"

#include "controls/WheelStepping.h"
#include "gui/CBitmap.h"

namespace {
// The right edges of the three zones, from the control's left edge.
constexpr CCoord kZoneRight[] = {14, 26, 38};

// Rounds to the nearest half: 0.74 gives 1.98, which truncates to 1, so the result is 0.5.
float quantised(float value) { return static_cast<float>(static_cast<int32>(value * 2.0f + 0.5f)) / 2.0f; }
}  // namespace

CQVXCalibrationControl::CQVXCalibrationControl(const CRect& size, CControlListener* listener, int32 tag,
                                               CBitmap* bitmap)
    : CControl(size, listener, tag, bitmap) {}

void CQVXCalibrationControl::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size_, CPoint(0, getMode() * getHeight()), 1.0f);
    setDirty(false);
}

CMouseEventResult CQVXCalibrationControl::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    int32 mode = getMode();
    const CCoord x = where.x - size_.left;
    // The first zone whose right edge lies past the click wins: x = 20 gives zone 1 (value 0.5),
    // while x = 40 is past all three and keeps the current mode.
    for (int32 zone = 0; zone < 3; ++zone) {
        if (x < kZoneRight[zone]) {
            mode = zone;
            break;
        }
    }
    setValue(static_cast<float>(mode) * 0.5f);
    valueChanged();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CQVXCalibrationControl::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    const float value = getValue() + 0.5f * static_cast<float>(velunor::editor::wheelDirection(distance));
    // Clamped before rounding, so a notch beyond either end stays at the limit.
    velunor::editor::setValueAndReport(*this, quantised(clampControlValue(value, getMin(), getMax())));
    return true;
}
