#include "views/CQVXVUMeter2.h"

#include <algorithm>
#include <cmath>

#include "gui/CDrawContext.h"

namespace {

constexpr CColor kNeedleColor = MakeCColor(50, 45, 30, 255);
constexpr CColor kHoldColor = MakeCColor(220, 0, 0, 255);

const velunor::scale::FaceGeometry& kFace = velunor::scale::kVuFace;

// The law has no clamp, and a level without a value would hand the drawing backend a point that
// is not a number: such a needle rests instead.
double needleAngle(float level) {
    constexpr float kRestLevel = -0.05f;
    return velunor::scale::vuAngleRadians(std::isfinite(level) ? level : kRestLevel);
}

}  // namespace

CQVXVUMeter2::CQVXVUMeter2(const CPoint& origin, CControlListener* listener)
    : CQVXMeter2(kFace, origin, listener),
      faceBitmap(new CBitmap(kFaceBitmapId), true),
      stripRect(offsetRect(kFace.strip)) {
}

CQVXVUMeter2::~CQVXVUMeter2() = default;

CQVXMeter2::Look CQVXVUMeter2::currentLook() const {
    Look look;
    look.strokes[0] = {needleAngle(needleValue), needleInnerRadius, needleOuterRadius, true};
    look.strokes[1] = {needleAngle(holdValue), holdInnerRadius, holdOuterRadius, showHold};
    look.led = ledState;
    // A tint beyond the strip would show no face at all.
    look.tint = std::clamp<int32>(tintIndex, 0, velunor::scale::kVuTintCount - 1);
    return look;
}

void CQVXVUMeter2::draw(CDrawContext* context) {
    if (!hasLed() || !faceBitmap->isLoaded()) {
        setDirty(false);
        return;
    }
    const Look look = currentLook();
    const Stroke& needle = look.strokes[0];
    const Stroke& hold = look.strokes[1];
    const CCoord frameTop = look.tint * kFace.height;

    preparePen(context);
    faceBitmap->draw(context, size_, CPoint(0, frameTop));
    drawLed(context);
    context->setFrameColor(kNeedleColor);
    drawRay(context, needle.thetaRadians, needle.fromRadius, needle.toRadius);
    if (hold.shown) {
        context->setFrameColor(kHoldColor);
        drawRay(context, hold.thetaRadians, hold.fromRadius, hold.toRadius);
    }
    faceBitmap->draw(context, stripRect, CPoint(0, frameTop + kFace.faceHeight));
    setDirty(false);
}
