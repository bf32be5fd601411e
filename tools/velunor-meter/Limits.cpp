/*
 * Checks one file's result against the limits that were set. checkLimits reads what FileCheck
 * filled in (the PPM statistics, the loudness and each meter's overs), appends a BrokenLimit with
 * a message for each limit broken, and marks the result LimitBroken when there is at least one.
 * Unreadable results are left as they are.
 */
#include "tools/velunor-meter/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace velunor::metercli {
namespace {

// Messages longer than 159 characters are cut short by vsnprintf.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    char text[160];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

}  // namespace

void checkLimits(const Limits& limits, FileResult& r) {
    if (r.status == FileResult::Status::Unreadable) return;
    if (limits.maxPpmMark) {
        if (const MeterStatistics* ppm = r.meter(MeterType::PPM)) {
            double highest = -INFINITY;
            // The highest of both channels' level and held readings; with no readings it stays
            // -inf, decibels keeps it -inf, and its mark is below any limit.
            for (const ChannelStatistics& c : ppm->channels) highest = std::max({highest, c.level.value, c.held.value});
            // A highest reading of 2.0 is +6.02 dB, which gives mark 4 + 6.02/4 = 5.51.
            const double mark = ppmMark(decibels(highest));
            if (mark > *limits.maxPpmMark)
                r.broken.push_back({"--max-ppm", format("PPM mark %.2f above %g", mark, *limits.maxPpmMark),
                                    *limits.maxPpmMark, mark});
        }
    }
    if (limits.maxTruePeakDbtp) {
        const double dbtp = decibels(r.loudness.maxTruePeak());
        if (dbtp > *limits.maxTruePeakDbtp)
            r.broken.push_back({"--max-true-peak",
                                format("true peak %.2f dBTP above %g dBTP (channel %zu)", dbtp, *limits.maxTruePeakDbtp,
                                       r.loudness.maxTruePeakChannel() + 1),
                                *limits.maxTruePeakDbtp, dbtp});
    }
    if (limits.loudnessTargetLufs) {
        const double target = *limits.loudnessTargetLufs;
        const double lufs = r.loudness.integratedLufs;
        // Silence has no finite integrated loudness; it breaks the target with NaN as its value.
        if (!std::isfinite(lufs))
            r.broken.push_back({"--loudness", format("no integrated loudness (silence), target %g LUFS", target),
                                target, NAN});
        else if (std::fabs(lufs - target) > limits.loudnessToleranceLu)
            r.broken.push_back({"--loudness",
                                format("integrated loudness %.2f LUFS outside %g +/- %g LU", lufs, target,
                                       limits.loudnessToleranceLu),
                                target, lufs});
    }
    // One entry per meter that lit any over, naming the earliest over time across both channels.
    if (limits.noOvers) {
        for (const MeterStatistics& m : r.meters) {
            if (m.overs() == 0) continue;
            double first = INFINITY;
            for (const ChannelStatistics& c : m.channels)
                if (!c.overTimes.empty()) first = std::min(first, c.overTimes.front());
            r.broken.push_back({"--no-overs",
                                std::to_string(m.overs()) + " overs on the " + meterName(m.meter) + " meter" +
                                    format(", the first at %.3f s", first),
                                0.0, static_cast<double>(m.overs())});
        }
    }
    // Earlier limits are not undone, so any single entry is enough to mark the file.
    if (!r.broken.empty()) r.status = FileResult::Status::LimitBroken;
}

}  // namespace velunor::metercli
