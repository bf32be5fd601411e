/*
 * Turns the strip's six normalised filter settings into designs for eight filter sections and runs
 * those sections on two channels. Each setter stores its raw value and derives hertz or an on/off
 * flag from it. It then updates the left and right sections of a pair together and publishes the
 * designs of all eight sections as one set. process adopts the newest set at the start of a block.
 * It then runs each channel through its four stages in chunks of up to kChunkFrames frames. reset
 * only raises a flag, which the next process call acts on before it filters.
 */
#include "strips/StripFilterBank.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace velunor {
namespace {

// Rounds a switch value to the nearest whole number: 0.4 gives 0 and 0.6 gives 1.
int switchOf(float v) { return static_cast<int>(v + 0.5f); }

// A rate under 20 kHz or over 400 kHz is designed as 44.1 kHz, so no section is ever designed at a
// rate that is out of range.
double sectionRate(float bankRate) {
    return bankRate < 20000.0f || bankRate > 400000.0f ? 44100.0 : static_cast<double>(bankRate);
}

// Q of the second low-pass stage: a little more resonance for low settings, where the first-order
// stage is gentle.
double lowPassQ(double lowPassHz) {
    // Worked example: at 300 Hz this gives log10(2000) × 0.091 + 0.4 ≈ 0.70, and at 30 kHz it
    // gives log10(20) × 0.091 + 0.4 ≈ 0.52.
    return std::clamp(std::log10(600000.0 / lowPassHz) * 0.091 + 0.4, 0.0001, 1000.0);
}

// base x 100^v, limited to the control's range (a NaN value reads as the bottom of it).
float sweepHz(float base, float v, float lowest, float highest) {
    // With base 20: v = 0 gives 20 Hz, v = 0.5 gives 200 Hz and v = 1 gives 2000 Hz.
    const float hz = static_cast<float>(static_cast<double>(base) * std::pow(100.0, static_cast<double>(v)));
    return std::isnan(hz) ? lowest : std::clamp(hz, lowest, highest);
}

}  // namespace

StripFilterBank::StripFilterBank() {
    for (FilterSection& s : sections_) s.setSampleRate(sectionRate(sampleRate_));
    setHighPassFrequency(hpFrequency_);
    setLowPassFrequency(lpFrequency_);
    setHighPassState(hpState_);
    setHighPassSlope(hpSlope_);
    setLowPassState(lpState_);
    setLowPassSlope(lpSlope_);
    // Copies the constructed set straight into the audio side, so the first block filters with it
    // without needing a newer version.
    running_ = published_.load();
    runningVersion_ = published_.version();
}

