#pragma once
// The command line of velunor-meter (usage text in kUsage). Names in --set are the effect's
// parameter names ("Trim", "LR/MS", "GSIcal", ...) and the meter settings' registry names
// ("Avureference", "Appmreturn", ...); values are normalised and applied in order.

#include <optional>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "meters/MeterSettings.h"

namespace velunor::metercli {

extern const char* const kUsage;

struct Setting {
    std::string name;
    VstInt32 index;
    float value;
};

// The limits a file must keep; an unset one is not checked.
struct Limits {
    std::optional<double> maxPpmMark;
    std::optional<double> maxTruePeakDbtp;
    std::optional<double> loudnessTargetLufs;
    double loudnessToleranceLu = 0.5;  // EBU R 128's permitted deviation for programmes
    bool noOvers = false;
};

struct MeterOptions {
    std::vector<MeterType> meters;  // in the order VU, PPM, RMS; all three unless --meter narrows
    std::vector<Setting> settings;  // in command-line order
    double tickMs = 10.0;
    std::string csvPath;   // empty: no CSV; "-": standard output
    std::string jsonPath;  // empty: no JSON; "-": standard output
    bool quiet = false;    // no summary
    Limits limits;
    std::vector<std::string> files;
};

// The parameter index of a name as the effect spells it; -1 for an unknown name.
VstInt32 parameterIndexOf(const std::string& name);

// False with a message naming the bad option, name or value.
bool parseMeterOptions(const std::vector<std::string>& args, MeterOptions& options, std::string& error);

// Frames per block: max(1, floor(rate x tick / 1000 + 0.5)).
long blockFrames(double sampleRate, double tickMs);

// "vu", "ppm", "rms": the names --meter takes and the report uses.
const char* meterName(MeterType meter);

// Where the CSV of `meter` goes: the path itself when one meter runs, otherwise the path with the
// meter's name before its extension ("ticks.csv" -> "ticks-ppm.csv").
std::string csvPathFor(const MeterOptions& options, MeterType meter);

}  // namespace velunor::metercli
