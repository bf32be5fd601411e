#pragma once
// The limits of a delivery check against one file's result.

#include "tools/velunor-meter/FileResult.h"
#include "tools/velunor-meter/MeterOptions.h"

namespace velunor::metercli {

// Adds each limit the file breaks to result.broken and marks it LimitBroken. An unreadable file
// is left as it is.
//   --max-ppm: the PPM's highest reading on either channel, needle or held level (the held level
//     keeps a peak that came and went between two ticks), in marks;
//   --max-true-peak: the highest true peak of any channel;
//   --loudness: the integrated loudness within the tolerance; silence has none and breaks it;
//   --no-overs: an over on any meter that ran.
void checkLimits(const Limits& limits, FileResult& result);

}  // namespace velunor::metercli
