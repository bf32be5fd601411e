/*
 * Drives the VU meter. Two NeedleFilterBank models, one per channel, are designed from the
 * movement time T' and the movement type. The hold marker gets a length in samples and a
 * per-sample decay, and process hands each block to measureBlock with the Detector from
 * blockDetector. Settings reach the needle design through applySetting, and prepare rebuilds
 * everything that depends on the sample rate.
 */
#include "meters/VUmeter.h"

#include <cmath>

namespace velunor {
namespace {

// One movement type: k stretches T' before the natural frequency is taken, and the two dampings go
// to the filter bank for the needle at rest and at full scale.
struct Movement {
    double k;
    double dampingAtRest;
    double dampingAtFullScale;
};
constexpr Movement kTypeA{310.0 / 300.0, 0.68, 0.55};
constexpr Movement kTypeB{350.0 / 300.0, 0.85, 0.43};

}  // namespace

VUmeter::VUmeter(EngineOwner& owner)
    : MeterEngine(owner, MeterType::VU, false),
      banks_{NeedleFilterBank(kTypeA.dampingAtRest, kTypeA.dampingAtFullScale),
             NeedleFilterBank(kTypeA.dampingAtRest, kTypeA.dampingAtFullScale)} {
    for (std::size_t c = 0; c < 2; ++c) held_[c] = kRest;
    loadSettingsAndPrepare();
}

void VUmeter::designNeedles() {
    const Movement& m = typeB_ ? kTypeB : kTypeA;
    // With the default T' of 350.1 ms, type A gives 857.6 / (350.1 x 310 / 300), about 2.37 Hz,
    // and type B about 2.10 Hz.
    needleFrequency_ = 0.64 * 1000.0 * 1.34 / (movementMs_ * m.k);
    for (NeedleFilterBank& bank : banks_) bank.design(needleFrequency_, m.dampingAtRest, m.dampingAtFullScale);
}

void VUmeter::updateHoldLength() {
    // 1000 ms at 44.1 kHz gives 44100 samples, the default.
    holdLength_ = static_cast<float>(holdMs_ * 0.001 * sampleRate());
}

void VUmeter::applySetting(const MeterSetting& setting, float value) {
    const double working = settingWorkingValue(setting, value);
    switch (setting.index) {
        case kVuReference: setGain(gainForReferenceDb(working)); break;
        case kVuIntegration:
            // T' is 1.167 times the setting, so 300 ms gives the default 350.1 ms.
            movementMs_ = 1.167 * working;
            designNeedles();
            break;
        case kVuHoldTime:
            holdMs_ = working;
            updateHoldLength();
            break;
        case kVuType:
            typeB_ = working != 0.0;
            designNeedles();
            break;
        case kVuMidAtten: setMidAtten(static_cast<int>(working)); break;
        case kVuOvers: setOversNeeded(working); break;
        case kVuLedReference: ledReference_ = working; break;
        case kVuPrecise:
            setPrecise(working != 0.0);
            requestPreciseClear();
            break;
        default: break;  // kVuBacklit, the face tint, is the view's alone
    }
}

void VUmeter::prepare() {
    prepareCore();
    const double rate = sampleRate();
    for (NeedleFilterBank& bank : banks_) bank.setSampleRate(rate);
    designNeedles();
    updateHoldLength();
    // After the hold time the marker falls 24 dB in T'.
    holdDecay_ = 1.0 - std::pow(0.0625, 1.0 / (rate * movementMs_ * 0.001));
    for (std::size_t c = 0; c < 2; ++c) {
        level_[c] = kRest;
        levelAtBlockStart_[c] = kRest;
        overCount_[c] = -1.0;
    }
}

// Unlike prepare, this also drops the held marker to rest.
void VUmeter::suspend() {
    for (std::size_t c = 0; c < 2; ++c) {
        level_[c] = kRest;
        levelAtBlockStart_[c] = kRest;
        held_[c] = kRest;
        overCount_[c] = -1.0;
    }
}

double VUmeter::overThreshold() const {
    const double p = ledReference_;
    // The other positions follow the PPM meter: gain() times 0.7071 or 0.8912509381337456, or
    // gain() itself from 0.75 up.
    if (p < 0.25) return 2.51188643150958;  // 8 dB above the reference
    if (p < 0.5) return gain() * 0.7071;
    if (p < 0.75) return gain() * 0.8912509381337456;
    return gain();
}

void VUmeter::process(float** in, float** /*out*/, VstInt32 frames) { measureBlock(*this, in, frames); }

}  // namespace velunor
