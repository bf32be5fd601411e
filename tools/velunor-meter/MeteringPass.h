#pragma once
// The plug-in offline: one effect built in-process as the entry point builds it, at the file's
// rate, with the given settings. Each block runs through its chain once (trim and filters when
// "Process" is on), and every chosen meter engine measures what the chain wrote, as it would if it
// were the selected meter; after the block each is read the way its front panel reads it.

#include <memory>
#include <span>
#include <vector>

#include "effect/Templete.h"
#include "tools/velunor-meter/MeterOptions.h"

namespace velunor::metercli {

// One tick of one meter: the needle (VU) or peak (PPM, RMS) of channels A and B, the held
// values, the over indications (1 lit, 0 shown since, -1 dark) and, for the RMS meter, the RMS
// needles.
struct MeterReading {
    double a = 0.0, b = 0.0;
    double heldA = 0.0, heldB = 0.0;
    double overA = 0.0, overB = 0.0;
    double rmsA = 0.0, rmsB = 0.0;
};

class MeteringPass {
public:
    // "Meter" selects the first of `meters`; then the settings go through the effect's
    // setParameter in their order.
    MeteringPass(float sampleRate, std::span<const MeterType> meters, std::span<const Setting> settings);
    ~MeteringPass();
    MeteringPass(const MeteringPass&) = delete;
    MeteringPass& operator=(const MeteringPass&) = delete;

    // Measures one block of the two channels (which the effect only reads); `readings` gets one
    // reading per meter, in the order of `meters`.
    void process(float* left, float* right, long frames, std::span<MeterReading> readings);

    std::span<const MeterType> meters() const { return meters_; }
    Templete& effect() { return *effect_; }
    MeterEngine& engine(MeterType meter) { return *effect_->engine(meter); }

private:
    std::unique_ptr<Templete> effect_;
    std::vector<MeterType> meters_;
    std::vector<float> outL_, outR_;
};

}  // namespace velunor::metercli
