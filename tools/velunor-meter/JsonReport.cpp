/*
 * Builds the JSON report for a run with nlohmann ordered_json. jsonReport writes the tool,
 * versions, tick and the limits that are set, then calls fileReport for each result; fileReport
 * adds format, settings, meterReport for each meter, whose per-channel highest readings come from
 * reading, and loudnessReport. Linear values are written as they are; figures in dB, LUFS, LU and
 * marks pass through hundredths.
 */
#include "tools/velunor-meter/JsonReport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tools/velunor-meter/LoudnessMeter.h"

namespace velunor::metercli {
namespace {

// Members keep the order they were written in, so that a reader's eye finds the same layout in
// every report.
using Json = nlohmann::ordered_json;

// Rounds to two decimals: -3.456 becomes round(-345.6) / 100 = -3.46; an infinite value stays
// infinite.
double hundredths(double x) { return std::round(x * 100.0) / 100.0; }

// A setting is a float: written with the digits that name that float ("0.22", not the digits of
// the double it widens to).
double asWritten(float v) {
    char digits[32];
    // One byte is kept free for the terminator that strtod needs; to_chars gives the shortest text
    // that reads back as the same float.
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, v).ptr;
    *end = '\0';
    // Reading that text as a double gives the double nearest the decimal, so 0.22f is written as
    // 0.22.
    return std::strtod(digits, nullptr);
}

const char* statusName(FileResult::Status s) {
    switch (s) {
        case FileResult::Status::Passed: return "passed";
        case FileResult::Status::LimitBroken: return "limit broken";
        case FileResult::Status::Unreadable: return "unreadable";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// {"value": linear, then the meter's own units, "time_s"}; null when nothing was read.
Json reading(MeterType meter, const Highest& h) {
    // A Highest that never took a value still holds -inf, and the channel's field becomes null.
    if (!h.seen()) return nullptr;
    Json j;
    j["value"] = h.value;
    const double db = decibels(h.value);
    // The VU meter's figure goes under "vu", every other meter's under "db"; only the PPM adds its
    // mark.
    j[meter == MeterType::VU ? "vu" : "db"] = hundredths(db);
    if (meter == MeterType::PPM) j["mark"] = hundredths(ppmMark(db));
    j["time_s"] = h.timeSeconds;
    return j;
}

Json meterReport(const FileResult& r, const MeterStatistics& m) {
    Json channels = Json::array();
    for (int c = 0; c < 2; ++c) {
        const ChannelStatistics& s = m.channels[c];
        Json ch;
        ch["channel"] = channelName(r, c);
        ch["highest"] = reading(m.meter, s.level);
        // Only the RMS meter has a separate RMS needle, so only it gets highest_rms.
        if (m.meter == MeterType::RMS) ch["highest_rms"] = reading(m.meter, s.rms);
        ch["highest_held"] = reading(m.meter, s.held);
        ch["overs"] = s.overTimes.size();
        ch["over_times_s"] = s.overTimes;
        channels.push_back(std::move(ch));
    }
    return Json{{"channels", std::move(channels)}};
}

Json loudnessReport(const LoudnessResult& l) {
    Json j;
    j["integrated_lufs"] = hundredths(l.integratedLufs);
    j["range_lu"] = hundredths(l.rangeLu);
    j["true_peak_dbtp"] = hundredths(decibels(l.maxTruePeak()));
    j["channels"] = Json::array();
    for (std::size_t c = 0; c < l.channels.size(); ++c) {
        const ChannelLoudness& ch = l.channels[c];
        Json one;
        // Channels are numbered from 1 here, while meter channels are named.
        one["channel"] = c + 1;
        one["speaker"] = ch.speaker;
        one["counted"] = ch.counted;
        one["true_peak_dbtp"] = hundredths(decibels(ch.truePeak));
        // A channel whose true peak is not above zero gets no time.
        one["true_peak_time_s"] = ch.truePeak > 0.0 ? Json(ch.truePeakTime) : Json(nullptr);
        one["sample_peak_dbfs"] = hundredths(decibels(ch.samplePeak));
        j["channels"].push_back(std::move(one));
    }
    return j;
}

Json fileReport(const FileResult& r) {
    Json j;
    j["file"] = r.path;
    j["status"] = statusName(r.status);
    // An unreadable file reports only its path, status and error.
    if (r.status == FileResult::Status::Unreadable) {
        j["error"] = r.error;
        return j;
    }
    j["format"] = r.format;
    j["sample_rate"] = r.sampleRate;
    j["channels"] = r.channels;
    j["frames"] = r.frames;
    j["duration_s"] = r.durationSeconds();
    j["non_finite_samples"] = r.nonFiniteSamples;
    Json& settings = j["settings"] = Json::object();
    // Each setting is keyed by its name; a later setting with the same name replaces the earlier
    // one.
    for (const SettingUsed& s : r.settings) settings[s.name] = {{"value", asWritten(s.value)}, {"text", s.text}};
    Json& meters = j["meters"] = Json::object();
    for (const MeterStatistics& m : r.meters) meters[meterName(m.meter)] = meterReport(r, m);
    j["loudness"] = loudnessReport(r.loudness);
    Json& broken = j["broken_limits"] = Json::array();
    for (const BrokenLimit& b : r.broken)
        broken.push_back({{"limit", b.limit}, {"allowed", b.allowed}, {"value", hundredths(b.value)}, {"message", b.text}});
    return j;
}

}  // namespace

// Both channels are named from the file's LR/MS state, so every meter of one file shares the same
// names.
const char* channelName(const FileResult& r, int channel) {
    if (r.midSide) return channel == 0 ? "mid" : "side";
    return channel == 0 ? "left" : "right";
}

std::string jsonReport(const MeterOptions& o, const std::vector<FileResult>& results) {
    Json j;
    j["tool"] = "velunor-meter";
    j["version"] = VELUNOR_VERSION;
    j["loudness_library"] = "libebur128 " + LoudnessMeter::libraryVersion();
    j["tick_ms"] = o.tickMs;
    Json& limits = j["limits"] = Json::object();
    // Only the limits that were given appear; the tolerance is written only with a loudness
    // target.
    if (o.limits.maxPpmMark) limits["max_ppm"] = *o.limits.maxPpmMark;
    if (o.limits.maxTruePeakDbtp) limits["max_true_peak_dbtp"] = *o.limits.maxTruePeakDbtp;
    if (o.limits.loudnessTargetLufs) {
        limits["loudness_lufs"] = *o.limits.loudnessTargetLufs;
        limits["tolerance_lu"] = o.limits.loudnessToleranceLu;
    }
    if (o.limits.noOvers) limits["no_overs"] = true;
    Json& files = j["files"] = Json::array();
    for (const FileResult& r : results) files.push_back(fileReport(r));
    // File names are bytes: any that are not UTF-8 become U+FFFD rather than invalid JSON.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace velunor::metercli
