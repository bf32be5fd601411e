#include "tools/velunor-meter/FileCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "meters/CalibrationStores.h"
#include "tools/velunor-meter/LoudnessMeter.h"
#include "tools/velunor-meter/MeteringPass.h"
#include "tools/velunor-meter/SettingsUsed.h"
#include "tools/velunor-meter/SoundFileReader.h"

namespace velunor::metercli {
namespace {

FileResult unreadable(FileResult r, const std::string& why) {
    r.status = FileResult::Status::Unreadable;
    r.error = why;
    return r;
}

}  // namespace

FileResult FileCheck::run(const std::string& path, CsvTicks* csv, const std::function<void(double)>& progress) {
    FileResult result;
    result.path = path;
    std::string error;
    auto file = SoundFileReader::open(path, error);
    if (!file) return unreadable(result, "cannot read '" + path + "': " + error);
    result.format = file->formatName();
    result.sampleRate = file->sampleRate();
    result.channels = file->channels();
    const double rate = result.sampleRate;
    // Outside these rates the plug-in would run its meters at 44.1 kHz whatever the audio is.
    if (!usableStreamRate(rate))
        return unreadable(result, "'" + path + "' is at " + std::to_string(result.sampleRate) + " Hz: the meters measure " +
                                      std::to_string(static_cast<int>(kLowestStreamRate)) + " to " +
                                      std::to_string(static_cast<int>(kHighestStreamRate)) + " Hz");
    auto loudness = LoudnessMeter::create(result.channels, result.sampleRate, file->channelMap(), error);
    if (!loudness) return unreadable(result, "'" + path + "': " + error);

    // Every file meets the plug-in as a fresh process does: the calibration stores read again from
    // the settings store (which main installs), so that one file's --set, filed into a shared
    // store, never reaches the next file.
    reloadCalibrationStores();
    MeteringPass pass(static_cast<float>(rate), options_.meters, options_.settings);
    result.settings = settingsUsed(pass);
    result.midSide = pass.effect().engine(MeterType::VU)->midSide() != 0;  // "LR/MS" reaches every engine alike
    for (MeterType m : options_.meters) result.meters.push_back(MeterStatistics{m, {}});

    const long block = blockFrames(rate, options_.tickMs);
    // A tick longer than the file is one block: no buffer larger than the file.
    const long bufferFrames = static_cast<long>(std::min<long long>(block, std::max<long long>(file->frames(), 1)));
    const auto channels = static_cast<std::size_t>(result.channels);
    std::vector<float> interleaved(static_cast<std::size_t>(bufferFrames) * channels);
    std::vector<float> left(static_cast<std::size_t>(bufferFrames)), right(left.size());
    std::vector<MeterReading> readings(options_.meters.size());
    for (;;) {
        long got = 0;
        if (!file->read(interleaved.data(), bufferFrames, got, error))
            return unreadable(result, "cannot read '" + path + "': " + error);
        if (got <= 0) break;
        const auto n = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] = interleaved[i * channels];
            right[i] = interleaved[i * channels + (channels > 1 ? 1 : 0)];
        }
        result.frames += got;
        const double time = static_cast<double>(result.frames) / rate;
        pass.process(left.data(), right.data(), got, readings);
        for (std::size_t m = 0; m < readings.size(); ++m) {
            result.meters[m].add(time, readings[m]);
            if (csv) csv->write(m, time, readings[m]);
        }
        // The meters take a sample that is not a number as silence (and light the over LED);
        // the loudness meter takes it as silence too, rather than losing the whole figure.
        for (std::size_t i = 0; i < n * channels; ++i)
            if (!std::isfinite(interleaved[i])) interleaved[i] = 0.0f, ++result.nonFiniteSamples;
        if (!loudness->add(interleaved.data(), got, time)) return unreadable(result, "the loudness meter ran out of memory");
        if (progress && file->frames() > 0) progress(static_cast<double>(result.frames) / static_cast<double>(file->frames()));
    }
    if (result.frames == 0) return unreadable(result, "'" + path + "' holds no audio");
    result.loudness = loudness->result();
    return result;
}

}  // namespace velunor::metercli
