/*
 * Draws the RMS instrument's moving parts: currentLook maps the RMS, peak and hold levels through
 * one dB law into three strokes, and draw paints them in a fixed order so that the peak needle
 * lies over the RMS needle and the hold marker over both. Only the hold stroke depends on
 * showHold.
 */
#include "views/CQVXRMSMeter2.h"

#include "gui/CDrawContext.h"

namespace {

constexpr CColor kRmsNeedleColor = MakeCColor(140, 118, 108, 255);
constexpr CColor kRmsCentreLineColor = MakeCColor(0, 0, 0, 255);
constexpr CCoord kRmsCentreLineWidth = 0.6;
constexpr CColor kPeakBodyColor = MakeCColor(237, 230, 201, 255);
constexpr CColor kPeakTipColor = MakeCColor(160, 0, 0, 220);
constexpr CColor kHoldColor = MakeCColor(255, 0, 0, 130);

const velunor::scale::FaceGeometry& kFace = velunor::scale::kRmsFace;

}  // namespace

CQVXRMSMeter2::CQVXRMSMeter2(const CPoint& origin, CControlListener* listener)
    : CQVXMeter2(kFace, origin, listener) {}

CQVXMeter2::Look CQVXRMSMeter2::currentLook() const {
    using velunor::scale::rmsAngleRadians;
    Look look;
    look.strokes[0] = {rmsAngleRadians(rmsValue), needleInnerRadius, needleOuterRadius, true};
    // The peak needle shares the RMS needle's radii, so only its colours and its tip set it apart.
    look.strokes[1] = {rmsAngleRadians(peakValue), needleInnerRadius, needleOuterRadius, true};
    look.strokes[2] = {rmsAngleRadians(holdValue), holdInnerRadius, holdOuterRadius, showHold};
    look.led = ledState;
    return look;
}

void CQVXRMSMeter2::draw(CDrawContext* context) {
    // Without an LED nothing is drawn, yet the dirty flag is still cleared.
    if (!hasLed()) {
        setDirty(false);
        return;
    }
    const Look look = currentLook();
    const Stroke& rms = look.strokes[0];
    const Stroke& peak = look.strokes[1];
    const Stroke& hold = look.strokes[2];
    preparePen(context);
    drawLed(context);

    // The RMS needle, then a thin dark line back down its middle.
    context->setFrameColor(kRmsNeedleColor);
    drawRay(context, rms.thetaRadians, rms.fromRadius, rms.toRadius);
    context->setFrameColor(kRmsCentreLineColor);
    context->setLineWidth(kRmsCentreLineWidth);
    lineToRadius(context, rms.thetaRadians, rms.fromRadius);

    // The peak needle on top: a faint cream body and, drawn back over its outer end, a red tip.
    context->setLineWidth(kNeedleLineWidth);
    context->setFrameColor(kPeakBodyColor);
    drawRay(context, peak.thetaRadians, peak.fromRadius, peak.toRadius);
    context->setFrameColor(kPeakTipColor);
    // The red tip ends at the hold marker's inner radius.
    lineToRadius(context, peak.thetaRadians, holdInnerRadius);

    if (hold.shown) {
        context->setFrameColor(kHoldColor);
        drawRay(context, hold.thetaRadians, hold.fromRadius, hold.toRadius);
    }
    setDirty(false);
}
