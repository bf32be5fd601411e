/*
 * Tests a two-channel bank of biquad sections. It checks the coefficients against fixed figures,
 * which sections each state and slope setting enables, the clamping of frequencies and sample
 * rate, and what process does to audio. The helpers compute one section's magnitude response, make
 * seeded noise, and feed both channels through the bank in cycled block sizes. With these, tests
 * can compare outputs across blockings, channels, non-finite input and reset. Each test builds its
 * own banks, so no state is carried between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "strips/StripFilterBank.h"

namespace velunor {
namespace {

// |H(e^jw)| of one section's normalised coefficients.
double magnitude(const FilterCoefficients& c, double hz, double fs) {
    // z1 is e^(-jω) with ω = 2π·hz/fs. For example, 200 Hz at 44.1 kHz gives ω ≈ 0.0285 rad. The
    // denominator starts with 1, so the coefficients are taken as normalised to a0 = 1, which is
    // why CoefficientCase leaves a0 out of the comparison.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / fs);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}

// Seeding mt19937 makes the same seed give the same samples in every call, so the non-finite test
// can rebuild identical input for its reference bank.
std::vector<float> noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = d(random);
    return v;
}

// Runs left/right through the bank in blocks of the given sizes (cycled).
void run(StripFilterBank& bank, std::vector<float>& left, std::vector<float>& right,
         const std::vector<int>& blocks) {
    std::size_t done = 0;
    for (std::size_t b = 0; done < left.size(); ++b) {
        // The last block is cut to what is left. For example, blocks {7, 64, 65, 3} over 1000
        // samples run seven full cycles of 139 to reach 973, then 7 to reach 980, then only 20
        // instead of 64.
        const int n = std::min<int>(blocks[b % blocks.size()], static_cast<int>(left.size() - done));
        // The same pointers go in as input and output, so the bank works in place and the results
        // land back in left and right.
        float* channels[2] = {left.data() + done, right.data() + done};
        bank.process(channels, channels, n);
        done += static_cast<std::size_t>(n);
    }
}

// Slope 1.0 is the top of both slope controls; the defaults test shows that it enables all eight
// sections.
void steepest(StripFilterBank& bank) {
    bank.setHighPassSlope(1.0f);
    bank.setLowPassSlope(1.0f);
}

struct CoefficientCase {
    const char* what;
    float hpFrequency, lpFrequency;
    int section;
    // The initialisers read a0, a1, a2, b0, b1, b2 in that order, as the stage-2 high-pass row
    // shows with b1 = -2·b0.
    FilterCoefficients expected;  // a0 not compared
};

// HP setting 0.5 is 200 Hz and LP setting 0.5 is 3 kHz. Sections 0–1 are the left high-pass, 2–3
// the right high-pass, 4–5 the left low-pass and 6–7 the right low-pass.
TEST(StripFilterBank, CoefficientsMatchThePublishedFigures) {
    const CoefficientCase cases[] = {
        {"high-pass 200 Hz, stage 1", 0.5f, 1.0f, 0,
         {0.0, -1.943806477, 0.944595905, 0.972100595, -1.944201191, 0.972100595}},
        {"high-pass 200 Hz, stage 2 at 140 Hz", 0.5f, 1.0f, 1,
         {0.0, -1.960499402, 0.960889476, 0.98034722, -2.0 * 0.98034722, 0.98034722}},
        {"low-pass 3 kHz, first order", 0.0f, 0.5f, 4, {0.0, -0.65634817, 0.0, 0.34365183, 0.0, 0.0}},
        {"low-pass 3 kHz, stage 2 at 4.2 kHz", 0.0f, 0.5f, 5,
         {0.0, -1.130132604, 0.367803884, 0.05941782, 0.11883564, 0.05941782}},
    };
    for (const CoefficientCase& c : cases) {
        StripFilterBank bank;
        steepest(bank);
        bank.setHighPassFrequency(c.hpFrequency);
        bank.setLowPassFrequency(c.lpFrequency);
        // Adding 2 reaches the right channel's copy of the same stage, which must carry identical
        // coefficients.
        for (int right : {0, 2}) {
            const FilterCoefficients got = bank.section(c.section + right).coefficients();
            EXPECT_NEAR(got.b0, c.expected.b0, 5e-9) << c.what;
            EXPECT_NEAR(got.b1, c.expected.b1, 5e-9) << c.what;
            EXPECT_NEAR(got.b2, c.expected.b2, 5e-9) << c.what;
            EXPECT_NEAR(got.a1, c.expected.a1, 5e-9) << c.what;
            EXPECT_NEAR(got.a2, c.expected.a2, 5e-9) << c.what;
        }
    }
    StripFilterBank bank;
    steepest(bank);
    bank.setHighPassFrequency(0.5f);
    bank.setLowPassFrequency(0.5f);
    // qLP = log10(600000 / 3000)·0.091 + 0.4 = 2.30103·0.091 + 0.4 ≈ 0.6094, the same formula the
    // top-setting test uses.
    EXPECT_NEAR(bank.section(5).q(), 0.6094, 5e-5);
    // In these figures stage 2 sits at 0.7× the high-pass corner (140 Hz) and 1.4× the low-pass
    // corner (4.2 kHz).
    EXPECT_DOUBLE_EQ(bank.section(1).frequencyHz(), 140.0);
}

TEST(StripFilterBank, DefaultsAndTheStagesEachSettingEnables) {
    StripFilterBank bank;
    EXPECT_EQ(bank.sampleRate(), 44100.0f);
    EXPECT_EQ(bank.highPassHz(), 20.0f);
    EXPECT_EQ(bank.lowPassHz(), 30000.0f);
    auto enabled = [&] {
        std::vector<bool> e;
        for (int i = 0; i < StripFilterBank::kSectionCount; ++i) e.push_back(bank.section(i).enabled());
        return e;
    };
    // By default only the first stage of each filter is on.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, false, true, false, true, false}));
    steepest(bank);
    EXPECT_EQ(enabled(), std::vector<bool>(8, true));
    bank.setHighPassState(0.0f);
    // A state of 0.49 reads as Out, so 0.5 is the first value that counts as In.
    bank.setLowPassState(0.49f);
    EXPECT_EQ(enabled(), std::vector<bool>(8, false));
    bank.setHighPassState(0.5f);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    // Values beyond the controls' range stay inside the frequency ranges; NaN reads as the bottom.
    bank.setHighPassFrequency(3.0f);
    bank.setLowPassFrequency(-1.0f);
    // Out-of-range settings clamp to the ends: high-pass 20 Hz to 2 kHz, low-pass 300 Hz to 30
    // kHz.
    EXPECT_EQ(bank.highPassHz(), 2000.0f);
    EXPECT_EQ(bank.lowPassHz(), 300.0f);
    bank.setHighPassFrequency(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bank.highPassHz(), 20.0f);
}

TEST(StripFilterBank, TopLowPassSettingIsDesignedBelowNyquistWithReducedQ) {
    StripFilterBank bank;
    steepest(bank);
    const FilterSection& stage2 = bank.section(5);
    // 1.4 × 30 kHz puts stage 2 at 42 kHz, well above the 22.05 kHz Nyquist limit.
    EXPECT_DOUBLE_EQ(stage2.frequencyHz(), 42000.0);
    // log10(20)·0.091 + 0.4 ≈ 0.5184.
    const double qLowPass = std::log10(600000.0 / 30000.0) * 0.091 + 0.4;
    EXPECT_DOUBLE_EQ(stage2.q(), qLowPass);
    // Designed at 0.499 fs with the Q lowered to 1.6 % of qLP.
    const double f = 0.499 * 44100.0;
    // 0.499 / 0.50001 ≈ 0.99798, and its eighth power is ≈ 0.98395. That leaves 1 − 0.98395 ≈
    // 0.016 of qLP. This value is only checked for size; the coefficients are compared against
    // designFilter given the unreduced qLP and true.
    const double reducedQ = (1.0 - std::pow(f / (0.50001 * 44100.0), 8.0)) * qLowPass;
    EXPECT_NEAR(reducedQ / qLowPass, 0.016, 0.001);
    const FilterCoefficients expected = designFilter(44100.0, FilterType::LowPass2, f, qLowPass, true);
    EXPECT_DOUBLE_EQ(stage2.coefficients().a1, expected.a1);
    EXPECT_DOUBLE_EQ(stage2.coefficients().b0, expected.b0);
    EXPECT_TRUE(std::isfinite(stage2.coefficients().a2));
}

// Section 4 is the left first-order low-pass at the default slope. The sweep from 0.70 to 1.0 must
// never lower the gain at 8 kHz.
TEST(StripFilterBank, HigherLowPassSettingNeverFiltersMore) {
    // A first-order design above Nyquist would mirror: 30 kHz at 44.1 kHz would cut more than 15 kHz.
    for (float fs : {44100.0f, 32000.0f}) {
        StripFilterBank bank;
        bank.setSampleRate(fs);
        double previous = 0.0;
        for (float v = 0.70f; v <= 1.0001f; v += 0.05f) {
            // The 1.0001 bound and the min make the last step land on exactly 1.0 despite float
            // steps of 0.05.
            bank.setLowPassFrequency(std::min(v, 1.0f));
            const double gain = magnitude(bank.section(4).coefficients(), 8000.0, fs);
            EXPECT_GE(gain, previous - 1e-12) << "setting " << v << " at " << fs;
            previous = gain;
        }
    }
}

TEST(StripFilterBank, DesignsAtTheRealHostRate) {
    // "200 Hz" is 200 Hz at every rate: a second-order high-pass with Q 0.5 passes half the
    // amplitude at its corner.
    for (float fs : {22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 352800.0f, 384000.0f}) {
        StripFilterBank bank;
        bank.setSampleRate(fs);
        bank.setHighPassFrequency(0.5f);
        EXPECT_EQ(bank.sampleRate(), fs);
        EXPECT_NEAR(magnitude(bank.section(0).coefficients(), 200.0, fs), 0.5, 1e-3) << fs;
    }
    // Rates outside the tested range do not all clamp to an end. A rate of 16 kHz and NaN both
    // fall back to 44.1 kHz, while 768 kHz clamps to 384 kHz.
    StripFilterBank low;
    low.setSampleRate(16000.0f);
    EXPECT_EQ(low.sampleRate(), 44100.0f);
    StripFilterBank high;
    high.setSampleRate(768000.0f);
    EXPECT_EQ(high.sampleRate(), 384000.0f);
    StripFilterBank bad;
    bad.setSampleRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bad.sampleRate(), 44100.0f);
}

// With both filters Out, every sample must come back bit for bit.
TEST(StripFilterBank, BothFiltersOutPassTheSignalExactly) {
    StripFilterBank bank;
    bank.setHighPassState(0.0f);
    bank.setLowPassState(0.0f);
    std::vector<float> left = noise(300, 1), right = noise(300, 2);
    left[7] = 1e-40f;  // a denormal stays as it is
    const std::vector<float> l0 = left, r0 = right;
    run(bank, left, right, {300});
    EXPECT_EQ(left, l0);
    EXPECT_EQ(right, r0);
}

// Every blocking, including one sample at a time, must give bit-identical output to one
// 1000-sample block. This only holds if filter state carries across process calls.
TEST(StripFilterBank, ResultDoesNotDependOnTheBlockSizes) {
    const std::vector<float> l0 = noise(1000, 3), r0 = noise(1000, 4);
    std::vector<std::vector<float>> results;
    for (const std::vector<int>& blocks : std::vector<std::vector<int>>{{1000}, {200}, {1}, {7, 64, 65, 3}}) {
        StripFilterBank bank;
        steepest(bank);
        bank.setHighPassFrequency(0.4f);
        bank.setLowPassFrequency(0.3f);
        std::vector<float> left = l0, right = r0;
        run(bank, left, right, blocks);
        // This guards against a bank that passes the signal untouched, which would make the
        // comparison pass trivially.
        EXPECT_NE(left, l0);
        // Appending right to left lets one comparison cover both channels.
        left.insert(left.end(), right.begin(), right.end());
        results.push_back(left);
    }
    for (std::size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "blocking " << i;
}

TEST(StripFilterBank, ChannelsAreFilteredIndependently) {
    StripFilterBank bank;
    steepest(bank);
    bank.setHighPassFrequency(0.5f);
    std::vector<float> left = noise(256, 5), right(256, 0.0f);
    run(bank, left, right, {256});
    // Silence in on the right must stay exact zeros while the left is filtered, so no left history
    // leaks across.
    for (float x : right) ASSERT_EQ(x, 0.0f);
}

TEST(StripFilterBank, NonFiniteInputClearsTheHistoryAndTheStripRecovers) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        StripFilterBank bank;
        steepest(bank);
        bank.setHighPassFrequency(0.5f);
        bank.setLowPassFrequency(0.5f);
        std::vector<float> left = noise(512, 6), right = noise(512, 7);
        // A reference bank with the same settings and seeds, but no bad sample, gives what the
        // right channel must match.
        const std::vector<float> cleanRight = [&] {
            StripFilterBank reference;
            steepest(reference);
            reference.setHighPassFrequency(0.5f);
            reference.setLowPassFrequency(0.5f);
            std::vector<float> l = noise(512, 6), r = noise(512, 7);
            run(reference, l, r, {512});
            return r;
        }();
        left[100] = bad;
        run(bank, left, right, {512});
        EXPECT_FALSE(std::isfinite(left[100]));
        // From the sample after the bad one onward, every output is finite, so the section history
        // must have been cleared rather than left holding NaN or infinity.
        for (std::size_t n = 101; n < left.size(); ++n) ASSERT_TRUE(std::isfinite(left[n])) << n;
        EXPECT_EQ(right, cleanRight);  // the other channel never saw it
    }
}

TEST(StripFilterBank, ResetStartsFromSilenceAgain) {
    auto impulseResponse = [](StripFilterBank& bank) {
        std::vector<float> left(200, 0.0f), right(200, 0.0f);
        left[0] = right[0] = 1.0f;
        run(bank, left, right, {200});
        return left;
    };
    StripFilterBank fresh;
    steepest(fresh);
    fresh.setLowPassFrequency(0.2f);
    const std::vector<float> expected = impulseResponse(fresh);

    StripFilterBank used;
    steepest(used);
    used.setLowPassFrequency(0.2f);
    std::vector<float> left = noise(300, 8), right = noise(300, 9);
    run(used, left, right, {300});
    // After the noise, the leftover state changes the 200-sample impulse response, which proves
    // that reset has something to clear.
    EXPECT_NE(impulseResponse(used), expected);
    used.reset();
    EXPECT_EQ(impulseResponse(used), expected);
}

}  // namespace
}  // namespace velunor
