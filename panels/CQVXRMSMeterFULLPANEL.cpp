/*
 * Drives the RMS front panel on the shared meter panel. open passes kRmsLook to openMeter, and
 * createFace makes CQVXRMSMeter2 faces. showReading casts to that same type and fills each face's
 * peak, hold and RMS needles from one reading.
 */
#include "panels/CQVXRMSMeterFULLPANEL.h"

#include <cmath>

#include "views/CQVXRMSMeter2.h"
#include "views/LevelClamp.h"

namespace {

const CQVXMeterFULLPANEL::MeterLook kRmsLook{velunor::MeterType::RMS,     41001, 41005, 41011, 41012, 41006,
                                            CQVXRMSMeterFULLPANEL::kReferenceIndex, 0.667f, {1.0f / 30.0f, 0.1f, 0.3f, 10.0f}};

}  // namespace

bool CQVXRMSMeterFULLPANEL::open(CFrame* frame, CBitmap* /*background*/) { return openMeter(frame, kRmsLook); }

CQVXMeter2* CQVXRMSMeterFULLPANEL::createFace(const CPoint& origin) { return new CQVXRMSMeter2(origin, editor()); }

void CQVXRMSMeterFULLPANEL::parameterChanged(VstInt32 index, float value) {
    if (!isOpen()) return;
    CQVXMeterFULLPANEL::parameterChanged(index, value);
    if (index == kReferenceIndex) refreshReferenceText();
}

// The RMS needle is the square root of meanSquare times 1.4142: a meanSquare of 0.25 gives 0.5,
// then 0.7071, before clamping.
void CQVXRMSMeterFULLPANEL::showReading(CQVXMeter2* view, const Reading& reading) {
    auto* rms = static_cast<CQVXRMSMeter2*>(view);
    rms->peakValue = velunor::views::clampLevel(reading.level);
    rms->holdValue = velunor::views::clampLevel(reading.held);
    // A negative or non-finite mean square would hand the face a NaN; it rests the needle instead.
    rms->rmsValue = velunor::views::clampLevel(std::sqrt(reading.meanSquare) * 1.4142);
}
