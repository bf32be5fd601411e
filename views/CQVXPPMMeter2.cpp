/*
 * Draws the PPM instrument's moving parts over a face printed elsewhere: currentLook turns the
 * needle and hold levels into angles through the PPM law, and draw paints the LED and then each
 * shown stroke in its own colour.
 */
#include "views/CQVXPPMMeter2.h"

#include "gui/CDrawContext.h"

namespace {

constexpr CColor kNeedleColor = MakeCColor(229, 218, 202, 255);
constexpr CColor kHoldColor = MakeCColor(220, 0, 0, 255);

const velunor::scale::FaceGeometry& kFace = velunor::scale::kPpmFace;

}  // namespace

CQVXPPMMeter2::CQVXPPMMeter2(const CPoint& origin, CControlListener* listener)
    : CQVXMeter2(kFace, origin, listener) {}

CQVXMeter2::Look CQVXPPMMeter2::currentLook() const {
    using velunor::scale::ppmAngleRadians;
    Look look;
    look.strokes[0] = {ppmAngleRadians(needleValue), needleInnerRadius, needleOuterRadius, true};
    look.strokes[1] = {ppmAngleRadians(holdValue), holdInnerRadius, holdOuterRadius, showHold};
    look.led = ledState;
    return look;
}

void CQVXPPMMeter2::draw(CDrawContext* context) {
    if (!hasLed()) {
        setDirty(false);
        return;
    }
    const Look look = currentLook();
    preparePen(context);
    drawLed(context);
    const CColor colours[] = {kNeedleColor, kHoldColor};
    // Colours pair with strokes by index, so stroke 0 is the needle and stroke 1 the hold marker;
    // the needle is always drawn, the hold only when showHold is set.
    for (std::size_t i = 0; i < 2; ++i) {
        const Stroke& stroke = look.strokes[i];
        if (!stroke.shown) continue;
        context->setFrameColor(colours[i]);
        drawRay(context, stroke.thetaRadians, stroke.fromRadius, stroke.toRadius);
    }
    setDirty(false);
}
