#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/EditorFactory.h"
#include "effect/Templete.h"
#include "strips/StripFilterBank.h"
#include "tests/effect/TestHost.h"

namespace velunor {
namespace {

using testing::testHost;
using testing::testHostCallback;

// Two input and two output channels of `frames` samples.
struct Buffers {
    explicit Buffers(std::size_t frames, unsigned seed = 1) : inL(frames), inR(frames), outL(frames, -7.0f), outR(frames, -7.0f) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            inL[i] = d(random);
            inR[i] = d(random);
        }
    }
    float** inputs() { ins[0] = inL.data(); ins[1] = inR.data(); return ins; }
    float** outputs() { outs[0] = outL.data(); outs[1] = outR.data(); return outs; }
    VstInt32 frames() const { return static_cast<VstInt32>(inL.size()); }
    std::vector<float> inL, inR, outL, outR;
    float* ins[2] = {};
    float* outs[2] = {};
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class TempleteProcessing : public ::testing::Test {
protected:
    void SetUp() override { testHost() = {}; }
    Templete effect{&testHostCallback};
};

std::vector<float> awkwardSamples() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float payloadNan;
    const std::uint32_t bits = 0x7fc12345u;
    std::memcpy(&payloadNan, &bits, sizeof bits);
    return {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -1e-40f, 1e-38f, nan, payloadNan,
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 3.4e38f, 0.25f};
}

TEST_F(TempleteProcessing, ProcessOffIsBitExactWhateverTrimAndFiltersSay) {
    effect.setParameter(kTrim, 1.0f);
    effect.setParameter(kFiltersIn, 1.0f);
    effect.setParameter(kHighPassFrequency, 1.0f);
    effect.resume();
    Buffers b(203);
    const std::vector<float> odd = awkwardSamples();
    std::copy(odd.begin(), odd.end(), b.inL.begin() + 50);
    std::copy(odd.rbegin(), odd.rend(), b.inR.begin() + 100);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_TRUE(sameBits(b.outL, b.inL));
    EXPECT_TRUE(sameBits(b.outR, b.inR));

    // In place, as many hosts do it.
    const std::vector<float> l = b.inL, r = b.inR;
    effect.processReplacing(b.inputs(), b.inputs(), b.frames());
    EXPECT_TRUE(sameBits(b.inL, l));
    EXPECT_TRUE(sameBits(b.inR, r));
}

TEST_F(TempleteProcessing, ZeroDecibelTrimWithFiltersOutIsBitExact) {
    effect.setParameter(kProcess, 1.0f);
    effect.resume();
    Buffers b(300);
    b.inL[3] = std::numeric_limits<float>::denorm_min();
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_TRUE(sameBits(b.outL, b.inL));
    EXPECT_TRUE(sameBits(b.outR, b.inR));
}

TEST_F(TempleteProcessing, TrimRampsSampleBySampleAndSnapsOnResume) {
    effect.setParameter(kProcess, 1.0f);
    effect.resume();
    Buffers b(4000);
    std::fill(b.inL.begin(), b.inL.end(), 1.0f);
    std::fill(b.inR.begin(), b.inR.end(), -1.0f);
    effect.processReplacing(b.inputs(), b.outputs(), 1);  // the stream has started
    effect.setParameter(kTrim, 1.0f);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_FLOAT_EQ(b.outL[0], 1.0f + 9.0f * 0.0005f);
    for (std::size_t n = 1; n < b.outL.size(); ++n) {
        ASSERT_GT(b.outL[n], b.outL[n - 1]) << n;
        ASSERT_EQ(b.outR[n], -b.outL[n]) << n;
    }
    // One time constant is about 2000 samples at 44.1 kHz.
    EXPECT_NEAR(b.outL[1999], 1.0f + 9.0f * (1.0f - std::exp(-1.0f)), 0.01f);
    EXPECT_LT(b.outL.back(), 10.0f);

    effect.suspend();
    effect.resume();
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    for (float x : b.outL) ASSERT_EQ(x, 10.0f);
    EXPECT_EQ(effect.currentTrimGain(), 10.0f);
}

