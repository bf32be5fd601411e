// Loading the plug-in and making instances, as hosts do when they scan, open a session and close
// it: one after another, many at once, from several threads, with anything at the settings path.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

// Every stream in these cases runs at this rate, with blocks of this many frames.
constexpr double kRate = 48000.0;
constexpr VstInt32 kBlock = 512;

// One block of the line-up signal through a new instance: what a host's first use of it does.
// Answers what was wrong, or an empty text.
std::string useOnce(PluginInstance& plugin) {
    // A plug-in with no input or no output gets no block at all, and the answer names both counts,
    // such as "0 inputs and 2 outputs".
    if (plugin.effect()->numInputs < 1 || plugin.effect()->numOutputs < 1)
        return format("%d inputs and %d outputs", plugin.effect()->numInputs, plugin.effect()->numOutputs);
    // The Stream sets the rate and block size and resumes the instance. Its destructor suspends
    // the instance again when useOnce returns, so the caller gets it back suspended.
    Stream stream(plugin, kRate, kBlock);
    stream.runLineUp(kBlock);
    // Both channels are checked across the whole block, so a single NaN or infinity fails it.
    if (!allFinite(stream.out(0), kBlock) || !allFinite(stream.out(1), kBlock)) return "output that is not finite";
    return {};
}

// Bytes are shown in kilobytes to one decimal place, so 70000 becomes "68.4 kB".
std::string heapText(long long bytes) { return format("%.1f kB", static_cast<double>(bytes) / 1024.0); }

void entryPoint(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    const AEffect* e = plugin->effect();
    // A plug-in without the replacing flag fails here, but the checks below still run on it.
    if (!(e->flags & effFlagsCanReplacing)) report.fail("effFlagsCanReplacing set", "it clear");
    if (e->numParams < 0 || e->numPrograms < 0)
        report.fail("counts of parameters and programs", format("%d and %d", e->numParams, e->numPrograms));
    // The failure carries useOnce's answer, such as the channel counts or the non-finite output.
    if (const std::string wrong = useOnce(*plugin); !wrong.empty()) report.fail("a first block processed", wrong);
    // The note takes the name, the vendor text and the vendor version from the instance itself.
    report.note(format("\"%s\" by \"%s\", version %ld, %d in %d out, %d parameters%s",
                       plugin->text(effGetEffectName).c_str(), plugin->text(effGetVendorString).c_str(),
                       static_cast<long>(plugin->dispatch(effGetVendorVersion)), e->numInputs, e->numOutputs,
                       e->numParams, (e->flags & effFlagsHasEditor) ? ", an editor" : ""));
}

void oneByOne(const Options& options, Report& report) {
    // A strictness of 3 makes this 30 instances.
    const int count = 10 * options.strictness;
    auto library = loadPlugin(options);
    // The first instances fill the process-wide caches; what follows must hold steady.
    for (int i = 0; i < 3; ++i) newInstance(*library);
    // The snapshot is taken only after the warm-up, so caches filled by the first instances do not
    // count as growth.
    const Resources before = Resources::now();
    for (int i = 0; i < count; ++i) {
        // Each instance is destroyed at the end of its pass, so at most one is alive at a time.
        auto plugin = newInstance(*library);
        if (const std::string wrong = useOnce(*plugin); !wrong.empty())
            report.fail("every instance to process a block", format("instance %d: ", i + 1) + wrong);
    }
    const Resources after = Resources::now();
    // Descriptors must match exactly, so one left open by any instance fails the case.
    if (after.descriptors != before.descriptors)
        report.fail("the descriptors to stay at " + std::to_string(before.descriptors),
                    std::to_string(after.descriptors) + format(" after %d instances", count));
    const long long grown = after.heapBytes - before.heapBytes;
    // Up to 65536 bytes of growth is allowed; a growth of 70000 bytes fails with "68.4 kB more".
    if (grown > 64 * 1024)
        report.fail("the heap to stay within 64 kB over " + std::to_string(count) + " instances", heapText(grown) + " more");
    report.note(format("%d opened, used and closed; descriptors %d -> %d, heap %+lld bytes", count, before.descriptors,
                       after.descriptors, grown));
}

