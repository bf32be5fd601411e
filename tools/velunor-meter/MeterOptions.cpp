/*
 * Turns the argument list into MeterOptions in a single pass over options and file names. Checks
 * that need the whole command line run after the pass, such as --tolerance without --loudness or
 * --max-ppm without the PPM. Meter and parameter names are looked up in fixed tables, so --meter
 * and --set fail at once on a name not found there. blockFrames and csvPathFor then derive the
 * block size and the CSV file names from the parsed options.
 */
#include "tools/velunor-meter/MeterOptions.h"

#include <algorithm>
#include <cmath>

#include "effect/ParameterTable.h"
#include "tools/cli/ArgumentReader.h"
#include "tools/cli/StrictNumber.h"

namespace velunor::metercli {

const char* const kUsage =
    "usage: velunor-meter [options] FILE...\n"
    "Runs the plug-in's three meters and a loudness meter over each audio file in one pass.\n"
    "  --meter vu|ppm|rms[,...]  only these meters (may be given again; all three by default)\n"
    "  --set NAME=VALUE          a parameter or meter setting, normalised 0..1, in order\n"
    "  --tick-ms N               read the meters every N ms (10)\n"
    "  --json FILE|-             the report as JSON\n"
    "  --csv FILE|-              one row per tick; one file per meter (FILE-vu.csv, ...) when several run\n"
    "  --max-ppm MARK            limit: the highest PPM reading, in marks 1..7\n"
    "  --max-true-peak DBTP      limit: the highest true peak of any channel\n"
    "  --loudness LUFS           limit: the integrated loudness within --tolerance LU (0.5) of LUFS\n"
    "  --tolerance LU\n"
    "  --no-overs                limit: no over on any meter that runs\n"
    "  -q, --quiet               no summary\n"
    "  --help, --version\n"
    "Each meter measures as its MEASURE setting says (Avuprecise, Appmprecise, Armsprecise): PRECISE\n"
    "takes true peaks for the peak needles, their hold and the overs; the VU and RMS needles read\n"
    "the same in PRECISE and CPU SAFE.\n"
    "Exit status: 0 every file passed, 1 a file could not be read or a report not written,\n"
    "2 the command line was wrong, 3 a file broke a limit (and none failed to read).\n";

namespace {

constexpr MeterType kAllMeters[] = {MeterType::VU, MeterType::PPM, MeterType::RMS};

// Splits a comma list and appends each meter not yet chosen, so a repeat is skipped. An empty
// piece, such as the one after the comma in "vu,", is an unknown name and an error.
bool addMeters(const std::string& list, std::vector<MeterType>& meters, std::string& error) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const auto* known = std::find_if(std::begin(kAllMeters), std::end(kAllMeters),
                                         [&](MeterType m) { return name == meterName(m); });
        if (known == std::end(kAllMeters)) return error = "unknown meter '" + name + "' (vu, ppm or rms)", false;
        if (std::find(meters.begin(), meters.end(), *known) == meters.end()) meters.push_back(*known);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// Splits at the first '=', so the name cannot hold one while the value text may. "Trim=0.5" gives
// the name "Trim", its index and 0.5f.
bool parseSetting(const std::string& text, Setting& s, std::string& error) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return error = "--set needs NAME=VALUE (got '" + text + "')", false;
    s = Setting{text.substr(0, eq), -1, 0.0f};
    s.index = parameterIndexOf(s.name);
    if (s.index < 0) return error = "unknown parameter or setting name '" + s.name + "'", false;
    double number = 0.0;
    if (!cli::parseDouble(text.substr(eq + 1), number))
        return error = "value '" + text.substr(eq + 1) + "' of " + s.name + " is not a number", false;
    s.value = static_cast<float>(number);
    return true;
}

}  // namespace

// The trailing return covers a value outside the three enumerators, which gets an empty name.
const char* meterName(MeterType meter) {
    switch (meter) {
        case MeterType::VU: return "vu";
        case MeterType::PPM: return "ppm";
        case MeterType::RMS: return "rms";
    }
    return "";
}

// Effect parameter names are searched before meter registry names, so a name found in both
// resolves to the effect parameter's index.
VstInt32 parameterIndexOf(const std::string& name) {
    for (std::size_t i = 0; i < kParameterTable.size(); ++i)
        if (name == kParameterTable[i].name) return static_cast<VstInt32>(i);
    for (const MeterSetting& setting : kMeterSettings)
        if (name == setting.registryName) return setting.index;
    return -1;
}

