/*
 * Sets up a bank of needle low-pass sections whose damping steps linearly from the rest value
 * toward the full-scale value. kSectionFloors is precomputed once: for each section k it holds the
 * lowest output in 0..1 that the vector picker maps to k or above. setSampleRate clamps every
 * section's corner below half the rate, and design retunes all sections to one frequency and
 * restarts current_ and previous_ at 0.
 */
#include "meters/NeedleFilterBank.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "core/StreamRate.h"

namespace velunor {
namespace {

// Runs the vector picker on one broadcast value and reads lane 0.
int sectionFor(float single) { return _mm_cvtsi128_si32(NeedleFilterBank::sectionsFor(_mm_set1_ps(single))); }

// The smallest output from 0 to 1 that picks section k or above, found among the floats' bit
// patterns, which order the positive floats.
float lowestPicking(int k) {
    // Bisects the bit patterns from 0.0f to 1.0f, which relies on the picker never choosing a
    // lower section for a larger output; if nothing below 1 picks k, the result is 1.0f.
    std::uint32_t low = 0, high = std::bit_cast<std::uint32_t>(1.0f);
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (sectionFor(std::bit_cast<float>(middle)) >= k) high = middle;
        else low = middle + 1;
    }
    return std::bit_cast<float>(low);
}

}  // namespace

// Infinite ends bracket every output, so each output lies between two consecutive floors.
const std::array<float, NeedleFilterBank::kSections + 1> NeedleFilterBank::kSectionFloors = [] {
    std::array<float, kSections + 1> floors{};
    floors[0] = -std::numeric_limits<float>::infinity();
    for (int k = 1; k < kSections; ++k) floors[static_cast<std::size_t>(k)] = lowestPicking(k);
    floors[kSections] = std::numeric_limits<float>::infinity();
    return floors;
}();

NeedleFilterBank::NeedleFilterBank(double dampingAtRest, double dampingAtFullScale) {
    for (int i = 0; i < kSections; ++i) {
        NeedleSection& s = sections_[static_cast<std::size_t>(i)];
        // Each section lowers the damping by a fifteenth of the span: rest 0.8 and full scale 0.5
        // give 0.8, 0.78, 0.76 and so on.
        s.setQ(dampingAtRest - i * (dampingAtRest - dampingAtFullScale) / 15.0);
        s.computeLowPass();
    }
}

void NeedleFilterBank::setSampleRate(double rate) {
    // The limit is taken at a sane rate even if a wild one slipped through.
    const double limitRate = usableStreamRate(rate) ? rate : kFallbackStreamRate;
    for (NeedleSection& s : sections_) {
        s.setSampleRate(rate);
        // Keeps each corner just under Nyquist: at 48 kHz no section exceeds 23952 Hz.
        if (s.frequency() > 0.499 * limitRate) s.setFrequency(0.499 * limitRate);
        s.computeLowPass();
    }
}

void NeedleFilterBank::design(double frequencyHz, double dampingAtRest, double dampingAtFullScale) {
    for (int i = 0; i < kSections; ++i) {
        NeedleSection& s = sections_[static_cast<std::size_t>(i)];
        s.setFrequency(frequencyHz);
        s.setQ(dampingAtRest - i * (dampingAtRest - dampingAtFullScale) / 15.0);
        s.computeLowPass();
    }
    current_ = 0;
    previous_ = 0;
}

}  // namespace velunor