TEST_F(TempleteProcessing, SmoothingFollowsTheRateAndRatesOutOfRangeCountAs44100) {
    struct Case {
        float hostRate, coefficient, filterRate;
    };
    const Case cases[] = {
        {44100.0f, 0.0005f, 44100.0f},   {88200.0f, 0.00025f, 88200.0f}, {22050.0f, 0.001f, 22050.0f},
        {16000.0f, 0.0005f, 44100.0f},   {250000.0f, 0.0005f * 44100.0f / 250000.0f, 250000.0f},
        {352800.0f, 0.0005f * 44100.0f / 352800.0f, 352800.0f}, {384000.0f, 0.0005f * 44100.0f / 384000.0f, 384000.0f},
        {400000.0f, 0.0005f, 44100.0f},  {0.0f, 0.0005f, 44100.0f},       {std::numeric_limits<float>::quiet_NaN(), 0.0005f, 44100.0f},
    };
    for (const Case& c : cases) {
        Templete t(&testHostCallback);
        t.setSampleRate(c.hostRate);
        t.setParameter(kProcess, 1.0f);
        t.resume();
        Buffers first(1);
        t.processReplacing(first.inputs(), first.outputs(), 1);
        t.setParameter(kTrim, 1.0f);
        Buffers b(2);
        b.inL = {1.0f, 1.0f};
        t.processReplacing(b.inputs(), b.outputs(), 1);
        EXPECT_FLOAT_EQ(b.outL[0], 1.0f + 9.0f * c.coefficient) << c.hostRate;
        EXPECT_EQ(t.filterBank().sampleRate(), c.filterRate) << c.hostRate;
    }
}

// The smoothing recurrence in single precision stops short of its target (at +5.9994 dB for
// +6 dB); once it no longer moves the gain, the gain is the target: 0 dB is bit-exact again.
TEST_F(TempleteProcessing, TrimLandsExactlyOnItsTarget) {
    effect.setParameter(kProcess, 1.0f);
    effect.resume();
    Buffers b(44100);  // a second: the gain settles within half of it
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());  // the stream runs: changes ramp
    const float plusSix = static_cast<float>(std::pow(10.0, 6.0 / 20.0));
    for (auto [trim, gain] : {std::pair{0.65f, plusSix}, {0.5f, 1.0f}, {0.65f, plusSix}, {0.5f, 1.0f}}) {
        effect.setParameter(kTrim, trim);
        effect.processReplacing(b.inputs(), b.outputs(), b.frames());
        EXPECT_EQ(effect.currentTrimGain(), gain) << trim;
        const std::size_t settled = b.outL.size() / 2;
        for (std::size_t n = settled; n < b.outL.size(); ++n) {
            ASSERT_EQ(b.outL[n], gain * b.inL[n]) << trim << " " << n;
            ASSERT_EQ(b.outR[n], b.inR[n] * gain) << trim << " " << n;
        }
        if (gain == 1.0f) {
            EXPECT_EQ(std::memcmp(b.outL.data() + settled, b.inL.data() + settled, settled * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(b.outR.data() + settled, b.inR.data() + settled, settled * sizeof(float)), 0);
        }
    }
}

// A stream starts at the target: a trim set after resume and before the first block, and a state
// restored at any time, take effect at once; a change while audio runs is smoothed.
TEST_F(TempleteProcessing, TrimSetBeforeTheFirstBlockOrRestoredTakesEffectAtOnce) {
    effect.setParameter(kProcess, 1.0f);
    effect.resume();
    effect.setParameter(kTrim, 1.0f);
    Buffers b(64);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    for (std::size_t n = 0; n < b.outL.size(); ++n) ASSERT_EQ(b.outL[n], 10.0f * b.inL[n]) << n;

    // Meanwhile a change is smoothed.
    effect.setParameter(kTrim, 0.5f);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_GT(b.outL.back() / b.inL.back(), 9.0f);

    // A restored state: at once, on the next block.
    effect.setParameter(kTrim, 0.0f);
    void* data = nullptr;
    const VstInt32 size = effect.getChunk(&data, false);
    std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    effect.setParameter(kTrim, 0.5f);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    effect.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    for (std::size_t n = 0; n < b.outL.size(); ++n) ASSERT_EQ(b.outL[n], 0.1f * b.inL[n]) << n;
}

