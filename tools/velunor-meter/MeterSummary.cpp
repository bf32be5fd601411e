/*
 * Gathers, tick by tick, the highest level, held and RMS values and the times of lit overs for
 * channels A and B of one meter, then prints them with the effect's settings as a plain-text
 * summary. add is called once per tick with that tick's MeterReading. print reads the settings
 * lines from the effect and from the engine of the OfflineMeter, and uses the effect's meter type
 * to choose how each channel is worded.
 */
#include "tools/velunor-meter/MeterSummary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effect/ParameterTable.h"
#include "meters/MeterSettings.h"

namespace velunor::metercli {
namespace {

constexpr std::size_t kOverTimesShown = 10;

// Ratios of zero or below all map to -inf, so a negative ratio never reaches log10.
double dB(double ratio) { return ratio > 0.0 ? 20.0 * std::log10(ratio) : -INFINITY; }

// Words for the settings the engines give no text of their own, as the back panels label them.
void describeSetting(const MeterSetting& setting, float value, char* text, std::size_t size) {
    // Working values round to the nearest position, and LedRef scales by 3 to pick one of four
    // labels. A value of 0.67 gives 2.51, then 2, then "-1 dBFS"; the clamp keeps any value inside
    // the table.
    const int position = static_cast<int>(settingWorkingValue(setting, value) * (setting.kind == SettingKind::LedRef ? 3.0 : 1.0) + 0.5);
    const bool precise = std::strstr(setting.registryName, "precise") != nullptr;
    static constexpr const char* kLedRefs[] = {"8 dB over the reference", "-3 dBFS", "-1 dBFS", "0 dBFS"};
    switch (setting.kind) {
        case SettingKind::MidAtten: std::snprintf(text, size, "M%d", 3 * position); break;
        case SettingKind::Overs: std::snprintf(text, size, "%d overs", position); break;
        case SettingKind::LedRef: std::snprintf(text, size, "%s", kLedRefs[std::clamp(position, 0, 3)]); break;
        case SettingKind::RmsLedRef: std::snprintf(text, size, "%d dB", position - 6); break;
        case SettingKind::VuType: std::snprintf(text, size, "type %s", position ? "B" : "A"); break;
        case SettingKind::Switch:
            std::snprintf(text, size, "%s",
                          precise ? (position ? "PRECISE (true peaks, overs; VU and RMS needles unchanged)" : "CPU SAFE (sample peaks)")
                                  : (position ? "dBFS" : "dBref"));
            break;
        default: std::snprintf(text, size, "%g", settingWorkingValue(setting, value)); break;
    }
}

}  // namespace

// Below -8 dB a mark spans 6 dB and from -8 dB upward it spans 4 dB, with mark 4 at the reference:
// -14 dB is mark 1, -8 dB mark 2, 0 dB mark 4 and +12 dB mark 7.
double ppmMark(double db) { return db >= -8.0 ? 4.0 + db / 4.0 : 2.0 + (db + 8.0) / 6.0; }

void MeterSummary::add(double time, const MeterReading& r) {
    ++rows_;
    auto take = [time](Channel& c, double level, double held, double rms, double over) {
        c.highest = std::max(c.highest, level);
        c.highestHeld = std::max(c.highestHeld, held);
        c.highestRms = std::max(c.highestRms, rms);
        // Only a lit indication (1.0) is recorded, once for each tick it is seen lit; 0 and -1 add
        // nothing.
        if (over == 1.0) c.overTimes.push_back(time);
    };
    take(a_, r.a, r.heldA, r.rmsA, r.overA);
    take(b_, r.b, r.heldB, r.rmsB, r.overB);
}

void MeterSummary::print(std::FILE* out, OfflineMeter& meter) const {
    Templete& effect = meter.effect();
    char text[kHostTextCapacity];
    effect.getParameterDisplay(kMeter, text);
    std::fprintf(out, "meter: %s\nsettings:\n", text);
    for (VstInt32 index : {kProcess, kTrim, kCalibrationMode, kMidSide, kHold, kLagTime}) {
        effect.getParameterDisplay(index, text);
        std::fprintf(out, "  %-20s %-9.6g %s\n", kParameterTable[static_cast<std::size_t>(index)].name,
                     static_cast<double>(effect.getParameter(index)), text);
    }
    const MeterEngine& engine = meter.engine();
    for (const MeterSetting& setting : meterSettingsOf(engine.meterType())) {
        const float v = engine.getParameter(setting.index);
        engine.getParameterDisplay(setting.index, text, sizeof text);
        // When the engine gives an empty text, describeSetting's own words are used instead.
        if (!text[0]) describeSetting(setting, v, text, sizeof text);
        std::fprintf(out, "  %-20s %-9.6g %s\n", setting.registryName, static_cast<double>(v), text);
    }
    std::fprintf(out, "blocks: %ld\nhighest reading:\n", rows_);
    printChannel(out, "A", a_, effect.meterType());
    printChannel(out, "B", b_, effect.meterType());
}

void MeterSummary::printChannel(std::FILE* out, const char* name, const Channel& c, int meterType) const {
    // With no ticks there is no reading to report for the channel.
    if (rows_ == 0) {
        std::fprintf(out, "  %s: no audio\n", name);
        return;
    }
    if (meterType == 0) {
        std::fprintf(out, "  %s: %.4f (%+.2f VU), held %.4f", name, c.highest, dB(c.highest), c.highestHeld);
    } else {
        const double db = dB(c.highest);
        std::fprintf(out, "  %s: %.4f (%+.2f dB re reference", name, c.highest, db);
        // Meter type 0 is worded in VU. Type 2 adds the PPM mark of the highest level and names
        // marks outside 1..7 as below or above the scale; type 1 adds the highest RMS needle.
        if (meterType == 2) {
            const double mark = ppmMark(db);
            if (mark < 1.0) std::fprintf(out, ", below PPM mark 1");
            else if (mark > 7.0) std::fprintf(out, ", above PPM mark 7");
            else std::fprintf(out, ", PPM mark %.2f", mark);
        }
        std::fprintf(out, "), held %.4f", c.highestHeld);
        if (meterType == 1) std::fprintf(out, ", RMS %.4f (%+.2f dB)", c.highestRms, dB(c.highestRms));
    }
    std::fprintf(out, "; overs: %zu", c.overTimes.size());
    // At most kOverTimesShown times are listed, while the count before them covers all the overs.
    for (std::size_t i = 0; i < c.overTimes.size() && i < kOverTimesShown; ++i)
        std::fprintf(out, "%s%.3f s", i == 0 ? " at " : ", ", c.overTimes[i]);
    if (c.overTimes.size() > kOverTimesShown) std::fprintf(out, ", ...");
    std::fprintf(out, "\n");
}

}  // namespace velunor::metercli
