#pragma once
// What one check of one file found: the file, the settings the meters ran with, each meter's
// highest readings and overs, the loudness, and the limits it broke. The report writers and the
// limits read it; FileCheck fills it.

#include <cmath>
#include <string>
#include <vector>

#include "meters/MeterSettings.h"
#include "tools/velunor-meter/LoudnessMeter.h"
#include "tools/velunor-meter/MeteringPass.h"

namespace velunor::metercli {

// The highest value a reading took, and the time of the tick in which it first did.
struct Highest {
    double value = -INFINITY;
    double timeSeconds = 0.0;
    void take(double v, double t) {
        if (v > value) value = v, timeSeconds = t;
    }
    bool seen() const { return value > -INFINITY; }
};

struct ChannelStatistics {
    Highest level;  // the VU needle, the PPM or RMS peak
    Highest held;
    Highest rms;  // the RMS meter's RMS needle
    std::vector<double> overTimes;  // ticks in which the over LED lit
};

struct MeterStatistics {
    MeterType meter = MeterType::VU;
    ChannelStatistics channels[2];
    void add(double timeSeconds, const MeterReading& r);
    std::size_t overs() const { return channels[0].overTimes.size() + channels[1].overTimes.size(); }
};

// One parameter or meter setting as the meters used it.
struct SettingUsed {
    std::string name;
    float value;       // normalised
    std::string text;  // as the plug-in displays it
};

struct BrokenLimit {
    std::string limit;  // the option: "--max-ppm", ...
    std::string text;   // "PPM mark 6.12 above 6" for the message
    double allowed;
    double value;  // NaN when there is none (silence has no loudness)
};

struct FileResult {
    enum class Status { Passed, LimitBroken, Unreadable };
    std::string path;
    Status status = Status::Passed;
    std::string error;  // Unreadable: why

    std::string format;
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;
    long long nonFiniteSamples = 0;  // measured as silence (and an over by the meters)
    bool midSide = false;            // channel A is the mid signal, B the side
    std::vector<SettingUsed> settings;
    std::vector<MeterStatistics> meters;
    LoudnessResult loudness;
    std::vector<BrokenLimit> broken;

    double durationSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    const MeterStatistics* meter(MeterType m) const;
};

// Mark 4 at the reference, 4 dB per mark from 2 to 7, 6 dB between 1 and 2.
double ppmMark(double dbRelativeToReference);
// 20 log10 of a linear reading; -inf at 0 and below.
double decibels(double linear);

}  // namespace velunor::metercli