TEST_F(TempleteProcessing, MonoInputFeedsBothOutputs) {
    enum class Mono { Arrangement, PinNotConnected, NullBuffer, SameBuffer };
    for (Mono how : {Mono::Arrangement, Mono::PinNotConnected, Mono::NullBuffer, Mono::SameBuffer}) {
        for (float process : {0.0f, 1.0f}) {
            testHost() = {};
            Templete t(&testHostCallback);
            t.setParameter(kProcess, process);
            Buffers b(64);
            float** in = b.inputs();
            if (how == Mono::Arrangement) {
                VstSpeakerArrangement one{}, two{};
                one.numChannels = 1;
                two.numChannels = 2;
                ASSERT_TRUE(t.setSpeakerArrangement(&one, &two));
            }
            if (how == Mono::PinNotConnected) testHost().secondInputConnected = false;
            if (how == Mono::NullBuffer) in[1] = nullptr;
            if (how == Mono::SameBuffer) in[1] = in[0];
            t.resume();
            t.processReplacing(in, b.outputs(), b.frames());
            EXPECT_TRUE(sameBits(b.outL, b.inL)) << static_cast<int>(how);
            EXPECT_TRUE(sameBits(b.outR, b.inL)) << static_cast<int>(how);
        }
    }
}

TEST_F(TempleteProcessing, SingleUsableOutputHoldsTheRightChannel) {
    for (int how = 0; how < 3; ++how) {
        testHost() = {};
        Templete t(&testHostCallback);
        Buffers b(32);
        float** out = b.outputs();
        if (how == 0) testHost().secondOutputConnected = false;
        if (how == 1) out[1] = nullptr;
        if (how == 2) out[1] = out[0];
        t.processReplacing(b.inputs(), out, b.frames());
        EXPECT_TRUE(sameBits(b.outL, b.inR)) << how;
        if (how != 2) {
            EXPECT_EQ(b.outR, std::vector<float>(32, -7.0f)) << how;
        }
    }
}

TEST_F(TempleteProcessing, SpeakerArrangements) {
    struct Case {
        int ins, outs;
        bool answer, second_in, second_out;
    };
    const Case cases[] = {{1, 1, true, false, false}, {1, 2, true, false, true}, {2, 2, true, true, true},
                          {2, 1, false, true, true},  {0, 2, false, true, true}, {8, 8, false, true, true}};
    for (const Case& c : cases) {
        Templete t(&testHostCallback);
        VstSpeakerArrangement in{}, out{};
        in.numChannels = c.ins;
        out.numChannels = c.outs;
        EXPECT_EQ(t.setSpeakerArrangement(&in, &out), c.answer) << c.ins << "/" << c.outs;
        EXPECT_EQ(t.usesSecondInput(), c.second_in);
        EXPECT_EQ(t.usesSecondOutput(), c.second_out);
    }
    Templete t(&testHostCallback);
    VstSpeakerArrangement one{};
    one.numChannels = 1;
    EXPECT_TRUE(t.setSpeakerArrangement(&one, &one));
    EXPECT_FALSE(t.setSpeakerArrangement(nullptr, &one));  // resets to stereo
    EXPECT_TRUE(t.usesSecondInput());
    EXPECT_TRUE(t.usesSecondOutput());
}

TEST_F(TempleteProcessing, BadBlocksAreHarmless) {
    Buffers b(16);
    const int queriesBefore = testHost().pinQueries;
    effect.processReplacing(b.inputs(), b.outputs(), 0);
    effect.processReplacing(b.inputs(), b.outputs(), -5);
    EXPECT_EQ(b.outL, std::vector<float>(16, -7.0f));
    EXPECT_EQ(effect.lastBlockDuration(), 0.0);
    EXPECT_EQ(testHost().pinQueries - queriesBefore, 4);  // input 1 and output 1, every block

    effect.processReplacing(nullptr, b.outputs(), 16);
    effect.processReplacing(b.inputs(), nullptr, 16);
    float* noOutput[2] = {nullptr, b.outR.data()};
    effect.processReplacing(b.inputs(), noOutput, 16);
    EXPECT_EQ(b.outR, std::vector<float>(16, -7.0f));

    // No input buffer: the block is silence.
    float* noInput[2] = {nullptr, nullptr};
    effect.processReplacing(noInput, b.outputs(), 16);
    EXPECT_EQ(b.outL, std::vector<float>(16, 0.0f));
    EXPECT_EQ(b.outR, std::vector<float>(16, 0.0f));
}