bool parseMeterOptions(const std::vector<std::string>& args, MeterOptions& o, std::string& error) {
    cli::ArgumentReader words(args);
    std::vector<MeterType> chosen;
    bool toleranceGiven = false;
    while (words.next()) {
        const std::string& a = words.current();
        std::string v;
        // The value of a numeric option, or false with the message.
        auto number = [&](double& out, const char* what) {
            if (words.value(v) && cli::parseDouble(v, out)) return true;
            error = a + " needs " + what + " (got '" + v + "')";
            return false;
        };
        double x = 0.0;
        if (a == "--meter") {
            if (!words.value(v)) return error = "--meter needs vu, ppm or rms (got '" + v + "')", false;
            if (!addMeters(v, chosen, error)) return false;
        } else if (a == "--set") {
            Setting s;
            if (!words.value(v)) return error = "--set needs NAME=VALUE (got '" + v + "')", false;
            if (!parseSetting(v, s, error)) return false;
            o.settings.push_back(s);
        } else if (a == "--tick-ms") {
            if (!number(o.tickMs, "a number of milliseconds")) return false;
            // Zero passes this check; blockFrames then turns it into blocks of one frame.
            if (o.tickMs < 0.0) return error = "--tick-ms needs a number of milliseconds (got '" + v + "')", false;
        } else if (a == "--csv" || a == "--json") {
            std::string& path = a == "--csv" ? o.csvPath : o.jsonPath;
            // The path is read straight into the option, so a later --csv or --json replaces an
            // earlier one. An empty name is refused because an empty path means no report.
            if (!words.value(path) || path.empty()) return error = a + " needs a file name or - (got '" + path + "')", false;
        } else if (a == "--max-ppm") {
            if (!number(x, "a PPM mark")) return false;
            o.limits.maxPpmMark = x;
        } else if (a == "--max-true-peak") {
            if (!number(x, "a level in dBTP")) return false;
            o.limits.maxTruePeakDbtp = x;
        } else if (a == "--loudness") {
            if (!number(x, "a target loudness in LUFS")) return false;
            o.limits.loudnessTargetLufs = x;
        } else if (a == "--tolerance") {
            if (!number(o.limits.loudnessToleranceLu, "a tolerance in LU")) return false;
            if (o.limits.loudnessToleranceLu < 0.0) return error = "--tolerance needs a tolerance of 0 LU or more", false;
            toleranceGiven = true;
        } else if (a == "--no-overs") {
            o.limits.noOvers = true;
        } else if (a == "-q" || a == "--quiet") {
            o.quiet = true;
        } else if (words.isOption()) {
            return error = "unknown option '" + a + "'", false;
        } else {
            o.files.push_back(a);
        }
    }
    if (o.files.empty()) return error = "no audio file given", false;
    // Checked after the loop so --tolerance may come before --loudness. The optional converts to
    // false only when --loudness was never given.
    if (toleranceGiven && !o.limits.loudnessTargetLufs) return error = "--tolerance needs --loudness", false;
    // The report lists the meters in one order whatever the command line's.
    for (MeterType m : kAllMeters)
        if (chosen.empty() || std::find(chosen.begin(), chosen.end(), m) != chosen.end()) o.meters.push_back(m);
    // Runs once the meter list is final, so --max-ppm and --meter may appear in either order.
    if (o.limits.maxPpmMark && std::find(o.meters.begin(), o.meters.end(), MeterType::PPM) == o.meters.end())
        return error = "--max-ppm needs the PPM among the meters", false;
    if (!o.csvPath.empty() && o.files.size() > 1)
        return error = "--csv writes the ticks of one file: give one FILE", false;
    // With several meters the CSV is split into one file per meter, which standard output cannot
    // hold, so "-" needs exactly one meter.
    if (o.csvPath == "-" && o.meters.size() > 1) return error = "--csv - writes one meter: choose it with --meter", false;
    if (o.csvPath == "-" && o.jsonPath == "-") return error = "--csv - and --json - cannot share standard output", false;
    return true;
}

long blockFrames(double sampleRate, double tickMs) {
    // Rounds to the nearest frame: 48000 Hz at 10 ms gives 480, while 44100 Hz at 0.01 ms gives
    // floor(0.941) = 0, raised to 1. The result is capped at one billion frames.
    const double frames = std::floor(sampleRate * tickMs / 1000.0 + 0.5);
    return frames < 1.0 ? 1 : frames > 1e9 ? 1000000000L : static_cast<long>(frames);
}

std::string csvPathFor(const MeterOptions& options, MeterType meter) {
    // With one meter the path, "-" included, is used unchanged.
    if (options.meters.size() == 1) return options.csvPath;
    const std::string& path = options.csvPath;
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // The extension starts at the last dot only if that dot lies in the last path component and
    // does not begin it. "dir.d/ticks" becomes "dir.d/ticks-ppm", and ".csv" has no slash, so
    // slash + 1 wraps to 0 and it becomes ".csv-ppm".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) dot = path.size();
    return path.substr(0, dot) + "-" + meterName(meter) + path.substr(dot);
}

}  // namespace velunor::metercli
