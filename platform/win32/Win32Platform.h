#pragma once
// The clock that stamps the audio blocks on Windows; the editor's windows and fonts are
// Win32PlatformFactory's.

#include <cstdint>

namespace velunor::platform {

// Milliseconds from the performance counter: never going backwards, wrapping after 49 days as a
// tick count does, but to the millisecond (GetTickCount moves in steps of 10 to 16 ms, too coarse
// for the needles that are interpolated between the stamps of two blocks).
std::uint32_t performanceTickMs() noexcept;

// Installs the clock for the whole process; safe to call more than once.
void installPerformanceClock() noexcept;

}  // namespace velunor::platform
