/*
 * Draws and wipes a one-line progress indicator, timed by a clock that can be swapped in so the
 * delays can be driven without waiting. start resets the timer for a file, update redraws the
 * line, and finish erases it.
 */
#include "tools/velunor-meter/ProgressLine.h"

#include <chrono>
#include <utility>

namespace velunor::metercli {

ProgressLine::ProgressLine(std::FILE* out, bool enabled, Clock clock)
    : out_(out), enabled_(enabled), clock_(std::move(clock)) {}

double ProgressLine::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ProgressLine::start(const std::string& name) {
    if (!enabled_) return;
    name_ = name;
    startedAt_ = clock_();
    shown_ = false;
}

void ProgressLine::update(double fraction) {
    if (!enabled_) return;
    const double now = clock_();
    // With start at t = 10 s, a call at 11.5 s draws nothing, 12.0 s draws, 12.1 s is skipped and
    // 12.25 s draws again.
    if (now - startedAt_ < kFirstAfterSeconds || (shown_ && now - shownAt_ < kEverySeconds)) return;
    // Erase to the end of the line: a shorter line leaves nothing of the last one.
    std::fprintf(out_, "\rvelunor-meter: %s  %3d%%\x1b[K", name_.c_str(), static_cast<int>(fraction * 100.0));
    std::fflush(out_);
    shown_ = true;
    shownAt_ = now;
}

void ProgressLine::finish() {
    if (!enabled_ || !shown_) return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
    shown_ = false;
}

}  // namespace velunor::metercli