TEST_F(TempleteProcessing, FiltersInRunTheBankOnTheTrimmedOutput) {
    effect.setParameter(kProcess, 1.0f);
    effect.setParameter(kFiltersIn, 1.0f);
    effect.setParameter(kHighPassSlope, 1.0f);
    effect.setParameter(kHighPassFrequency, 0.5f);
    effect.setParameter(kLowPassFrequency, 0.5f);
    effect.setSampleRate(48000.0f);
    effect.resume();

    StripFilterBank reference;
    reference.setSampleRate(48000.0f);
    reference.setHighPassSlope(1.0f);
    reference.setHighPassFrequency(0.5f);
    reference.setLowPassFrequency(0.5f);

    Buffers b(777);
    b.inL[300] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> l = b.inL, r = b.inR;
    float* channels[2] = {l.data(), r.data()};
    reference.process(channels, channels, 777);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_TRUE(sameBits(b.outL, l));
    EXPECT_TRUE(sameBits(b.outR, r));
    for (std::size_t n = 301; n < b.outL.size(); ++n) ASSERT_TRUE(std::isfinite(b.outL[n])) << n;

    // Filters switched out again: straight through, and from silence when switched back in.
    effect.setParameter(kFiltersIn, 0.0f);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_TRUE(sameBits(b.outL, b.inL));
}

TEST_F(TempleteProcessing, BlockTimesAndLatency) {
    testHost().outputLatency = 441;
    effect.setSampleRate(44100.0f);
    effect.resume();
    EXPECT_DOUBLE_EQ(effect.hostOutputLatency(), 0.01);
    Buffers b(441);
    effect.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_DOUBLE_EQ(effect.lastBlockDuration(), 0.01);
    EXPECT_EQ(effect.lastBlockTime(), 0.0);  // no editor: never stamped

    testHost().outputLatency = -5;  // nonsense from a host reads as none
    effect.resume();
    EXPECT_EQ(effect.hostOutputLatency(), 0.0);
}

std::uint32_t fixedTick() noexcept { return 2500; }
AEffEditor* plainEditor(AudioEffect* effect) { return new AEffEditor(effect); }

TEST_F(TempleteProcessing, BlocksAreStampedOnlyWhileTheEditorWindowIsOpen) {
    setEditorFactory(&plainEditor);
    Templete t(&testHostCallback);
    setEditorFactory(nullptr);
    setTickSource(&fixedTick);
    Buffers b(10);
    t.blockClock().setEditorWindowOpen(true);
    t.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_DOUBLE_EQ(t.lastBlockTime(), 2.5);
    t.blockClock().setEditorWindowOpen(false);
    t.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_EQ(t.lastBlockTime(), 0.0);

    t.blockClock().setEditorWindowOpen(true);
    t.processReplacing(b.inputs(), b.outputs(), b.frames());
    AEffEditor* editor = t.getEditor();
    t.setEditor(nullptr);
    delete editor;
    EXPECT_FALSE(t.blockClock().editorWindowOpen());
    t.processReplacing(b.inputs(), b.outputs(), b.frames());
    EXPECT_DOUBLE_EQ(t.lastBlockTime(), 2.5);  // unchanged without an editor
    setTickSource(nullptr);
}

}  // namespace
}  // namespace velunor

