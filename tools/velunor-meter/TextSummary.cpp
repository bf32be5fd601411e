/*
 * Writes the plain-text report for one FileResult. printSummary prints the file's format line, the
 * settings table, each meter block and the loudness line, and it hands each of a meter's two
 * channels to printChannel. printChannel picks the scale label from the meter type: VU figures for
 * VU, dB for the other meters, a PPM mark for PPM and an extra RMS figure for RMS. Both functions
 * only format data that was already measured, so they can be called in any order.
 */
#include "tools/velunor-meter/TextSummary.h"

#include "effect/ParameterTable.h"
#include "tools/velunor-meter/JsonReport.h"

namespace velunor::metercli {
namespace {

// The most over times printed for one channel. For example, 12 overs prints the count 12, the
// first 10 times and then ", ...".
constexpr std::size_t kOverTimesShown = 10;

void printChannel(std::FILE* out, const char* name, const ChannelStatistics& c, MeterType meter) {
    // A channel whose level was never set prints only "no audio", so the held, RMS and over
    // figures are never shown for it.
    if (!c.level.seen()) {
        std::fprintf(out, "  %s: no audio\n", name);
        return;
    }
    const double db = decibels(c.level.value);
    if (meter == MeterType::VU) {
        std::fprintf(out, "  %s: %.4f (%+.2f VU) at %.3f s, held %.4f", name, c.level.value, db, c.level.timeSeconds,
                     c.held.value);
    } else {
        std::fprintf(out, "  %s: %.4f (%+.2f dB re reference", name, c.level.value, db);
        if (meter == MeterType::PPM) {
            // Marks outside 1 to 7 are named as below or above the scale instead of printed as a
            // number.
            const double mark = ppmMark(db);
            if (mark < 1.0) std::fprintf(out, ", below PPM mark 1");
            else if (mark > 7.0) std::fprintf(out, ", above PPM mark 7");
            else std::fprintf(out, ", PPM mark %.2f", mark);
        }
        std::fprintf(out, ") at %.3f s, held %.4f", c.level.timeSeconds, c.held.value);
        if (meter == MeterType::RMS)
            std::fprintf(out, ", RMS %.4f (%+.2f dB)", c.rms.value, decibels(c.rms.value));
    }
    std::fprintf(out, "; overs: %zu", c.overTimes.size());
    for (std::size_t i = 0; i < c.overTimes.size() && i < kOverTimesShown; ++i)
        std::fprintf(out, "%s%.3f s", i == 0 ? " at " : ", ", c.overTimes[i]);
    if (c.overTimes.size() > kOverTimesShown) std::fprintf(out, ", ...");
    std::fprintf(out, "\n");
}

}  // namespace

void printSummary(std::FILE* out, const FileResult& r) {
    std::fprintf(out, "%s: %s, %d Hz, %d channel%s, %.3f s\n", r.path.c_str(), r.format.c_str(), r.sampleRate,
                 r.channels, r.channels == 1 ? "" : "s", r.durationSeconds());
    if (r.nonFiniteSamples > 0)
        std::fprintf(out, "samples that are not numbers, measured as silence: %lld\n", r.nonFiniteSamples);
    std::fprintf(out, "settings:\n");
    for (const SettingUsed& s : r.settings)
        std::fprintf(out, "  %-20s %-9.6g %s\n", s.name.c_str(), static_cast<double>(s.value), s.text.c_str());
    for (const MeterStatistics& m : r.meters) {
        // The MeterType value indexes the Meter parameter's choice names, so the enum's order must
        // match those choices.
        std::fprintf(out, "meter: %s\n", kParameterTable[kMeter].choices[static_cast<std::size_t>(m.meter)]);
        // Exactly two channels are printed for every meter, whatever the file's channel count.
        for (int c = 0; c < 2; ++c) printChannel(out, channelName(r, c), m.channels[c], m.meter);
    }
    const LoudnessResult& l = r.loudness;
    // The channel index printed is one-based (top + 1), and the speaker name is left empty when
    // the loudness result has no channels.
    const std::size_t top = l.maxTruePeakChannel();
    std::fprintf(out, "loudness: %.1f LUFS integrated, range %.1f LU, true peak %.1f dBTP (channel %zu, %s)\n",
                 l.integratedLufs, l.rangeLu, decibels(l.maxTruePeak()), top + 1,
                 l.channels.empty() ? "" : l.channels[top].speaker.c_str());
}

}  // namespace velunor::metercli
