// velunor-meter: the plug-in's meters and a loudness meter run offline over audio files, as a
// delivery check a script can run (usage in MeterOptions.cpp). Each file is read once; the
// summary goes to standard output (to standard error when standard output carries the JSON or
// the CSV), the files that break a limit and those that cannot be read are named on standard
// error. Exit status 0 every file passed, 1 a file could not be read or a report not written,
// 2 the command line was wrong, 3 a file broke a limit.

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/ProcessSettingsStore.h"
#include "tools/cli/StandardOptions.h"
#include "tools/velunor-meter/CsvTicks.h"
#include "tools/velunor-meter/FileCheck.h"
#include "tools/velunor-meter/JsonReport.h"
#include "tools/velunor-meter/Limits.h"
#include "tools/velunor-meter/LoudnessMeter.h"
#include "tools/velunor-meter/MeterOptions.h"
#include "tools/velunor-meter/ProgressLine.h"
#include "tools/velunor-meter/TextSummary.h"

namespace {

using namespace velunor::metercli;

constexpr int kExitPassed = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLimitBroken = 3;

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "velunor-meter: %s\n", message.c_str());
    if (status == kExitUsage) std::fputs("velunor-meter --help shows the options\n", stderr);
    return status;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f && f != stdout) std::fclose(f);
    }
};

int run(const MeterOptions& options) {
    std::string error;
    CsvTicks csv;
    if (!csv.open(options, error)) return fail(error, kExitFailure);
    // Opened before the first file is read: a report that cannot be written fails at once.
    std::unique_ptr<std::FILE, FileCloser> json;
    if (!options.jsonPath.empty()) {
        json.reset(options.jsonPath == "-" ? stdout : std::fopen(options.jsonPath.c_str(), "w"));
        if (!json) return fail("cannot write JSON file '" + options.jsonPath + "'", kExitFailure);
    }
    std::FILE* summary = options.quiet ? nullptr
                         : options.jsonPath == "-" || options.csvPath == "-" ? stderr
                                                                               : stdout;

    // The settings file the plug-in reads; FileCheck reads the calibration from it for each file.
    velunor::installProcessSettingsStore();
    FileCheck check(options);
    ProgressLine progress(stderr, isatty(fileno(stderr)) == 1);
    std::vector<FileResult> results;
    bool unreadable = false, broken = false;
    for (const std::string& path : options.files) {
        progress.start(path);
        FileResult r = check.run(path, csv.empty() ? nullptr : &csv, [&](double done) { progress.update(done); });
        progress.finish();
        checkLimits(options.limits, r);
        if (r.status == FileResult::Status::Unreadable) {
            unreadable = true;
            std::fprintf(stderr, "velunor-meter: %s\n", r.error.c_str());
        } else if (summary) {
            printSummary(summary, r);
        }
        for (const BrokenLimit& b : r.broken) {
            broken = true;
            std::fprintf(stderr, "velunor-meter: '%s' breaks %s: %s\n", path.c_str(), b.limit.c_str(), b.text.c_str());
        }
        results.push_back(std::move(r));
    }
    if (!csv.finish(error)) return fail(error, kExitFailure);
    if (json) {
        const std::string text = jsonReport(options, results);
        if (std::fwrite(text.data(), 1, text.size(), json.get()) != text.size() || std::fflush(json.get()) != 0)
            return fail("cannot write JSON file '" + options.jsonPath + "'", kExitFailure);
    }
    return unreadable ? kExitFailure : broken ? kExitLimitBroken : kExitPassed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (velunor::cli::standardRequest(args)) {
        case velunor::cli::StandardRequest::Help: std::fputs(kUsage, stdout); return kExitPassed;
        case velunor::cli::StandardRequest::Version:
            velunor::cli::printVersion("velunor-meter");
            std::printf("with %s and libebur128 %s\n", sf_version_string(), LoudnessMeter::libraryVersion().c_str());
            return kExitPassed;
        case velunor::cli::StandardRequest::None: break;
    }
    MeterOptions options;
    std::string error;
    if (!parseMeterOptions(args, options, error)) return fail(error, kExitUsage);
    return run(options);
}
