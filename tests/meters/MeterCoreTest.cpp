#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <random>
#include <thread>
#include <type_traits>
#include <vector>

#include "MeterTestSupport.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

namespace velunor {
namespace {

using namespace velunor::test;

void feedSamples(MeterEngine& engine, std::initializer_list<float> left, std::initializer_list<float> right = {}) {
    std::vector<float> l(left), r(right.size() ? right : left);
    float* ch[2] = {l.data(), r.data()};
    engine.process(ch, ch, static_cast<VstInt32>(l.size()));
}

class MeterCoreTest : public MeterFixture {};

TEST_F(MeterCoreTest, OverRunNeedsOversSamplesAndTheFirstOneMore) {
    Owned<VUmeter> vu;  // LED REF 0 dBFS, OVERs 3
    ASSERT_EQ(vu->oversNeeded(), 3.0);
    feedSamples(*vu, {1.0f, -1.0f, 1.0f});  // the count starts at -1
    EXPECT_EQ(vu->pollOver(0), -1.0);
    feedSamples(*vu, {-1.0f});
    EXPECT_EQ(vu->pollOver(0), 1.0);
    EXPECT_EQ(vu->pollOver(0), 0.0);  // consumed; stays dim
    feedSamples(*vu, {1.0f, 1.0f, 0.5f});
    EXPECT_EQ(vu->pollOver(0), 0.0);
    feedSamples(*vu, {1.0f, 1.0f, 1.0f});  // from 0 exactly OVERs samples
    feedSamples(*vu, std::initializer_list<float>{0.0f, 0.0f, 0.0f, 0.0f});  // a counted run waits to be seen
    EXPECT_EQ(vu->pollOver(0), 1.0);
    EXPECT_EQ(vu->pollOver(1), 1.0);
    vu->reset();
    EXPECT_EQ(vu->pollOver(0), -1.0);
    EXPECT_EQ(vu->heldMax(1), -1.0);
    feedSamples(*vu, {0.99f, 0.99f, 0.99f, 0.99f});
    EXPECT_EQ(vu->pollOver(0), -1.0);
}

TEST_F(MeterCoreTest, LedReferenceAboveTheReferenceLevel) {
    struct Case {
        VstInt32 reference, ledRef, overs;
        double referenceDb, levelDb;
        bool over;
    };
    const Case cases[] = {
        {83, 90, 89, -18.0, -9.9, true},  {83, 90, 89, -18.0, -10.1, false},  // +8 VU
        {93, 99, 98, -12.0, -3.8, true},  {93, 99, 98, -12.0, -3.9, false},   // +8.15 dBu
    };
    for (const Case& c : cases) {
        std::unique_ptr<MeterEngine> engine;
        TestOwner owner;
        if (c.reference == 83) engine = std::make_unique<VUmeter>(owner);
        else engine = std::make_unique<PPMmeter>(owner);
        engine->setParameter(c.reference, static_cast<float>((c.referenceDb + 24.0) / 24.0));
        engine->setParameter(c.ledRef, 0.0f);
        engine->setParameter(c.overs, 0.0f);
        float level = static_cast<float>(fromDb(c.levelDb));
        feedSamples(*engine, {level, level});
        EXPECT_EQ(engine->pollOver(0), c.over ? 1.0 : -1.0) << c.reference << " " << c.levelDb;
    }
}

TEST_F(MeterCoreTest, MidSideWithEachMidAttenuation) {
    for (auto [atten, mid] : {std::pair{0.0f, 1.0}, {0.5f, 0.708}, {1.0f, 0.5}}) {
        Owned<PPMmeter> ppm;
        ppm->setParameter(94, 0.0f);  // follows every rise at once
        ppm->setParameter(93, 1.0f);  // 0 dBFS: t is the sample
        ppm->setParameter(97, atten);
        ppm->setLrMs(1.0f);
        ASSERT_EQ(ppm->midSide(), 1);
        feedSamples(*ppm, {0.5f}, {0.5f});
        EXPECT_NEAR(ppm->value(MeterValue::Level, 0), mid, 1e-7) << atten;
        EXPECT_EQ(ppm->value(MeterValue::Level, 1), 0.0) << atten;
    }
    Owned<PPMmeter> lr;
    lr->setParameter(94, 0.0f);
    lr->setParameter(93, 1.0f);
    feedSamples(*lr, {0.5f}, {0.25f});
    EXPECT_EQ(lr->value(MeterValue::Level, 0), 0.5);
    EXPECT_EQ(lr->value(MeterValue::Level, 1), 0.25);
}

// A quarter of the rate, sampled at 45 and 135 degrees: every sample is 0.7071, the peak between
// them 1. PRECISE reads the peak on the PPM and on the RMS meter's quasi-peak needle, and an over
// at -1 dBFS lights the LED although no sample comes near it (every other sample period holds a
// peak: one over sample lights it).
TEST_F(MeterCoreTest, PreciseMeasuresThePeakBetweenSamples) {
    auto quarterRate = sine(11025.0, 1.0, 44100.0, std::numbers::pi / 4.0);
    auto later = [&](long n) { return quarterRate(n + 441); };
    auto measured = [&](MeterEngine& engine, VstInt32 measureIndex, float measure) {
        engine.setParameter(measureIndex, measure);
        feed(engine, 441, quarterRate, quarterRate);
        engine.prepare();  // forgets the onset, whose ringing overshoots, but keeps the rings
        feed(engine, 441, later, later);
        return engine.value(MeterValue::Held, 0);
    };
    for (auto [measure, expected] : {std::pair{1.0f, 1.0}, {0.0f, std::sqrt(0.5)}}) {
        Owned<PPMmeter> ppm;
        ppm->setParameter(94, 0.0f);  // follows every rise at once
        ppm->setParameter(93, 1.0f);  // 0 dBFS
        ppm->setParameter(99, 2.0f / 3.0f);  // LED REF -1 dBFS
        ppm->setParameter(98, 0.0f);
        EXPECT_NEAR(measured(*ppm, 100, measure), expected, 0.005) << measure;
        EXPECT_EQ(ppm->pollOver(0), measure != 0.0f ? 1.0 : -1.0) << measure;
        Owned<RMSMeter> rms;
        rms->setParameter(73, 0.0f);  // the quasi-peak needle follows every rise at once; reference 0 dB
        rms->setParameter(79, 5.0f / 6.0f);  // LED REF -1 dB on the dBFS scale
        rms->setParameter(78, 0.0f);
        EXPECT_NEAR(measured(*rms, 80, measure), expected, 0.005) << measure;
        EXPECT_EQ(rms->pollOver(0), measure != 0.0f ? 1.0 : -1.0) << measure;
        Owned<VUmeter> vu;
        vu->setParameter(90, 2.0f / 3.0f);  // LED REF -1 dBFS
        vu->setParameter(89, 0.0f);
        measured(*vu, 91, measure);
        EXPECT_EQ(vu->pollOver(0), measure != 0.0f ? 1.0 : -1.0) << measure;
    }
}

// PRECISE is a peak measurement: the RMS needle and the VU needle read the signal, as in CPU SAFE
// (63 samples later, in step with the peaks), whatever the tone and the rate.
TEST_F(MeterCoreTest, PreciseLeavesTheRmsAndVuNeedlesAsTheyRead) {
    // The settled reading: the mean over the last half second of `seconds` of a sine on both channels.
    auto settled = [](MeterEngine& engine, double rate, double hz, double amplitude, double seconds, auto read) {
        engine.setSampleRate(static_cast<float>(rate));
        engine.prepare();
        double sum = 0.0;
        int count = 0;
        const long frames = static_cast<long>(seconds * rate);
        auto tone = sine(hz, amplitude, rate);
        feed(engine, frames, tone, tone, 256, [&](long done) {
            if (done > frames - static_cast<long>(0.5 * rate)) {
                sum += read(engine);
                ++count;
            }
        });
        return sum / count;
    };
    auto rmsNeedle = [](const MeterEngine& e) { return std::sqrt(e.value(MeterValue::MeanSquare, 0)) * 1.4142; };
    auto vuNeedle = [](const MeterEngine& e) { return e.value(MeterValue::Level, 0); };
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        for (double hz : {50.0, 1000.0, 5000.0, 15000.0}) {
            if (hz >= rate / 2.0) continue;
            for (double level : {-18.0, -6.0}) {
                const double amplitude = fromDb(level);
                std::array<double, 2> rms{}, vu{};
                for (int precise : {0, 1}) {
                    Owned<RMSMeter> r;  // reference 0 dB, RMS integration 1 s
                    r->setParameter(80, static_cast<float>(precise));
                    rms[precise] = settled(*r, rate, hz, amplitude, 3.0, rmsNeedle);
                    Owned<VUmeter> v;  // reference -18 dBFS
                    v->setParameter(91, static_cast<float>(precise));
                    vu[precise] = settled(*v, rate, hz, amplitude, 2.0, vuNeedle);
                }
                SCOPED_TRACE(testing::Message() << rate << " Hz, " << hz << " Hz tone, " << level << " dBFS");
                EXPECT_NEAR(dB(rms[1] / rms[0]), 0.0, 0.05);
                EXPECT_NEAR(dB(vu[1] / vu[0]), 0.0, 0.05);
                // A sine's RMS is its peak / sqrt(2): x 1.4142 the needle reads the peak.
                EXPECT_NEAR(dB(rms[1] / amplitude), 0.0, 0.05);
                // 0 VU at 0.993 (1.56 x 2 / pi) for a sine whose peak is the reference; a tone at a
                // simple fraction of the rate rectifies a little off the mean of a continuous one.
                EXPECT_NEAR(dB(vu[1] / (1.56 * 2.0 / std::numbers::pi * amplitude / fromDb(-18.0))), 0.0, 0.2);
            }
        }
    }
}

// What PRECISE leaves to the signal (the VU needle with its marker, the RMS mean square) is CPU
// SAFE's reading 63 samples later, bit for bit: every needle stays in step with the true peaks.
TEST_F(MeterCoreTest, PreciseReadsTheSignalAsCpuSafeDoes63SamplesLater) {
    constexpr std::size_t kDelay = 63;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<float> left(30000), right(30000);
    for (std::size_t n = 0; n < left.size(); ++n) {
        const double envelope = (n / 3000) % 2 ? 1.0 : 0.02;
        left[n] = static_cast<float>(envelope * noise(random));
        right[n] = static_cast<float>(envelope * noise(random));
    }
    auto delayed = [&](const std::vector<float>& x) {
        std::vector<float> d(kDelay, 0.0f);
        d.insert(d.end(), x.begin(), x.end() - kDelay);
        return d;
    };
    const std::vector<float> laterLeft = delayed(left), laterRight = delayed(right);
    auto compare = [&](MeterEngine& precise, MeterEngine& safe, VstInt32 measureIndex, std::initializer_list<MeterValue> values) {
        // The same settings in both (the second engine of a process may read a time setting filed
        // by the first one step apart).
        for (VstInt32 index = 72; index <= 100; ++index) safe.setParameter(index, precise.getParameter(index));
        precise.setParameter(measureIndex, 1.0f);
        safe.setParameter(measureIndex, 0.0f);
        std::mt19937 blocks(9);
        std::uniform_int_distribution<int> length(1, 700);
        for (std::size_t done = 0; done < left.size();) {
            const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length(blocks)), left.size() - done));
            float* now[2] = {left.data() + done, right.data() + done};
            float* later[2] = {const_cast<float*>(laterLeft.data()) + done, const_cast<float*>(laterRight.data()) + done};
            precise.process(now, now, n);
            safe.process(later, later, n);
            done += static_cast<std::size_t>(n);
            for (MeterValue v : values)
                for (int c = 0; c < 2; ++c)
                    ASSERT_EQ(precise.value(v, c), safe.value(v, c)) << done << " value " << static_cast<int>(v) << " channel " << c;
        }
    };
    for (float midSide : {0.0f, 1.0f}) {
        Owned<VUmeter> vuPrecise, vuSafe;
        for (MeterEngine* e : {&*vuPrecise, &*vuSafe}) e->setLrMs(midSide);
        compare(*vuPrecise, *vuSafe, 91, {MeterValue::Level, MeterValue::Held});
        Owned<RMSMeter> rmsPrecise, rmsSafe;
        for (MeterEngine* e : {&*rmsPrecise, &*rmsSafe}) e->setLrMs(midSide);
        compare(*rmsPrecise, *rmsSafe, 80, {MeterValue::MeanSquare});
    }
}