void allAtOnce(const Options& options, Report& report) {
    const int count = 10 * options.strictness;
    auto library = loadPlugin(options);
    // One warm-up instance, destroyed at once, so its cache filling happens before the snapshot.
    newInstance(*library);
    const Resources before = Resources::now();
    std::vector<std::unique_ptr<PluginInstance>> alive;
    for (int i = 0; i < count; ++i) alive.push_back(newInstance(*library));
    // Taken while all instances are open, to work out what each one costs on the heap.
    const Resources open = Resources::now();
    for (std::size_t i = 0; i < alive.size(); ++i)
        if (const std::string wrong = useOnce(*alive[i]); !wrong.empty())
            report.fail("every instance to process a block", format("instance %zu: ", i + 1) + wrong);
    // Closes every instance together before the final snapshot.
    alive.clear();
    const Resources after = Resources::now();
    if (after.descriptors != before.descriptors)
        report.fail("the descriptors back at " + std::to_string(before.descriptors), std::to_string(after.descriptors));
    const long long left = after.heapBytes - before.heapBytes;
    if (left > 64 * 1024) report.fail("the heap back within 64 kB once all were closed", heapText(left) + " more");
    // With 20 instances and 409600 bytes grown while they were open, each costs "20.0 kB".
    report.note(format("%d alive at once, %s each", count, heapText((open.heapBytes - before.heapBytes) / count).c_str()));
}

void fromThreads(const Options& options, Report& report) {
    constexpr int kThreads = 3;
    // Each of the three threads makes this many, for instance 6 at a strictness of 3.
    const int perThread = 2 * options.strictness;
    auto library = loadPlugin(options);
    // Counts the threads that have reached the start; none goes on until all three have.
    std::atomic<int> ready{0};
    // Counts instances that were created, whether or not their block then succeeded.
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All three start together, so the first instances of the process are made at once.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < perThread; ++i) {
                std::string error;
                // The instance is made directly instead of through newInstance, whose CaseError
                // thrown inside a thread could not reach the case's caller. Here a failure is
                // reported and the thread goes on to its next instance.
                auto plugin = PluginInstance::create(*library, error);
                if (!plugin) {
                    report.fail("an instance from every call", format("thread %d: ", t + 1) + error);
                    continue;
                }
                // The same effOpen that newInstance sends.
                plugin->dispatch(effOpen);
                if (const std::string wrong = useOnce(*plugin); !wrong.empty())
                    report.fail("every instance to process a block", format("thread %d: ", t + 1) + wrong);
                made.fetch_add(1);
            }
        });
    }
    // Every thread is joined before made is read and before library is destroyed, since the
    // lambdas hold both by reference.
    for (auto& t : threads) t.join();
    report.note(format("%d instances made, used and closed by %d threads at once", made.load(), kThreads));
}

void loadAndUnload(const Options& options, Report& report) {
    // At least 5 cycles even at strictness 0, and 7 at strictness 1.
    const int cycles = 2 * options.strictness + 5;
    // plugin is declared after library, so it is destroyed first: each instance closes before its
    // library is unloaded at the end of the cycle.
    auto cycle = [&] {
        auto library = loadPlugin(options);
        auto plugin = newInstance(*library);
        return useOnce(*plugin);
    };
    // Three warm-up cycles whose answers are ignored.
    for (int i = 0; i < 3; ++i) cycle();
    const Resources before = Resources::now();
    for (int i = 0; i < cycles; ++i)
        if (const std::string wrong = cycle(); !wrong.empty()) report.fail("every load to give a working instance", wrong);
    const Resources after = Resources::now();
    const long long grown = after.heapBytes - before.heapBytes;
    // The whole run of cycles may grow the heap by only 16 kB, tighter than the 64 kB allowed for
    // instances.
    if (grown > 16 * 1024)
        report.fail(format("the heap to stay within 16 kB over %d loads and unloads", cycles), heapText(grown) + " more");
    if (after.descriptors != before.descriptors)
        report.fail("the descriptors to stay at " + std::to_string(before.descriptors), std::to_string(after.descriptors));
    report.note(format("%d times loaded, used and unloaded; heap %+lld bytes", cycles, grown));
}

// What may lie at the settings path instead of a settings file.
struct OddSettingsFile {
    // Names the entry in the failure text.
    const char* what;
    // Creates the odd entry at the given path; none of these makers reports a failure.
    void (*make)(const std::filesystem::path& file);
};

