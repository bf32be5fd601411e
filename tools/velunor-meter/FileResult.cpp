/*
 * Folds each tick's readings into the highest value per channel and the times of overs, finds one
 * meter's statistics, and converts readings to decibels and PPM marks.
 */
#include "tools/velunor-meter/FileResult.h"

namespace velunor::metercli {

void MeterStatistics::add(double time, const MeterReading& r) {
    auto take = [time](ChannelStatistics& c, double level, double held, double rms, double over) {
        c.level.take(level, time);
        c.held.take(held, time);
        c.rms.take(rms, time);
        // An over counts only when the reading is exactly 1.0.
        if (over == 1.0) c.overTimes.push_back(time);
    };
    take(channels[0], r.a, r.heldA, r.rmsA, r.overA);
    take(channels[1], r.b, r.heldB, r.rmsB, r.overB);
}

const MeterStatistics* FileResult::meter(MeterType m) const {
    for (const MeterStatistics& s : meters)
        if (s.meter == m) return &s;
    return nullptr;
}

// 0 dB gives mark 4, +12 dB gives 7, -8 dB gives 2, and -14 dB gives 2 + (-6)/6 = 1.
double ppmMark(double db) { return db >= -8.0 ? 4.0 + db / 4.0 : 2.0 + (db + 8.0) / 6.0; }

double decibels(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -INFINITY; }

}  // namespace velunor::metercli