TEST_F(MeterCoreTest, LagTimeShowsTheMeasurementLater) {
    Owned<PPMmeter> ppm;
    ppm->setParameter(94, 0.0f);
    ppm->setParameter(93, 1.0f);
    ppm->setParameter(98, 0.0f);  // one over sample
    ppm->setLagTime(100.0f / 999.0f);
    ASSERT_EQ(ppm->lagMs(), 100);
    ASSERT_EQ(ppm->samplesPerTick(), 44);
    auto silence = constant(0.0f);
    feed(*ppm, 44 * 200, silence, silence);
    auto full = constant(1.0f);
    feed(*ppm, 44, full, full);  // one tick of full scale: level 1, an over
    EXPECT_EQ(ppm->value(MeterValue::Level, 0), 1.0);
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::Level, 0), 0.0);
    EXPECT_EQ(ppm->pollOver(0), -1.0);
    feed(*ppm, 44 * 99, silence, silence);
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::Level, 0), 0.0);
    feed(*ppm, 44, silence, silence);  // 100 ticks later
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::Level, 0), 1.0);
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::Held, 0), 1.0);
    EXPECT_EQ(ppm->pollOver(0), 1.0);  // the timer starts at 30 and counts down within the tick
    feed(*ppm, 44 * 28, silence, silence);
    ppm->readDisplayValue(1.0, MeterValue::Level, 0);
    EXPECT_EQ(ppm->pollOver(0), 1.0);
    feed(*ppm, 44, silence, silence);
    ppm->readDisplayValue(1.0, MeterValue::Level, 0);
    EXPECT_EQ(ppm->pollOver(0), 0.0);
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::MeanSquare, 0), 0.0);  // no such lane

    // Without lag the lanes stand still: switching the lag back on shows the old history.
    const double shown = ppm->readDisplayValue(1.0, MeterValue::Level, 0);
    ppm->setLagTime(0.0f);
    feed(*ppm, 44 * 50, full, full);
    ppm->setLagTime(100.0f / 999.0f);
    EXPECT_EQ(ppm->readDisplayValue(1.0, MeterValue::Level, 0), shown);
    ppm->setLagTime(1.0f);
    EXPECT_EQ(ppm->lagMs(), 999);
}