// settingsPath tries each entry in its own subdirectory, and scanWith runs each in its own
// process.
const OddSettingsFile kOddSettingsFiles[] = {
    {"a FIFO", [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0600); }},
    {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    {"a link to /dev/zero", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
    {"a link to itself", [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.filename(), f); }},
    {"5 MB of garbage", [](const std::filesystem::path& f) {
         std::ofstream out(f, std::ios::binary);
         // 5 << 20 is 5242880 bytes. Narrowing i * 131 to char gives a byte pattern that repeats
         // every 256 bytes.
         for (int i = 0; i < 5 << 20; ++i) out.put(static_cast<char>(i * 131));
     }},
};

// Each in a fresh process: the library reads its settings once, when the first instance is made.
// Answers what went wrong, or an empty text.
std::string scanWith(const Options& options, const OddSettingsFile& odd, const std::filesystem::path& config) {
    // The child gets this long to make, use and close its instance before it is killed.
    constexpr int kSeconds = 10;
    const std::filesystem::path file = config / "Vantorell" / "QVXVELUNOR300.reg";
    // The folders above the entry must exist before the odd entry can be made inside them.
    std::filesystem::create_directories(file.parent_path());
    odd.make(file);
    // The kind is read without following links, so the check after the child ends sees whether the
    // entry itself was replaced.
    const auto kindBefore = std::filesystem::symlink_status(file).type();
    // Flushes every stdio stream, so output still buffered is not written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "no process to try it in";
    if (child == 0) {
        // The variable is set only in the child, so the parent's environment stays as it was for
        // the next entry.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        auto library = loadPlugin(options);
        auto plugin = newInstance(*library);
        // Exit status 3 marks a block that failed, and the parent reports it as "exit status 3".
        if (!useOnce(*plugin).empty()) _exit(3);
        // The parameter kSaveGlobalCalibration is set before closing, so whatever the instance
        // writes at that point meets the odd entry.
        plugin->setParameter(kSaveGlobalCalibration, 1.0f);
        // The instance is closed before _exit, which runs no destructors.
        plugin.reset();
        // _exit skips atexit handlers and stdio flushing, which leaves the copies of the parent's
        // buffers unwritten.
        _exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    // waitpid with WNOHANG answers 0 while the child still runs, and the loop checks again every
    // 10 ms.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // Past the deadline, the child is killed and then reaped with a blocking wait, so no
        // zombie is left.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return format("no instance within %d s (the entry point blocked)", kSeconds);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal, for example SIGSEGV, is reported with strsignal's text for that
    // signal.
    if (WIFSIGNALED(status)) return std::string("a crash: ") + strsignal(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return format("exit status %d", WEXITSTATUS(status));
    // The entry must keep its kind, so a FIFO or a folder turned into a regular file fails the
    // case.
    if (std::filesystem::symlink_status(file).type() != kindBefore) return "it replaced by a settings file";
    return {};
}

void settingsPath(const Options& options, Report& report) {
    // The odd entries go under the run's configuration directory, each in its own subdirectory,
    // named odd1 to odd5 by the counter below.
    const std::filesystem::path home = std::getenv("XDG_CONFIG_HOME");
    int i = 0;
    for (const OddSettingsFile& odd : kOddSettingsFiles) {
        const std::string wrong = scanWith(options, odd, home / ("odd" + std::to_string(++i)));
        if (!wrong.empty()) report.fail(std::string("an instance made and used with ") + odd.what + " at the settings path",
                                        wrong);
    }
    // The note is fixed text and is written whether or not any entry failed.
    report.note("a FIFO, a folder, a device, a link loop and an oversized file: none blocks, crashes or is replaced");
}

}  // namespace

// Registers the six loading cases with the battery under the names their results carry.
void addLoadingCases(Battery& battery) {
    battery.add("entry point", entryPoint);
    battery.add("instances, one by one", oneByOne);
    battery.add("instances, all alive at once", allAtOnce);
    battery.add("instances, made from three threads at once", fromThreads);
    battery.add("library, loaded and unloaded again and again", loadAndUnload);
    battery.add("settings path, holding no settings file", settingsPath);
}

}  // namespace velunor::validate
