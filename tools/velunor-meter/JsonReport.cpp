#include "tools/velunor-meter/JsonReport.h"

#include <cmath>

#include "tools/velunor-meter/JsonWriter.h"
#include "tools/velunor-meter/LoudnessMeter.h"

namespace velunor::metercli {
namespace {

double hundredths(double x) { return std::round(x * 100.0) / 100.0; }

const char* statusName(FileResult::Status s) {
    switch (s) {
        case FileResult::Status::Passed: return "passed";
        case FileResult::Status::LimitBroken: return "limit broken";
        case FileResult::Status::Unreadable: return "unreadable";
    }
    return "";
}

// {"value": linear, then the meter's own units, "time_s"}; null when nothing was read.
void writeReading(JsonWriter& j, const char* name, MeterType meter, const Highest& h) {
    j.key(name);
    if (!h.seen()) {
        j.null();
        return;
    }
    j.beginObject(JsonWriter::Layout::Inline);
    j.key("value");
    j.value(h.value);
    const double db = decibels(h.value);
    j.key(meter == MeterType::VU ? "vu" : "db");
    j.value(hundredths(db));
    if (meter == MeterType::PPM) {
        j.key("mark");
        j.value(hundredths(ppmMark(db)));
    }
    j.key("time_s");
    j.value(h.timeSeconds);
    j.endObject();
}

void writeMeter(JsonWriter& j, const FileResult& r, const MeterStatistics& m) {
    j.key(meterName(m.meter));
    j.beginObject();
    j.key("channels");
    j.beginArray();
    for (int c = 0; c < 2; ++c) {
        const ChannelStatistics& s = m.channels[c];
        j.beginObject();
        j.key("channel");
        j.value(channelName(r, c));
        writeReading(j, "highest", m.meter, s.level);
        if (m.meter == MeterType::RMS) writeReading(j, "highest_rms", m.meter, s.rms);
        writeReading(j, "highest_held", m.meter, s.held);
        j.key("overs");
        j.value(static_cast<long long>(s.overTimes.size()));
        j.key("over_times_s");
        j.numbers(s.overTimes);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

void writeLoudness(JsonWriter& j, const LoudnessResult& l) {
    j.key("loudness");
    j.beginObject();
    j.key("integrated_lufs");
    j.value(hundredths(l.integratedLufs));
    j.key("range_lu");
    j.value(hundredths(l.rangeLu));
    j.key("true_peak_dbtp");
    j.value(hundredths(decibels(l.maxTruePeak())));
    j.key("channels");
    j.beginArray();
    for (std::size_t c = 0; c < l.channels.size(); ++c) {
        const ChannelLoudness& ch = l.channels[c];
        j.beginObject();
        j.key("channel");
        j.value(static_cast<long long>(c + 1));
        j.key("speaker");
        j.value(ch.speaker);
        j.key("counted");
        j.value(ch.counted);
        j.key("true_peak_dbtp");
        j.value(hundredths(decibels(ch.truePeak)));
        j.key("true_peak_time_s");
        if (ch.truePeak > 0.0) j.value(ch.truePeakTime); else j.null();
        j.key("sample_peak_dbfs");
        j.value(hundredths(decibels(ch.samplePeak)));
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

void writeFile(JsonWriter& j, const FileResult& r) {
    j.beginObject();
    j.key("file");
    j.value(r.path);
    j.key("status");
    j.value(statusName(r.status));
    if (r.status == FileResult::Status::Unreadable) {
        j.key("error");
        j.value(r.error);
        j.endObject();
        return;
    }
    j.key("format");
    j.value(r.format);
    j.key("sample_rate");
    j.value(r.sampleRate);
    j.key("channels");
    j.value(r.channels);
    j.key("frames");
    j.value(r.frames);
    j.key("duration_s");
    j.value(r.durationSeconds());
    j.key("non_finite_samples");
    j.value(r.nonFiniteSamples);
    j.key("settings");
    j.beginObject();
    for (const SettingUsed& s : r.settings) {
        j.key(s.name);
        j.beginObject(JsonWriter::Layout::Inline);
        j.key("value");
        j.value(s.value);
        j.key("text");
        j.value(s.text);
        j.endObject();
    }
    j.endObject();
    j.key("meters");
    j.beginObject();
    for (const MeterStatistics& m : r.meters) writeMeter(j, r, m);
    j.endObject();
    writeLoudness(j, r.loudness);
    j.key("broken_limits");
    j.beginArray();
    for (const BrokenLimit& b : r.broken) {
        j.beginObject();
        j.key("limit");
        j.value(b.limit);
        j.key("allowed");
        j.value(b.allowed);
        j.key("value");
        j.value(hundredths(b.value));
        j.key("message");
        j.value(b.text);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

}  // namespace

const char* channelName(const FileResult& r, int channel) {
    if (r.midSide) return channel == 0 ? "mid" : "side";
    return channel == 0 ? "left" : "right";
}

std::string jsonReport(const MeterOptions& o, const std::vector<FileResult>& results) {
    JsonWriter j;
    j.beginObject();
    j.key("tool");
    j.value("velunor-meter");
    j.key("version");
    j.value(VELUNOR_VERSION);
    j.key("loudness_library");
    j.value("libebur128 " + LoudnessMeter::libraryVersion());
    j.key("tick_ms");
    j.value(o.tickMs);
    j.key("limits");
    j.beginObject();
    if (o.limits.maxPpmMark) j.key("max_ppm"), j.value(*o.limits.maxPpmMark);
    if (o.limits.maxTruePeakDbtp) j.key("max_true_peak_dbtp"), j.value(*o.limits.maxTruePeakDbtp);
    if (o.limits.loudnessTargetLufs) {
        j.key("loudness_lufs");
        j.value(*o.limits.loudnessTargetLufs);
        j.key("tolerance_lu");
        j.value(o.limits.loudnessToleranceLu);
    }
    if (o.limits.noOvers) j.key("no_overs"), j.value(true);
    j.endObject();
    j.key("files");
    j.beginArray();
    for (const FileResult& r : results) writeFile(j, r);
    j.endArray();
    j.endObject();
    return j.text();
}

}  // namespace velunor::metercli