TEST_F(MeterCoreTest, WithoutLagTheDisplayGlidesWhileTheLevelFalls) {
    Owned<PPMmeter> ppm;
    ppm->setParameter(94, 0.0f);
    ppm->setParameter(93, 1.0f);
    feedSamples(*ppm, {0.5f});
    EXPECT_EQ(ppm->readDisplayValue(0.0, MeterValue::Level, 0), 0.5);  // rises at once
    feedSamples(*ppm, {0.0f, 0.0f, 0.0f});
    const double start = ppm->valueAtBlockStart(MeterValue::Level, 0);
    const double now = ppm->value(MeterValue::Level, 0);
    ASSERT_LT(now, start);
    EXPECT_EQ(ppm->readDisplayValue(0.0, MeterValue::Level, 0), start);
    EXPECT_DOUBLE_EQ(ppm->readDisplayValue(0.5, MeterValue::Level, 0), 0.5 * start + 0.5 * now);
    EXPECT_LT(ppm->readDisplayValue(3.0, MeterValue::Level, 0), now);  // keeps extrapolating
}

TEST_F(MeterCoreTest, NonFiniteSamplesCountAsOversAndLeaveNoTrace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto tone = sine(1000.0, 0.1);
    Owned<VUmeter> poisoned, clean;
    for (MeterEngine* e : {&*poisoned, &*clean}) e->setParameter(91, 1.0f);  // PRECISE: the rings too
    feed(*poisoned, 64, [&](long n) { return n % 2 ? nan : -inf; }, constant(0.0f));
    feed(*clean, 64, constant(0.0f), constant(0.0f));
    EXPECT_EQ(poisoned->pollOver(0), 1.0);
    EXPECT_EQ(poisoned->pollOver(1), -1.0);
    EXPECT_EQ(clean->pollOver(0), -1.0);
    for (int block = 0; block < 20; ++block) {
        feed(*poisoned, 441, tone, tone);
        feed(*clean, 441, tone, tone);
        ASSERT_TRUE(std::isfinite(poisoned->value(MeterValue::Level, 0)));
        ASSERT_EQ(poisoned->value(MeterValue::Level, 0), clean->value(MeterValue::Level, 0)) << block;
        ASSERT_EQ(poisoned->value(MeterValue::Held, 0), clean->value(MeterValue::Held, 0)) << block;
    }
    // In mid/side both channels come from both inputs.
    Owned<RMSMeter> rms;
    rms->setLrMs(1.0f);
    feed(*rms, 8, constant(0.0f), constant(nan));
    EXPECT_EQ(rms->pollOver(0), 1.0);
    EXPECT_EQ(rms->pollOver(1), 1.0);
    EXPECT_EQ(rms->value(MeterValue::MeanSquare, 0), 0.0);
}

