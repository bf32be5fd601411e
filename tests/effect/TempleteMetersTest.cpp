// The effect and its three meter engines: which index reaches which engine, and which engine
// measures.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "tests/effect/EffectFixture.h"

namespace velunor {
namespace {

using testing::EffectFixture;

class TempleteMeters : public EffectFixture {
protected:
    std::unique_ptr<Templete> effect = newEffect();
    std::array<MeterEngine*, 3> all() { return {&effect->rmsMeter(), &effect->vuMeter(), &effect->ppmMeter()}; }
};

TEST_F(TempleteMeters, EverySettingIndexReachesItsOwnEngineOnly) {
    for (VstInt32 index = kFirstRmsSetting; index <= kLastPpmSetting; ++index) {
        // Distinct values away from every default; 0.3 + index / 1000 stays inside 0..1.
        const float v = 0.3f + static_cast<float>(index) / 1000.0f;
        effect->setParameter(index, v);
        int owners = 0;
        for (MeterEngine* engine : all()) {
            if (!engine->ownsParameter(index)) continue;
            ++owners;
            EXPECT_EQ(engine->getParameter(index), v) << index;
        }
        EXPECT_EQ(owners, isEngineSetting(index) ? 1 : 0) << index;
        EXPECT_EQ(effect->getParameter(index), isEngineSetting(index) ? v : 0.0f) << index;
    }
    // Owner by range: 72..81 RMS, 83..91 VU, 93..100 PPM.
    EXPECT_TRUE(effect->rmsMeter().ownsParameter(81));
    EXPECT_TRUE(effect->vuMeter().ownsParameter(83));
    EXPECT_TRUE(effect->ppmMeter().ownsParameter(100));
    EXPECT_FALSE(effect->vuMeter().ownsParameter(92));
}

TEST_F(TempleteMeters, SharedParametersAndCommandsReachAllThreeEngines) {
    effect->setParameter(kMidSide, 0.6f);
    effect->setParameter(kHold, 0.5f);
    effect->setParameter(kLagTime, 0.25f);
    effect->setParameter(kCalibrationMode, 1.0f);
    for (MeterEngine* engine : all()) {
        engine->setHeldMax(0, 0.7);
        engine->setHeldMax(1, 0.8);
    }
    effect->setParameter(kClearHeld, 0.0f);
    for (MeterEngine* engine : all()) {
        EXPECT_EQ(engine->lrMsValue(), 0.6f);
        EXPECT_EQ(engine->midSide(), 1);
        EXPECT_EQ(engine->holdValue(), 0.5f);
        EXPECT_EQ(engine->holdMode(), 1);
        EXPECT_EQ(engine->lagMs(), 250);
        EXPECT_EQ(engine->calibrationMode(), 2);
        EXPECT_EQ(engine->heldMax(0), -1.0);
        EXPECT_EQ(engine->heldMax(1), -1.0);
    }
    EXPECT_EQ(lastCalibrationMode(), 2);
}

TEST_F(TempleteMeters, SaveCommandWritesEveryGlobalSettingToTheStore) {
    effect->setParameter(kCalibrationMode, 0.0f);
    effect->setParameter(83, 0.75f);
    effect->setParameter(72, 0.1f);
    effect->setParameter(kSaveGlobalCalibration, 0.0f);
    for (const MeterSetting& setting : kMeterSettings) {
        // RMS time settings are filed as their time step (the default 0.66 as 0.65).
        const float expected = setting.index == 83   ? 0.75f
                               : setting.index == 72 ? 0.1f
                                                     : filedSettingValue(setting, setting.defaultValue);
        EXPECT_EQ(registryFloat(setting.registryName), expected) << setting.registryName;
    }
}

TEST_F(TempleteMeters, OnlyTheSelectedMeterMeasures) {
    effect->setSampleRate(44100.0f);
    effect->resume();
    std::vector<float> l(4410), r(4410);
    for (std::size_t n = 0; n < l.size(); ++n)
        l[n] = r[n] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(n) / 44100.0));
    float* in[2] = {l.data(), r.data()};
    std::vector<float> outL(l.size()), outR(l.size());
    float* out[2] = {outL.data(), outR.data()};
    const std::pair<float, MeterEngine*> meters[] = {
        {1.0f, &effect->ppmMeter()}, {0.5f, &effect->rmsMeter()}, {0.0f, &effect->vuMeter()}};
    for (const auto& [meter, measuring] : meters) {
        for (MeterEngine* engine : all()) engine->prepare();
        effect->setParameter(kMeter, meter);
        EXPECT_EQ(effect->activeEngine(), measuring);
        effect->processReplacing(in, out, static_cast<VstInt32>(l.size()));
        for (MeterEngine* engine : all())
            EXPECT_EQ(engine->value(MeterValue::Level, 0) > 0.1, engine == measuring) << "meter " << meter;
    }
}

