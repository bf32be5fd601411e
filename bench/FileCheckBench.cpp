// velunor-meter's one pass over an hour of 48 kHz stereo, as the tool runs it: the file read with
// libsndfile, the three meters through the effect, libebur128's loudness, range and true peak. Its
// pieces beside it, each over the same hour: reading alone, the meters alone, the loudness alone
// (the last two fed from memory, five minutes at a time). Each case reports its speed as a ratio
// to real time (x_realtime: seconds of audio per second).

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchSignal.h"
#include "meters/CalibrationStores.h"
#include "platform/linux/ProcessSettingsStore.h"
#include "tools/velunor-meter/FileCheck.h"
#include "tools/velunor-meter/LoudnessMeter.h"
#include "tools/velunor-meter/MeteringPass.h"
#include "tools/velunor-meter/SoundFileReader.h"

namespace {

using namespace velunor::metercli;
using velunor::MeterType;

constexpr int kRate = 48000;
constexpr long kSeconds = 3600;
constexpr long kChunkSeconds = 300;
constexpr long kTickFrames = 480;  // the tool's 10 ms tick

// Programme-like stereo: two tones whose level swings between -30 and -6 dBFS every few seconds,
// over noise 40 dB down, different on each side.
std::vector<float> programme(long firstFrame, long frames) {
    const std::vector<float> noise = velunor::bench::benchNoise(static_cast<std::size_t>(2 * frames),
                                                                static_cast<std::uint32_t>(firstFrame) | 1u);
    std::vector<float> x(static_cast<std::size_t>(2 * frames));
    for (long n = 0; n < frames; ++n) {
        const double t = static_cast<double>(firstFrame + n) / kRate;
        const double level = std::pow(10.0, (-18.0 + 12.0 * std::sin(2.0 * std::numbers::pi * t / 7.3)) / 20.0);
        for (int c = 0; c < 2; ++c) {
            const auto i = static_cast<std::size_t>(2 * n + c);
            x[i] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * (c ? 1499.0 : 997.0) * t) + 0.02 * noise[i]);
        }
    }
    return x;
}

// The hour as a 24-bit WAV, written once per run into the temporary folder and removed at exit.
struct HourFile {
    std::string path = (std::filesystem::temp_directory_path() / "velunor-file-check-bench.wav").string();
    HourFile() {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!f) std::abort();
        for (long s = 0; s < kSeconds; s += kChunkSeconds) {
            const std::vector<float> x = programme(s * kRate, kChunkSeconds * kRate);
            sf_writef_float(f, x.data(), kChunkSeconds * kRate);
        }
        sf_close(f);
    }
    ~HourFile() { std::filesystem::remove(path); }
};

const HourFile& hourFile() {
    static const HourFile file;
    return file;
}

// The settings of the plug-in's default calibration: scripts/bench.sh gives the benchmark an
// empty settings folder (XDG_CONFIG_HOME).
void useSettingsStore() {
    static const bool once = (velunor::installProcessSettingsStore(), true);
    (void)once;
}

void reportRealTime(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void wholeCheck(benchmark::State& state) {
    useSettingsStore();
    const std::string& path = hourFile().path;
    MeterOptions options;
    options.meters = {MeterType::VU, MeterType::PPM, MeterType::RMS};
    FileCheck check(options);
    for (auto _ : state) {
        const FileResult r = check.run(path);
        if (r.status == FileResult::Status::Unreadable) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.loudness.integratedLufs);
    }
    reportRealTime(state);
    state.SetLabel("read, three meters, loudness and true peak");
}

void readingOnly(benchmark::State& state) {
    std::vector<float> block(2 * kTickFrames);
    for (auto _ : state) {
        std::string error;
        auto file = SoundFileReader::open(hourFile().path, error);
        long got = 0;
        while (file && file->read(block.data(), kTickFrames, got, error) && got > 0) benchmark::DoNotOptimize(block.data());
    }
    reportRealTime(state);
    state.SetLabel("libsndfile, 24-bit WAV to float");
}

// The hour fed from memory in 10 ms blocks, five minutes of samples at a time (made outside the
// timed region).
template <typename Measure>
void fromMemory(benchmark::State& state, Measure measure) {
    const std::vector<float> chunk = programme(0, kChunkSeconds * kRate);
    for (auto _ : state) {
        for (long s = 0; s < kSeconds; s += kChunkSeconds)
            for (long n = 0; n < kChunkSeconds * kRate; n += kTickFrames) measure(chunk.data() + 2 * n);
    }
    reportRealTime(state);
}

void metersOnly(benchmark::State& state) {
    useSettingsStore();
    velunor::reloadCalibrationStores();
    const MeterType meters[] = {MeterType::VU, MeterType::PPM, MeterType::RMS};
    MeteringPass pass(static_cast<float>(kRate), meters, {});
    std::vector<float> left(kTickFrames), right(kTickFrames);
    std::vector<MeterReading> readings(3);
    fromMemory(state, [&](const float* interleaved) {
        for (long i = 0; i < kTickFrames; ++i) {
            left[static_cast<std::size_t>(i)] = interleaved[2 * i];
            right[static_cast<std::size_t>(i)] = interleaved[2 * i + 1];
        }
        pass.process(left.data(), right.data(), kTickFrames, readings);
    });
    state.SetLabel("the three meters through the effect, read every 10 ms");
}

void loudnessOnly(benchmark::State& state) {
    std::string error;
    auto meter = LoudnessMeter::create(2, kRate, {}, error);
    fromMemory(state, [&](const float* interleaved) { meter->add(interleaved, kTickFrames, 0.0); });
    benchmark::DoNotOptimize(meter->result().integratedLufs);
    state.SetLabel("libebur128: integrated, range, true peak");
}

}  // namespace

BENCHMARK(wholeCheck)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(readingOnly)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(metersOnly)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(loudnessOnly)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