// Samples near the float range would hold the needles up for a minute while they fall back from
// there. Beyond the input limit a sample is an over and measures as the limit; from the loudest
// finite input every needle is back below its face's top mark within the time it takes to fall
// back: the FALL-BACK time of the PPM and the RMS meter (2 s), the 24 dB fall of the VU's marker (T').
TEST_F(MeterCoreTest, NoFiniteInputHoldsANeedleUpLongerThanItsFallBack) {
    const float huge = std::numeric_limits<float>::max();
    const float limit = static_cast<float>(MeterEngine::kInputLimit);
    auto square = [](float level) { return [level](long n) { return (n / 7) % 2 ? level : -level; }; };
    const long burstFrames = 22050;  // half a second
    struct Needle {
        MeterValue value;
        double topMark;  // the face's last mark, linear
        double fallBackSeconds;
    };
    auto check = [&](auto engineTag, VstInt32 measureIndex, std::initializer_list<Needle> needles) {
        using Engine = typename decltype(engineTag)::type;
        for (float measure : {0.0f, 1.0f}) {
            Owned<Engine> loudest, atLimit;
            loudest->setParameter(measureIndex, measure);
            // The second engine of a process may read a time setting filed by the first one step
            // apart: both take the first one's settings.
            for (VstInt32 index = 72; index <= 100; ++index) atLimit->setParameter(index, loudest->getParameter(index));
            std::vector<double> lastAbove(needles.size(), 0.0);
            const long frames = burstFrames + static_cast<long>(2.5 * 44100.0);
            feed(*loudest, frames, burst(square(huge), burstFrames), burst(square(huge), burstFrames), 64, [&](long done) {
                std::size_t i = 0;
                for (const Needle& needle : needles) {
                    double v = loudest->value(needle.value, 0);
                    if (needle.value == MeterValue::MeanSquare) v = std::sqrt(v) * 1.4142;
                    if (v > needle.topMark) lastAbove[i] = static_cast<double>(done - burstFrames) / 44100.0;
                    ++i;
                }
            });
            feed(*atLimit, frames, burst(square(limit), burstFrames), burst(square(limit), burstFrames));
            for (MeterValue v : {MeterValue::Level, MeterValue::Held, MeterValue::MeanSquare})
                EXPECT_EQ(loudest->value(v, 0), atLimit->value(v, 0)) << measure;
            EXPECT_EQ(loudest->pollOver(0), 1.0) << measure;  // counted during the burst, waiting to be seen
            std::size_t i = 0;
            for (const Needle& needle : needles) {
                EXPECT_GT(lastAbove[i], 0.0) << measure << " " << i;  // the burst did pin it
                EXPECT_LE(lastAbove[i], needle.fallBackSeconds) << measure << " " << i;
                ++i;
            }
        }
    };
    check(std::type_identity<PPMmeter>{}, 100, {{MeterValue::Level, fromDb(12.0), 1.995}});  // mark 7
    check(std::type_identity<RMSMeter>{}, 80,
          {{MeterValue::Level, fromDb(6.0), 1.995}, {MeterValue::MeanSquare, fromDb(6.0), 1.995}});  // +6 dB
    check(std::type_identity<VUmeter>{}, 91, {{MeterValue::Level, fromDb(3.0), 0.3501}});  // +3 VU
}