namespace velunor {
namespace {

// Filter changes from one thread while another processes: each block runs on whole designs, so
// the output stays as bounded as with the same jumps made between blocks on one thread. (A block
// that ran a1 of one design with a2 of another went to 1e10 or to infinity.)
class FilterJumps {
public:
    explicit FilterJumps(unsigned seed) : random_(seed) {}
    // Parameter `which` (0..3): a frequency a decade up or down (63 Hz and 632 Hz, 949 Hz and
    // 9.49 kHz: a recursion that mixes the two designs has a pole outside the unit circle), or
    // a slope either way.
    void apply(Templete& t, int which) {
        switch (which) {
            case 0: t.setParameter(kHighPassFrequency, coin_(random_) ? 0.75f : 0.25f); break;
            case 1: t.setParameter(kLowPassFrequency, coin_(random_) ? 0.75f : 0.25f); break;
            case 2: t.setParameter(kHighPassSlope, static_cast<float>(coin_(random_))); break;
            default: t.setParameter(kLowPassSlope, static_cast<float>(coin_(random_))); break;
        }
    }
    void applyAll(Templete& t) {
        for (int which = 0; which < 4; ++which) apply(t, which);
    }

private:
    std::mt19937 random_;
    std::uniform_int_distribution<int> coin_{0, 1};
};

// Two seconds of noise of amplitude 0.5 through PROCESS with both filters in, `between` called
// before each block; the largest output magnitude, infinity once one is not finite.
float largestStripOutput(Templete& t, float rate, int block, const std::function<void()>& between) {
    Buffers b(static_cast<std::size_t>(block));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    float largest = 0.0f;
    for (long done = 0; done < static_cast<long>(2.0f * rate); done += block) {
        for (std::size_t n = 0; n < b.inL.size(); ++n) {
            b.inL[n] = noise(random);
            b.inR[n] = noise(random);
        }
        if (between) between();
        t.processReplacing(b.inputs(), b.outputs(), b.frames());
        for (std::size_t n = 0; n < b.outL.size(); ++n)
            for (float y : {b.outL[n], b.outR[n]})
                largest = std::isfinite(y) ? std::max(largest, std::fabs(y)) : std::numeric_limits<float>::infinity();
    }
    return largest;
}

std::unique_ptr<Templete> stripOn(float rate) {
    auto t = std::make_unique<Templete>(&testing::testHostCallback);
    t->setSampleRate(rate);
    t->setParameter(kProcess, 1.0f);
    t->setParameter(kFiltersIn, 1.0f);
    t->resume();
    return t;
}

TEST(TempleteThreads, FilterChangesFromAnotherThreadTakeEffectAsWholeDesigns) {
    for (float rate : {44100.0f, 96000.0f}) {
        for (int block : {1, 64, 512}) {
            // The same jumps between blocks on one thread: all four parameters, or one at a time.
            FilterJumps sameJumps(1);
            auto all = stripOn(rate);
            float betweenBlocks = largestStripOutput(*all, rate, block, [&] { sameJumps.applyAll(*all); });
            auto one = stripOn(rate);
            int which = 0;
            betweenBlocks = std::max(betweenBlocks, largestStripOutput(*one, rate, block, [&] { sameJumps.apply(*one, which++ % 4); }));
            ASSERT_TRUE(std::isfinite(betweenBlocks));

            auto t = stripOn(rate);
            std::atomic<bool> stop{false};
            std::atomic<long> changes{0};
            std::thread automation([&] {
                FilterJumps jumps(99);
                while (!stop.load(std::memory_order_relaxed)) {
                    jumps.applyAll(*t);
                    changes.fetch_add(1, std::memory_order_relaxed);
                }
            });
            // Two seconds of audio at least, and more until the other thread has made its changes
            // while the blocks ran (on a busy machine it may not get a core at once).
            float threaded = 0.0f;
            long changesWhileProcessing = 0;
            std::thread audio([&] {
                for (int twoSeconds = 0; twoSeconds < 200 && changesWhileProcessing < 20000; ++twoSeconds) {
                    const long before = changes.load();
                    threaded = std::max(threaded, largestStripOutput(*t, rate, block, {}));
                    changesWhileProcessing += changes.load() - before;
                }
            });
            audio.join();
            stop = true;
            automation.join();
            SCOPED_TRACE(::testing::Message() << rate << " Hz, blocks of " << block << ", " << changesWhileProcessing
                                              << " changes, between blocks up to " << betweenBlocks);
            // Where the other thread's jumps fall among the samples differs from run to run, and
            // so does the largest transient they ring up: a busy machine has rung up 2.6 times the
            // single thread's largest. A recursion that mixes two designs runs away by orders of
            // magnitude (1e10, infinity), so ten times still tells the two apart.
            EXPECT_LE(threaded, 10.0f * betweenBlocks);
        }
    }
}

// The host may automate on one thread while its audio thread processes: no lock, no torn state
// that breaks the audio (and nothing for ThreadSanitizer to report).
TEST(TempleteThreads, ParameterChangesWhileTheAudioThreadRuns) {
    Templete t(&testing::testHostCallback);
    t.setParameter(kProcess, 1.0f);
    t.setParameter(kFiltersIn, 1.0f);
    t.resume();
    std::atomic<bool> stop{false};
    std::atomic<bool> allFinite{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        Buffers b(256);
        while (!stop.load()) {
            ++blocks;
            t.processReplacing(b.inputs(), b.outputs(), b.frames());
            for (std::size_t n = 0; n < b.outL.size(); ++n)
                if (!std::isfinite(b.outL[n]) || !std::isfinite(b.outR[n])) allFinite = false;
        }
    });
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::uniform_int_distribution<VstInt32> index(0, 100);
    for (int i = 0; i < 20000 || blocks.load() < 200; ++i) t.setParameter(index(random), value(random));
    stop = true;
    audio.join();
    EXPECT_TRUE(allFinite);
}

}  // namespace
}  // namespace velunor
