#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include <atomic>

#include "core/BlockClock.h"

namespace velunor::platform {
namespace {

// Fixed at boot; read once at installation so that the clock itself only reads the counter.
std::atomic<LONGLONG> gCounterFrequency{0};

LONGLONG counterFrequency() noexcept {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart > 0 ? frequency.QuadPart : 1;
}

}  // namespace

std::uint32_t performanceTickMs() noexcept {
    LONGLONG frequency = gCounterFrequency.load(std::memory_order_relaxed);
    if (frequency == 0) frequency = counterFrequency();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const LONGLONG ms = now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency;
    return static_cast<std::uint32_t>(ms);
}

void installPerformanceClock() noexcept {
    gCounterFrequency.store(counterFrequency(), std::memory_order_relaxed);
    setTickSource(&performanceTickMs);
}

}  // namespace velunor::platform