TEST_F(MeterCoreTest, PrepareAndSuspendPutTheEnginesAtRest) {
    Owned<RMSMeter> rms;
    auto tone = sine(1000.0, 1.0);
    feed(*rms, 4410, tone, tone);
    rms->setLagTime(0.1f);
    feed(*rms, 8820, tone, tone);
    EXPECT_GT(rms->readDisplayValue(1.0, MeterValue::MeanSquare, 0), 0.0);
    rms->suspend();
    for (MeterValue v : {MeterValue::Level, MeterValue::Held, MeterValue::MeanSquare}) {
        EXPECT_EQ(rms->value(v, 0), 0.0);
        EXPECT_EQ(rms->valueAtBlockStart(v, 1), 0.0);
    }
    EXPECT_EQ(rms->overCount(0), -1.0);
    rms->setSampleRate(48000.0f);
    rms->prepare();
    EXPECT_EQ(rms->samplesPerTick(), 48);
    EXPECT_EQ(rms->readDisplayValue(1.0, MeterValue::MeanSquare, 0), 0.0);  // history cleared
    feedSamples(*rms, {});
    float* none[2] = {nullptr, nullptr};
    rms->process(none, none, 16);  // nothing to measure, nothing happens
    rms->process(nullptr, nullptr, 16);
}

}  // namespace
}  // namespace velunor