// DXD sessions run at 352.8 and 384 kHz: the trim, the filters and the meters work at those rates
// as they are, and read what they read at 96 kHz.
TEST_F(TempleteMeters, RatesUpTo384kHzAreUsedAsTheyAre) {
    // A 1 kHz tone (or `hz`) at `dbfs` on both channels for `seconds`, `onFor` of them sounding,
    // through a fresh effect at `rate`; `after` sees the effect after each block of 32 frames.
    auto play = [](float rate, double hz, double dbfs, double seconds, double onFor, const std::vector<std::pair<VstInt32, float>>& settings,
                   const std::function<void(Templete&, long done, const std::vector<float>& out)>& after) {
        auto t = newEffect();
        t->setSampleRate(rate);
        for (const auto& [index, value] : settings) t->setParameter(index, value);
        t->resume();
        const double amplitude = std::pow(10.0, dbfs / 20.0);
        std::vector<float> l(32), r(32), outL(32), outR(32);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {outL.data(), outR.data()};
        const auto frames = static_cast<long>(seconds * rate);
        for (long done = 0; done < frames; done += 32) {
            for (std::size_t i = 0; i < 32; ++i) {
                const auto n = static_cast<double>(done + static_cast<long>(i));
                l[i] = r[i] = n < onFor * rate ? static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * n / rate)) : 0.0f;
            }
            t->processReplacing(in, out, 32);
            after(*t, done + 32, outL);
        }
    };
    struct Readings {
        double vuMsTo99, ppmBurst, lowPassGainAt3k;
    };
    auto readingsAt = [&](float rate) {
        Readings r{};
        // The VU needle from rest with a tone at its reference (-18 dBFS): the time to 99 % of
        // where it settles.
        std::vector<double> needle;
        play(rate, 1000.0, -18.0, 2.0, 2.0, {{kMeter, 0.0f}},
             [&](Templete& t, long, const std::vector<float>&) { needle.push_back(t.vuMeter().value(MeterValue::Level, 0)); });
        const double settled = needle.back();
        const auto first = std::find_if(needle.begin(), needle.end(), [&](double v) { return v >= 0.99 * settled; });
        r.vuMsTo99 = static_cast<double>(first - needle.begin() + 1) * 32.0 / rate * 1000.0;
        // The PPM's reading of a 10 ms burst at its reference (-12 dBFS).
        play(rate, 1000.0, -12.0, 0.1, 0.01, {{kMeter, 1.0f}},
             [&](Templete& t, long, const std::vector<float>&) { r.ppmBurst = std::max(r.ppmBurst, t.ppmMeter().value(MeterValue::Level, 0)); });
        // The 3 kHz first-order low-pass (high-pass out) at its -3 dB point: the output's RMS over
        // its last 0.1 s against the input's.
        double in = 0.0, outSum = 0.0;
        const double amplitude = std::pow(10.0, -6.0 / 20.0);
        play(rate, 3000.0, -6.0, 0.3, 0.3, {{kProcess, 1.0f}, {kFiltersIn, 1.0f}, {kHighPassState, 0.0f}, {kLowPassFrequency, 0.5f}},
             [&](Templete&, long done, const std::vector<float>& out) {
                 if (done <= static_cast<long>(0.2 * rate)) return;
                 for (float y : out) {
                     outSum += static_cast<double>(y) * y;
                     in += amplitude * amplitude / 2.0;
                 }
             });
        r.lowPassGainAt3k = std::sqrt(outSum / in);
        return r;
    };
    const Readings at96k = readingsAt(96000.0f);
    // The published figures: 99 % in about 293 ms for type A, 0.827 for a 10 ms burst, and a
    // first-order low-pass passes 1 / sqrt(2) at its corner.
    EXPECT_NEAR(at96k.vuMsTo99, 293.0, 6.0);
    EXPECT_NEAR(at96k.ppmBurst, 0.827, 0.003);
    EXPECT_NEAR(at96k.lowPassGainAt3k, std::sqrt(0.5), 1e-3);
    for (float rate : {352800.0f, 384000.0f}) {
        const Readings r = readingsAt(rate);
        EXPECT_NEAR(r.vuMsTo99, at96k.vuMsTo99, 6.0) << rate;
        EXPECT_NEAR(r.ppmBurst, at96k.ppmBurst, 0.003) << rate;
        EXPECT_NEAR(r.lowPassGainAt3k, at96k.lowPassGainAt3k, 1e-3) << rate;
    }
}

}  // namespace
}  // namespace velunor
