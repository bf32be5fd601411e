#pragma once
// The host sample rates the audio core runs at as they are: every rate from 20 kHz up to the
// 384 kHz of DXD sessions. Any other (none, not a number, a wild value) counts as 44.1 kHz.

namespace velunor {

constexpr double kLowestStreamRate = 20000.0;
constexpr double kHighestStreamRate = 384000.0;
constexpr double kFallbackStreamRate = 44100.0;

constexpr bool usableStreamRate(double rate) { return rate >= kLowestStreamRate && rate <= kHighestStreamRate; }

}  // namespace velunor