namespace velunor {
namespace {

using namespace velunor::test;

// The three threads of a host at once. Meaningful under -DVELUNOR_TSAN=ON, which reports any
// value they share that is not a relaxed atomic.
TEST_F(MeterCoreTest, AudioEditorAndParameterThreadsShareOnlyRelaxedValues) {
    Owned<VUmeter> vu;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        auto tone = sine(1000.0, 0.2);
        for (int block = 0; block < 400; ++block) feed(*vu, 256, tone, tone, 256);
        done = true;
    });
    std::thread parameters([&] {
        for (int i = 0; !done; ++i) {
            vu.owner.setParameter(83 + i % 9, static_cast<float>(i % 11) / 10.0f);
            vu->setLagTime(i % 2 ? 0.1f : 0.0f);
            vu->setLrMs(i % 3 ? 0.0f : 1.0f);
            vu->reset();
        }
    });
    double sum = 0.0;
    while (!done) {
        for (int c = 0; c < 2; ++c) {
            sum += vu->readDisplayValue(0.5, MeterValue::Level, c) + vu->readDisplayValue(0.5, MeterValue::Held, c);
            sum += vu->pollOver(c);
            vu->setHeldShown(c, sum);
        }
        vu->syncCalibration();
    }
    audio.join();
    parameters.join();
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace velunor
