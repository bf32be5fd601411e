/*
 * Drives the PPM front panel on the shared CQVXMeterFULLPANEL machinery. open hands kPpmLook to
 * openMeter, and createFace builds a CQVXPPMMeter2 for each face. showReading casts back to that
 * same type to set the needle and hold values.
 */
#include "panels/CQVXPPMMeterFULLPANEL.h"

#include "views/CQVXPPMMeter2.h"
#include "views/LevelClamp.h"

namespace {

const CQVXMeterFULLPANEL::MeterLook kPpmLook{velunor::MeterType::PPM,     42001, 42005, 42011, 42012, 42006,
                                            CQVXPPMMeterFULLPANEL::kReferenceIndex, 0.5f, {1.0f / 24.0f, 0.1f, 0.5f, 10.0f}};

}  // namespace

bool CQVXPPMMeterFULLPANEL::open(CFrame* frame, CBitmap* /*background*/) { return openMeter(frame, kPpmLook); }

CQVXMeter2* CQVXPPMMeterFULLPANEL::createFace(const CPoint& origin) { return new CQVXPPMMeter2(origin, editor()); }

void CQVXPPMMeterFULLPANEL::parameterChanged(VstInt32 index, float value) {
    if (!isOpen()) return;
    CQVXMeterFULLPANEL::parameterChanged(index, value);
    // Only the reference parameter refreshes the reference text; any other index stops at the base
    // handler.
    if (index == kReferenceIndex) refreshReferenceText();
}

void CQVXPPMMeterFULLPANEL::showReading(CQVXMeter2* view, const Reading& reading) {
    auto* ppm = static_cast<CQVXPPMMeter2*>(view);
    ppm->needleValue = velunor::views::clampLevel(reading.level);
    ppm->holdValue = velunor::views::clampLevel(reading.held);
}
