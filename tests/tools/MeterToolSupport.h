#pragma once
// velunor-meter run as a script runs it, and the audio files it is given, made in the test.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ShellCommand.h"

namespace velunor::testing {

struct MeterRun {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

inline std::string tmp(const std::string& name) { return std::string(std::getenv("VELUNOR_TEST_TMP")) + "/" + name; }
inline std::string q(const std::string& path) { return "'" + path + "'"; }

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `tool` with `arguments` through the shell, standard error kept apart.
inline MeterRun runTool(const std::string& tool, const std::string& arguments) {
    const std::string errPath = tmp("stderr.txt");
    const ShellResult run = runShellCommand("'" + std::string(std::getenv("VELUNOR_BIN_DIR")) + "/" + tool + "' " +
                                            arguments + " 2>'" + errPath + "'");
    return {run.status, run.output, readText(errPath)};
}

inline MeterRun meter(const std::string& arguments) { return runTool("velunor-meter", arguments); }

// An audio file of `frames` frames (32-bit float WAV unless `format` says otherwise);
// sample(frame, channel).
inline std::string writeAudio(const std::string& name, int rate, int channels, long frames,
                              const std::function<double(long, int)>& sample,
                              int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    const std::string path = tmp(name);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!f) return path;
    std::vector<float> data(static_cast<std::size_t>(frames * channels));
    for (long n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(n * channels + c)] = static_cast<float>(sample(n, c));
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
}

// A sine of peak level `dbfs` at `hz`, starting at `phaseDegrees`.
inline std::function<double(long, int)> sine(double dbfs, double hz, int rate, double phaseDegrees = 0.0) {
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    return [=](long n, int) {
        return amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate +
                                    phaseDegrees * std::numbers::pi / 180.0);
    };
}

// The 1 kHz tone at -12 dBFS peak, the PPM's reference level.
inline float referenceTone(long n, int rate = 44100) { return static_cast<float>(sine(-12.0, 1000.0, rate)(n, 0)); }

using Table = std::vector<std::vector<std::string>>;

inline Table parseCsv(const std::string& text) {
    Table rows;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

inline double column(const Table& t, std::size_t row, std::size_t col) { return std::stod(t.at(row).at(col)); }

inline double highest(const Table& t, std::size_t col) {
    double m = -1e300;
    for (std::size_t r = 1; r < t.size(); ++r) m = std::max(m, column(t, r, col));
    return m;
}

}  // namespace velunor::testing