void StripFilterBank::publish() {
    while (publishing_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    // The designs are read only while holding the turn, so a set built from older settings can
    // never be stored after a newer one.
    Designs designs;
    for (std::size_t i = 0; i < designs.size(); ++i) designs[i] = sections_[i].design();
    published_.store(designs);
    publishing_.clear(std::memory_order_release);
}

void StripFilterBank::setSampleRate(float rate) {
    // Designed at the host's real rate, so "200 Hz" is 200 Hz at 32 kHz too.
    if (!(rate >= kMinSampleRate)) rate = 44100.0f;
    sampleRate_ = std::min(rate, kMaxSampleRate);
    for (FilterSection& s : sections_) s.setSampleRate(sectionRate(sampleRate_));
    publish();
}

void StripFilterBank::reset() { resetPending_.store(true, std::memory_order_relaxed); }

// Redesigns each section at the stored rate, using the stored states and frequencies. The stored
// slope flags are used as they stand. Each setter publishes, and the last publish holds every
// setting.
void StripFilterBank::refresh() {
    for (FilterSection& s : sections_) s.setSampleRate(sectionRate(sampleRate_));
    setHighPassState(hpState_);
    setHighPassFrequency(hpFrequency_);
    setLowPassState(lpState_);
    setLowPassFrequency(lpFrequency_);
}

void StripFilterBank::enablePair(int leftIndex, bool enabled) {
    at(leftIndex).setEnabled(enabled);
    at(leftIndex + kRight).setEnabled(enabled);
}

void StripFilterBank::shapePair(int leftIndex, FilterType type, double hz, double q) {
    at(leftIndex).setShape(type, hz, q);
    at(leftIndex + kRight).setShape(type, hz, q);
}

// The second high-pass stage runs only when the filter is on and the steep slope is selected. With
// on = 1 and steep = 0, only the first stage runs.
void StripFilterBank::setHighPassState(float v) {
    hpOn_ = switchOf(v);
    hpState_ = v;
    enablePair(kHighPass1, hpOn_ != 0);
    enablePair(kHighPass2, hpOn_ * hpSteep_ != 0);
    publish();
}

void StripFilterBank::setHighPassSlope(float v) {
    hpSteep_ = switchOf(v);
    hpSlope_ = v;
    enablePair(kHighPass2, hpOn_ * hpSteep_ != 0);
    publish();
}

void StripFilterBank::setHighPassFrequency(float v) {
    const float hz = sweepHz(20.0f, v, 20.0f, 2000.0f);
    hpHz_ = hz;
    hpFrequency_ = v;
    shapePair(kHighPass1, FilterType::HighPass2, hz, 0.5);
    // The second stage sits lower. At v = 0.5 the first stage is at 200 Hz and the second at 140
    // Hz.
    shapePair(kHighPass2, FilterType::HighPass2, 0.7 * hz, 0.5);
    publish();
}

void StripFilterBank::setLowPassState(float v) {
    lpOn_ = switchOf(v);
    lpState_ = v;
    enablePair(kLowPass1, lpOn_ != 0);
    enablePair(kLowPass2, lpOn_ * lpSteep_ != 0);
    publish();
}

void StripFilterBank::setLowPassSlope(float v) {
    lpSteep_ = switchOf(v);
    lpSlope_ = v;
    enablePair(kLowPass2, lpOn_ * lpSteep_ != 0);
    publish();
}

void StripFilterBank::setLowPassFrequency(float v) {
    const float hz = sweepHz(300.0f, v, 300.0f, 30000.0f);
    lpHz_ = hz;
    lpFrequency_ = v;
    const double q = lowPassQ(hz);
    shapePair(kLowPass1, FilterType::LowPass1, hz, 0.0);
    // The second-order stage sits 1.4 times higher. At 30 kHz that is 42 kHz, which designFilter
    // limits to 0.499 × fs, about 22 kHz at a 44.1 kHz rate.
    shapePair(kLowPass2, FilterType::LowPass2, 1.4 * hz, q);
    publish();
}

void StripFilterBank::clearHistoryIfAsked() noexcept {
    // The exchange reads the flag and clears it in one step, so a reset asked for during this
    // block is not lost.
    if (!resetPending_.exchange(false, std::memory_order_relaxed)) return;
    for (FilterSection& s : sections_) s.clearHistory();
    left_.fill(0.0f);
    right_.fill(0.0f);
}

void StripFilterBank::process(float* const* in, float* const* out, int frames) noexcept {
    clearHistoryIfAsked();
    // One try, never a wait: a set being published right now runs from the next block.
    published_.tryLoadNewer(runningVersion_, running_);
    // Each channel passes high-pass 1, high-pass 2, low-pass 1, low-pass 2; a disabled stage
    // leaves the signal as it is.
    static constexpr int kOrder[kSectionCount] = {0, 2, 1, 3, 4, 6, 5, 7};
    // Chunks keep every section pass inside the 128-float scratch buffers. Copying the input first
    // lets in and out be the same arrays.
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int n = std::min(kChunkFrames, frames - done);
        std::copy_n(in[0] + done, n, left_.data());
        std::copy_n(in[1] + done, n, right_.data());
        for (int index : kOrder)
            at(index).process(running_[static_cast<std::size_t>(index)], (index & kRight) ? right_.data() : left_.data(), n);
        std::copy_n(left_.data(), n, out[0] + done);
        std::copy_n(right_.data(), n, out[1] + done);
    }
}

}  // namespace velunor
