/*
 * Drives the VU front panel on the shared meter panel and adds a face tint. applyTint reads the
 * backlit parameter from the engine and pushes it into both faces. It runs after a successful open
 * and whenever the backlit parameter or control changes. Readings go through clampVu rather than
 * clampLevel.
 */
#include "panels/CQVXVUMeterFULLPANEL.h"

#include <cmath>

#include "views/CQVXVUMeter2.h"

namespace {

const CQVXMeterFULLPANEL::MeterLook kVuLook{velunor::MeterType::VU,     10000, 10005, 40011, 40012, 10006,
                                           CQVXVUMeterFULLPANEL::kReferenceIndex, 0.25f, {1.0f / 24.0f, 0.1f, 0.5f, 10.0f}};

}  // namespace

bool CQVXVUMeterFULLPANEL::open(CFrame* frame, CBitmap* /*background*/) {
    if (!openMeter(frame, kVuLook)) return false;
    applyTint();
    return true;
}

CQVXMeter2* CQVXVUMeterFULLPANEL::createFace(const CPoint& origin) { return new CQVXVUMeter2(origin, editor()); }

void CQVXVUMeterFULLPANEL::applyTint() {
    velunor::MeterEngine* meter = engine();
    if (!meter) return;
    // Rounds the parameter onto a whole step: 0.5 gives 2.5, cut to 2, and 1.0 gives 4.
    const auto tint = static_cast<int32>(meter->getParameter(kBacklitIndex) * 4.0f + 0.5f);
    // A null face is skipped; every face that exists is repainted with the new tint.
    for (CQVXMeter2* view : {leftView(), rightView()})
        if (auto* vu = static_cast<CQVXVUMeter2*>(view)) {
            vu->tintIndex = tint;
            vu->invalidChanges();
        }
}

void CQVXVUMeterFULLPANEL::parameterChanged(VstInt32 index, float value) {
    if (!isOpen()) return;
    CQVXMeterFULLPANEL::parameterChanged(index, value);
    if (index == kBacklitIndex) applyTint();
    if (index == kReferenceIndex || index == kBacklitIndex) refreshReferenceText();
}

void CQVXVUMeterFULLPANEL::controlChanged(CControl* control) {
    if (!isOpen()) return;
    CQVXMeterFULLPANEL::controlChanged(control);
    if (control && control->getTag() == kBacklitIndex) applyTint();
}

float CQVXVUMeterFULLPANEL::clampVu(double value, float shown) {
    // NaN fails both comparisons below and would otherwise come back cast, so it is tested first.
    // Otherwise 2.0 shows as 1.5 and -1.0 as -0.05.
    if (std::isnan(value)) return shown;
    if (value >= 1.5) return 1.5f;
    if (value <= -0.05) return -0.05f;
    return static_cast<float>(value);
}

void CQVXVUMeterFULLPANEL::showReading(CQVXMeter2* view, const Reading& reading) {
    auto* vu = static_cast<CQVXVUMeter2*>(view);
    vu->needleValue = clampVu(reading.level, vu->needleValue);
    vu->holdValue = clampVu(reading.held, vu->holdValue);
}
