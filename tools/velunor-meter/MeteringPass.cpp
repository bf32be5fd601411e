#include "tools/velunor-meter/MeteringPass.h"

#include <algorithm>
#include <cmath>

namespace velunor::metercli {
namespace {

// A host that is there and connects every pin; nothing else is asked offline.
extern "C" VstIntPtr offlineHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The RMS front panel's needle: the square root of the mean square, scaled so that a sine reads
// its peak, as the quasi-peak needle beside it does.
double rmsNeedle(double meanSquare) { return std::sqrt(std::max(0.0, meanSquare)) * 1.4142; }

}  // namespace

MeteringPass::MeteringPass(float sampleRate, std::span<const MeterType> meters, std::span<const Setting> settings)
    : effect_(std::make_unique<Templete>(&offlineHost)), meters_(meters.begin(), meters.end()) {
    effect_->setSampleRate(sampleRate);
    if (!meters_.empty()) effect_->setParameter(kMeter, 0.5f * static_cast<float>(meters_.front()));
    for (const Setting& s : settings) effect_->setParameter(s.index, s.value);
    effect_->resume();
}

MeteringPass::~MeteringPass() { effect_->suspend(); }

void MeteringPass::process(float* left, float* right, long frames, std::span<MeterReading> readings) {
    const auto n = static_cast<std::size_t>(std::max(frames, 0L));
    outL_.resize(n);
    outR_.resize(n);
    float* in[2] = {left, right};
    float* out[2] = {outL_.data(), outR_.data()};
    // The chain and the selected meter; the other chosen meters measure the same output after it.
    effect_->processReplacing(in, out, static_cast<VstInt32>(n));
    MeterEngine* selected = effect_->activeEngine();
    for (std::size_t i = 0; i < meters_.size() && i < readings.size(); ++i) {
        MeterEngine& meter = engine(meters_[i]);
        if (&meter != selected) meter.process(out, out, static_cast<VstInt32>(n));
        // Values first, then the over LEDs, as the front panel polls them.
        MeterReading& r = readings[i];
        r.a = meter.readDisplayValue(1.0, MeterValue::Level, 0);
        r.b = meter.readDisplayValue(1.0, MeterValue::Level, 1);
        r.heldA = meter.readDisplayValue(1.0, MeterValue::Held, 0);
        r.heldB = meter.readDisplayValue(1.0, MeterValue::Held, 1);
        if (meters_[i] == MeterType::RMS) {
            r.rmsA = rmsNeedle(meter.readDisplayValue(1.0, MeterValue::MeanSquare, 0));
            r.rmsB = rmsNeedle(meter.readDisplayValue(1.0, MeterValue::MeanSquare, 1));
        }
        r.overA = meter.pollOver(0);
        r.overB = meter.pollOver(1);
    }
}

}  // namespace velunor::metercli
