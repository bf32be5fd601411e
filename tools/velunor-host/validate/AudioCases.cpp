// Audio in every configuration a session may give: each meter in each calibration mode, with
// "Process" off, on, and on with the filters, at rates from 22.05 to 384 kHz and in blocks from one
// frame to 4096, in place and out of place, suspended and resumed between them.

#include <cmath>
#include <cstring>
#include <vector>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

// Parameter indices in the plug-in under test.
constexpr VstInt32 kProcess = 0, kCalibrationMode = 2, kMeter = 3, kFiltersIn = 8;
const char* const kMeterNames[] = {"VU", "RMS", "PPM"};
const char* const kModeNames[] = {"Global", "Session", "Instance"};
// From a single frame up to 4096, including odd sizes.
const VstInt32 kBlockSizes[] = {1, 7, 32, 511, 4096};

enum class Processing { Off, On, OnWithFilters };

// Strictness 1 to 3 tries two rates, 4 to 7 five, and 8 to 10 nine.
std::vector<double> ratesFor(int strictness) {
    if (strictness >= 8) return {22050, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000};
    if (strictness >= 4) return {22050, 44100, 96000, 192000, 384000};
    return {44100, 96000};
}

// Answers what was wrong with the block, or an empty text.
std::string checkBlock(Processing processing, const float* inL, const float* inR, const Stream& stream,
                       VstInt32 frames) {
    // Returns the first fault found, left channel before right, for the block just run.
    for (int c = 0; c < 2; ++c) {
        const float* in = c ? inR : inL;
        const float* out = stream.out(c);
        for (VstInt32 i = 0; i < frames; ++i) {
            const char* channel = c ? "right" : "left";
            // memcmp compares the bits, so a NaN or a -0 that differs from its input fails where
            // == would not.
            if (processing == Processing::Off && std::memcmp(&in[i], &out[i], sizeof(float)) != 0)
                return format("%s sample %d %.9g where the input has %.9g", channel, i, static_cast<double>(out[i]),
                              static_cast<double>(in[i]));
            // Finiteness is required in every processing mode, Off included.
            if (!std::isfinite(out[i])) return format("%s sample %d %g", channel, i, static_cast<double>(out[i]));
        }
    }
    return {};
}

// Makes one fresh instance for each meter and calibration mode pair and reuses it through every
// rate, block size and buffer layout. Each run is checked block by block, then by its meter
// readings.
void everyConfiguration(const Options& options, Report& report, Processing processing) {
    const std::vector<double> rates = ratesFor(options.strictness);
    auto library = loadPlugin(options);
    int runs = 0;
    for (int meter = 0; meter < 3; ++meter) {
        for (int mode = 0; mode < 3; ++mode) {
            auto plugin = newInstance(*library);
            // Each three-way choice is selected by 0, 0.5 or 1.
            plugin->setParameter(kCalibrationMode, 0.5f * static_cast<float>(mode));
            plugin->setParameter(kMeter, 0.5f * static_cast<float>(meter));
            plugin->setParameter(kProcess, processing == Processing::Off ? 0.0f : 1.0f);
            plugin->setParameter(kFiltersIn, processing == Processing::OnWithFilters ? 1.0f : 0.0f);
            for (double rate : rates) {
                for (VstInt32 block : kBlockSizes) {
                    for (bool inPlace : {false, true}) {
                        ++runs;
                        const std::string where = format("%s, %s, %.0f Hz, blocks of %d, %s: ", kMeterNames[meter],
                                                         kModeNames[mode], rate, block,
                                                         inPlace ? "in place" : "out of place");
                        Stream stream(*plugin, rate, block);
                        // At least 2048 frames and four blocks: block 1 runs 2048 blocks, block
                        // 511 runs 5 blocks (2555 frames), and block 4096 runs 4 blocks.
                        const VstInt32 total = std::max<VstInt32>(4 * block, 2048);
                        std::vector<float> l(static_cast<std::size_t>(block)), r(l.size());
                        // `frame` carries over from block to block, so the line-up signal stays
                        // continuous across block edges.
                        std::int64_t frame = 0;
                        std::string wrong;
                        // The loop stops at the first block that fails.
                        for (VstInt32 done = 0; done < total && wrong.empty(); done += block) {
                            for (std::size_t i = 0; i < l.size(); ++i, ++frame) {
                                l[i] = lineUp(0, frame, rate);
                                r[i] = lineUp(1, frame, rate);
                            }
                            stream.run(l.data(), r.data(), block, inPlace);
                            wrong = checkBlock(processing, l.data(), r.data(), stream, block);
                        }
                        if (!wrong.empty()) {
                            report.fail(processing == Processing::Off ? "every output sample bit for bit its input"
                                                                      : "every output sample finite",
                                        where + wrong);
                            // A failed run skips the meter check, so each run reports at most one
                            // fault.
                            continue;
                        }
                        // Every reading must be finite and not negative; only the first bad one is
                        // reported.
                        for (double v : needles(readMeters(*plugin)))
                            if (!std::isfinite(v) || v < 0.0) {
                                report.fail("finite readings", where + format("%g", v));
                                break;
                            }
                    }
                }
            }
        }
    }
    // At strictness 1 this is 3 * 3 * 2 * 5 * 2 = 180 runs.
    report.note(format("%d runs: 3 meters x 3 calibration modes x %zu rates x %zu block sizes, in place and out of place",
                       runs, rates.size(), std::size(kBlockSizes)));
}

}  // namespace

// Three cases, one for each processing setting, each over every configuration.
void addAudioCases(Battery& battery) {
    battery.add("audio, Process off, bit for bit the input",
                [](const Options& o, Report& r) { everyConfiguration(o, r, Processing::Off); });
    battery.add("audio, Process on, finite",
                [](const Options& o, Report& r) { everyConfiguration(o, r, Processing::On); });
    battery.add("audio, Process on with the filters, finite",
                [](const Options& o, Report& r) { everyConfiguration(o, r, Processing::OnWithFilters); });
}

}  // namespace velunor::validate
