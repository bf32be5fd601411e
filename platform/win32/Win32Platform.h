#pragma once
// The Windows platform layer: for now the clock that stamps the audio blocks; the editor's
// windows, fonts and drawing come with the Windows editor.

#include <cstdint>

namespace velunor::platform {

// Milliseconds from the performance counter: never going backwards, wrapping after 49 days as a
// tick count does, but to the millisecond (GetTickCount moves in steps of 10 to 16 ms, too coarse
// for the needles that are interpolated between the stamps of two blocks).
std::uint32_t performanceTickMs() noexcept;

// Installs the clock for the whole process; safe to call more than once.
void installWin32Platform() noexcept;

}  // namespace velunor::platform
