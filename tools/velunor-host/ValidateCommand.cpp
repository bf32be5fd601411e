// velunor-host validate PLUGIN [--strictness 1..10] [--seconds S] [--seed N] [--only TEXT]: the
// battery a build passes before anyone trusts it in a session (validate/Battery.h).

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/cli/ArgumentReader.h"
#include "tools/velunor-host/Commands.h"
#include "tools/velunor-host/validate/Battery.h"

namespace velunor::hostcli {
namespace {

// Each timed case runs this long per step of strictness unless --seconds says otherwise.
constexpr double kSecondsPerStrictness = 0.3;
// Upper bound accepted for --seconds.
constexpr double kMaxSeconds = 3600.0;

int usage(const std::string& message) { return usageError("validate", message); }

// Fills `o` from the words and returns kExitOk, or the status from usageError. `seeded` records
// whether --seed was given, and exactly one operand must name the plug-in.
int parse(const std::vector<std::string>& args, validate::Options& o, bool& seeded) {
    int operands = 0;
    cli::ArgumentReader words(args);
    while (words.next()) {
        const std::string& a = words.current();
        std::string v;
        if (a == "--strictness") {
            long n = 0;
            if (!words.value(v) || !parseInt(v, n) || n < 1 || n > 10)
                return usage("--strictness needs a whole number from 1 to 10 (got '" + v + "')");
            o.strictness = static_cast<int>(n);
        } else if (a == "--seconds") {
            double s = 0;
            if (!words.value(v) || !cli::parseDouble(v, s) || s <= 0 || s > kMaxSeconds)
                return usage("--seconds needs a time in seconds above 0 (got '" + v + "')");
            o.seconds = s;
        } else if (a == "--seed") {
            long n = 0;
            if (!words.value(v) || !parseInt(v, n) || n < 0) return usage("--seed needs a whole number from 0 (got '" + v + "')");
            o.seed = static_cast<std::uint64_t>(n);
            seeded = true;
        } else if (a == "--only") {
            if (!words.value(o.only) || o.only.empty()) return usage("--only needs a part of a case's name");
        } else if (words.isOption()) {
            return usage("unknown option '" + a + "'");
        } else {
            // A second operand overwrites the first; the count below rejects it.
            o.plugin = a;
            ++operands;
        }
    }
    if (operands != 1) return usage("needs PLUGIN");
    return kExitOk;
}

// The validator holds a connection for the whole run, as a host does: an X server resets when its
// last client leaves, and while it resets it refuses the next case's windows.
struct DisplayConnection {
    // The connection is opened only when DISPLAY is non-empty. It may still fail, which leaves
    // `display` null, and the run then goes on without a display.
    DisplayConnection() {
        const char* name = std::getenv("DISPLAY");
        if (name && *name) display = XOpenDisplay(nullptr);
    }
    ~DisplayConnection() {
        if (display) XCloseDisplay(display);
    }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    Display* display = nullptr;
};

}  // namespace

// Parses the words, fills in defaults, checks that the plug-in is a regular file, holds a display
// connection, registers every group of cases and runs them, mapping any failure or exception to a
// failing exit status.
int runValidate(const std::vector<std::string>& args) {
    validate::Options o;
    bool seeded = false;
    if (int status = parse(args, o, seeded); status != kExitOk) return status;
    // Zero means --seconds was not given: strictness 5 gives 0.3 * 5 = 1.5 s per timed case.
    if (o.seconds == 0) o.seconds = kSecondsPerStrictness * o.strictness;
    if (!seeded)
        o.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000;
    struct stat info{};
    if (stat(o.plugin.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return fail("cannot read plug-in '" + o.plugin + "'");
    // The connection lives until this function returns, for the whole battery.
    const DisplayConnection connection;
    // Cases learn only whether a display is there; the connection itself is not passed to them.
    o.display = connection.display != nullptr;

    validate::Battery battery;
    validate::addLoadingCases(battery);
    validate::addAudioCases(battery);
    validate::addBadAudioCases(battery);
    validate::addConcurrencyCases(battery);
    validate::addStateCases(battery);
    validate::addOpcodeCases(battery);
    validate::addEditorCases(battery);

    std::printf("velunor-host validate %s\n", o.plugin.c_str());
    std::printf("strictness %d, %.1f s per timed case, seed %llu (--seed %llu runs the same cases again), %s\n",
                o.strictness, o.seconds, static_cast<unsigned long long>(o.seed),
                static_cast<unsigned long long>(o.seed),
                o.display ? (std::string("X display ") + std::getenv("DISPLAY")).c_str() : "no X display");
    std::fflush(stdout);
    try {
        // A zero result from the battery means success; any exception escaping a case ends the run
        // as a failure with its message.
        return battery.run(o, stdout) == 0 ? kExitOk : kExitFailure;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace velunor::hostcli
