// The editor as hosts treat it: opened and closed again and again while audio and automation run,
// given a parent that does not exist or that dies while it is open, opened twice without a close,
// and left open when the instance is closed. Descriptors, X connections and memory stay flat.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "tools/velunor-host/HostWindow.h"
#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

using hostcli::HostWindow;

constexpr double kRate = 48000.0;
constexpr VstInt32 kBlock = 512;
// What memory may come and go over all the cycles of a case: font and glyph caches settling. A
// window the editor leaves behind holds a back buffer of over half a megabyte.
constexpr long long kHeapSlackBytes = 512 * 1024;

std::unique_ptr<HostWindow> openHostWindow(PluginInstance& plugin) {
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    int width = 600, height = 400;
    if (rect && rect->right > rect->left && rect->bottom > rect->top) {
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    auto window = std::make_unique<HostWindow>();
    std::string error;
    if (!window->open(width, height, "velunor-host validate", error)) throw CaseError(error);
    return window;
}

// The plug-in draws on a connection of its own: give the server a moment to catch up.
bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

void idle(PluginInstance& plugin, int times) {
    for (int i = 0; i < times; ++i) {
        plugin.dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Fails the report unless descriptors and X connections are back where they were and the heap
// within the slack.
void expectFlat(Report& report, const Resources& before, const Resources& after, const std::string& over) {
    if (after.descriptors != before.descriptors)
        report.fail(format("the descriptors to stay at %d over %s", before.descriptors, over.c_str()),
                    std::to_string(after.descriptors));
    if (after.sockets != before.sockets)
        report.fail(format("the X connections (sockets) to stay at %d over %s", before.sockets, over.c_str()),
                    std::to_string(after.sockets));
    if (after.heapBytes - before.heapBytes > kHeapSlackBytes)
        report.fail(format("the heap to stay within %lld kB over %s", kHeapSlackBytes / 1024, over.c_str()),
                    format("%.0f kB more", static_cast<double>(after.heapBytes - before.heapBytes) / 1024.0));
}

// Runs `cycle` once for the caches to settle, then `count` times, and fails the report unless the
// process then holds what it held before them. Answers what a passing case's line shows of it.
std::string cyclesLeaveNothing(Report& report, int count, const std::string& what, const std::function<void()>& cycle) {
    cycle();
    const Resources before = Resources::now();
    for (int n = 0; n < count; ++n) cycle();
    const Resources after = Resources::now();
    expectFlat(report, before, after, format("%d %s", count, what.c_str()));
    return format("%d %s; descriptors %d -> %d, X connections %d -> %d, heap %+.0f kB", count, what.c_str(),
                  before.descriptors, after.descriptors, before.sockets, after.sockets,
                  static_cast<double>(after.heapBytes - before.heapBytes) / 1024.0);
}

bool openIn(PluginInstance& plugin, HostWindow& window) {
    return plugin.dispatch(effEditOpen, 0, 0, window.nativeHandle()) == 1;
}

void cyclesWhileRunning(const Options& options, Report& report) {
    const int cycles = 5 * options.strictness;
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    Stream stream(*plugin, kRate, kBlock);
    auto window = openHostWindow(*plugin);
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running) {
            stream.runLineUp(kBlock);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread automation([&] {
        auto random = randomFor(options, "editor automation");
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        while (running) {
            // Everything but the strips' visibility, which would only resize the window.
            const VstInt32 index = static_cast<VstInt32>(random() % 17);
            if (index != 6 && index != 7 && index != 15) plugin->setParameter(index, unit(random));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int n = 0;
    auto cycle = [&] {
        ++n;
        if (!openIn(*plugin, *window)) report.fail("effEditOpen to answer 1", format("0 at cycle %d", n));
        idle(*plugin, 3);
        if (!waitFor([&] { return window->childWindows() == 1; }))
            report.fail("one editor window in the host's window while open", std::to_string(window->childWindows()));
        plugin->dispatch(effEditClose);
        if (!waitFor([&] { return window->childWindows() == 0; }))
            report.fail("no editor window left after effEditClose", std::to_string(window->childWindows()));
    };
    const std::string seen = cyclesLeaveNothing(report, cycles, "cycles with audio and automation running", cycle);
    running = false;
    audio.join();
    automation.join();
    report.note(seen);
}

void bogusParent(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    // A window that existed once: its id is free again.
    VstIntPtr gone = 0;
    {
        auto window = openHostWindow(*plugin);
        gone = reinterpret_cast<VstIntPtr>(window->nativeHandle());
    }
    const Resources before = Resources::now();
    for (VstIntPtr parent : {VstIntPtr{1}, VstIntPtr{0x3ffffff0}, VstIntPtr{0xfffffff}, gone,
                             static_cast<VstIntPtr>(std::numeric_limits<std::uint32_t>::max())}) {
        const VstIntPtr answer = plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent));
        idle(*plugin, 2);
        plugin->dispatch(effEditClose);
        if (answer != 0) report.fail("effEditOpen to answer 0 for a window that does not exist", format("%ld for 0x%lx", static_cast<long>(answer), static_cast<unsigned long>(parent)));
    }
    const Resources after = Resources::now();
    expectFlat(report, before, after, "five bogus parents");
    Stream stream(*plugin, kRate, kBlock);
    stream.runLineUp(kBlock);
    if (!allFinite(stream.out(0), kBlock)) report.fail("the instance to process afterwards", "output that is not finite");
    report.note(format("refused five windows that do not exist; descriptors %d -> %d, X connections %d -> %d",
                       before.descriptors, after.descriptors, before.sockets, after.sockets));
}

void parentDestroyed(const Options& options, Report& report) {
    const int cycles = options.strictness;
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    Stream stream(*plugin, kRate, kBlock);
    auto cycle = [&] {
        auto window = openHostWindow(*plugin);
        if (!openIn(*plugin, *window)) report.fail("effEditOpen to answer 1", "0");
        idle(*plugin, 2);
        stream.runLineUp(kBlock);
        window.reset();  // the host's window goes, and the editor's with it
        for (int i = 0; i < 5; ++i) {
            stream.runLineUp(kBlock);
            idle(*plugin, 1);
        }
        plugin->dispatch(effEditClose);
    };
    const std::string seen = cyclesLeaveNothing(report, cycles, "parents destroyed under an open editor", cycle);
    auto window = openHostWindow(*plugin);
    if (!openIn(*plugin, *window)) report.fail("the editor to open again in a new window", "effEditOpen answered 0");
    idle(*plugin, 2);
    plugin->dispatch(effEditClose);
    report.note(seen);
}

void openedTwice(const Options& options, Report& report) {
    const int cycles = options.strictness;
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    auto window = openHostWindow(*plugin);
    auto cycle = [&] {
        const bool first = openIn(*plugin, *window);
        const bool second = openIn(*plugin, *window);
        idle(*plugin, 2);
        if (!first || !second) report.fail("effEditOpen to answer 1 both times", format("%d then %d", first, second));
        if (!waitFor([&] { return window->childWindows() == 1; }))
            report.fail("one editor window in the host's window after effEditOpen twice",
                        std::to_string(window->childWindows()));
        plugin->dispatch(effEditClose);
        if (!waitFor([&] { return window->childWindows() == 0; }))
            report.fail("no editor window left after effEditClose", std::to_string(window->childWindows()));
    };
    report.note(cyclesLeaveNothing(report, cycles, "double opens, each closed once", cycle));
}

void closedWhileOpen(const Options& options, Report& report) {
    const int cycles = options.strictness;
    auto library = loadPlugin(options);
    auto window = [&] {
        auto probe = newInstance(*library);
        return openHostWindow(*probe);
    }();
    auto cycle = [&] {
        auto plugin = newInstance(*library);
        plugin->dispatch(effMainsChanged, 0, 1);
        if (!openIn(*plugin, *window)) report.fail("effEditOpen to answer 1", "0");
        idle(*plugin, 2);
        plugin.reset();  // effClose, the editor still open
        if (!waitFor([&] { return window->childWindows() == 0; }))
            report.fail("the editor's window gone with the instance", format("%d windows left", window->childWindows()));
    };
    report.note(cyclesLeaveNothing(report, cycles, "instances closed with their editors open", cycle));
}

}  // namespace

void addEditorCases(Battery& battery) {
    battery.addWithDisplay("editor, opened and closed while audio and automation run", cyclesWhileRunning);
    battery.addWithDisplay("editor, a parent window that does not exist", bogusParent);
    battery.addWithDisplay("editor, its parent destroyed while open", parentDestroyed);
    battery.addWithDisplay("editor, effEditOpen twice in a row", openedTwice);
    battery.addWithDisplay("editor, effClose with the editor open", closedWhileOpen);
}

}  // namespace velunor::validate
