// velunor-host gui PLUGIN [IN.wav] [options]: shows the plug-in's editor in a top-level window of
// our own, as a DAW does, while a file or a line-up tone plays through the plug-in in real time on
// an audio thread; clicks and types at given times, then saves the window's pixels and the
// plug-in's state. The same on Linux and Windows: HostWindow and PluginLibrary are the platform.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/EditorZoom.h"
#include "tools/cli/ArgumentReader.h"
#include "tools/hosting/PluginInstance.h"
#include "tools/hosting/PluginLibrary.h"
#include "tools/velunor-host/AudioStream.h"
#include "tools/velunor-host/Commands.h"
#include "tools/velunor-host/HostWindow.h"

namespace velunor::hostcli {
namespace {

constexpr double kDefaultSeconds = 3.0;
constexpr double kMaxSeconds = 24 * 3600.0;
// How often the editor is idled: about what hosts do.
constexpr auto kIdleInterval = std::chrono::milliseconds(33);
constexpr long kMaxCycles = 10000;
// Idles in each editor cycle of --cycles: enough for the editor to draw everything once.
constexpr int kIdlesPerCycle = 3;

struct Click {
    int x = 0, y = 0;
    double atSeconds = 0;
};

struct Entry {
    std::string text;
    double atSeconds = 0;
};

struct GuiOptions {
    std::string plugin, input, screenshot, saveChunk, zoom;
    double seconds = kDefaultSeconds;
    long cycles = 0;
    bool printParameters = false;
    std::vector<std::pair<VstInt32, float>> params;
    std::vector<Click> clicks;
    std::vector<Entry> entries;
    std::vector<double> windowListings;
};

int usage(const std::string& message) { return usageError("gui", message); }

// "X,Y@T": window coordinates and a time in seconds from the start.
bool parseClick(const std::string& text, Click& click) {
    const std::size_t comma = text.find(','), at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    long x = 0, y = 0;
    float t = 0;
    if (!parseInt(text.substr(0, comma), x) || !parseInt(text.substr(comma + 1, at - comma - 1), y) ||
        !parseFloat(text.substr(at + 1), t) || x < 0 || y < 0 || x > 32767 || y > 32767 || t < 0)
        return false;
    click = {static_cast<int>(x), static_cast<int>(y), t};
    return true;
}

// "TEXT@T": the text may hold '@' itself; the time follows the last one.
bool parseEntry(const std::string& text, Entry& entry) {
    const std::size_t at = text.rfind('@');
    float t = 0;
    if (at == std::string::npos || !parseFloat(text.substr(at + 1), t) || t < 0) return false;
    entry = {text.substr(0, at), t};
    return true;
}

int parse(const std::vector<std::string>& args, GuiOptions& o) {
    std::vector<std::string> files;
    cli::ArgumentReader words(args);
    while (words.next()) {
        const std::string& a = words.current();
        std::string v;
        if (a == "--seconds") {
            float s = 0;
            if (!words.value(v) || !parseFloat(v, s) || s <= 0 || s > kMaxSeconds)
                return usage("--seconds needs a time in seconds above 0 (got '" + v + "')");
            o.seconds = s;
        } else if (a == "--param") {
            std::pair<VstInt32, float> parameter;
            if (!words.value(v) || !parseParameterOption(v, parameter))
                return usage("--param needs INDEX=VALUE with INDEX 0..100 and a finite VALUE (got '" + v + "')");
            o.params.push_back(parameter);
        } else if (a == "--click") {
            Click click;
            if (!words.value(v) || !parseClick(v, click))
                return usage("--click needs X,Y@T: window coordinates and a time in seconds (got '" + v + "')");
            o.clicks.push_back(click);
        } else if (a == "--enter") {
            Entry entry;
            if (!words.value(v) || !parseEntry(v, entry))
                return usage("--enter needs TEXT@T: the text and a time in seconds (got '" + v + "')");
            o.entries.push_back(entry);
        } else if (a == "--list-windows") {
            float t = 0;
            if (!words.value(v) || v.empty() || v[0] != '@' || !parseFloat(v.substr(1), t) || t < 0)
                return usage("--list-windows needs @T: a time in seconds (got '" + v + "')");
#ifndef _WIN32
            return usage("--list-windows lists a Windows process's windows: velunor-host.exe has it");
#endif
            o.windowListings.push_back(t);
        } else if (a == "--zoom") {
            if (!words.value(v) || (v != "1" && v != "1.5" && v != "2"))
                return usage("--zoom needs 1, 1.5 or 2 (got '" + v + "')");
            o.zoom = v;
        } else if (a == "--screenshot") {
            if (!words.value(o.screenshot)) return usage("--screenshot needs a file");
        } else if (a == "--save-chunk") {
            if (!words.value(o.saveChunk)) return usage("--save-chunk needs a file");
        } else if (a == "--cycles") {
            if (!words.value(v) || !parseInt(v, o.cycles) || o.cycles < 1 || o.cycles > kMaxCycles)
                return usage("--cycles needs a count 1.." + std::to_string(kMaxCycles) + " (got '" + v + "')");
        } else if (a == "--print-parameters") {
            o.printParameters = true;
        } else if (words.isOption()) {
            return usage("unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2) return usage("needs PLUGIN and at most one IN.wav");
    if (files.size() == 2 && !AudioStream::kReadsFiles)
        return usage("this build reads no audio files (no libsndfile for Windows): leave out IN.wav to play the tone");
    o.plugin = files[0];
    if (files.size() == 2) o.input = files[1];
    std::sort(o.clicks.begin(), o.clicks.end(), [](const Click& a, const Click& b) { return a.atSeconds < b.atSeconds; });
    std::stable_sort(o.entries.begin(), o.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.atSeconds < b.atSeconds; });
    std::sort(o.windowListings.begin(), o.windowListings.end());
    return kExitOk;
}

// The editor's size as the plug-in answers effEditGetRect; false when it gives none.
bool editorSize(hosting::PluginInstance& plugin, int& width, int& height) {
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// Closes and opens the editor `cycles` times in the same window, as a user does who opens and
// closes a plug-in's window, and prints what the process held before and after. The first cycle
// is not counted: it lets fonts and drawing libraries make what they keep for the process's life.
bool cycleEditor(hosting::PluginInstance& plugin, HostWindow& window, long cycles) {
    auto cycle = [&] {
        plugin.dispatch(effEditClose);
        window.processEvents();
        if (plugin.dispatch(effEditOpen, 0, 0, window.nativeHandle()) == 0) return false;
        for (int i = 0; i < kIdlesPerCycle; ++i) {
            window.processEvents();
            plugin.dispatch(effEditIdle);
        }
        window.sync();
        return true;
    };
    if (!cycle()) return false;
    const auto before = window.handleCounts();
    for (long n = 0; n < cycles; ++n)
        if (!cycle()) return false;
    const auto after = window.handleCounts();
    std::printf("editor closed and opened %ld times:\n", cycles);
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        std::printf("  %-20s %ld -> %ld\n", before[i].first.c_str(), before[i].second, after[i].second);
    return true;
}

// Each named parameter's display text, label and value, as a host's generic editor shows them:
// "parameter 1 Trim: -3.5dB (0.412500)".
void printParameters(hosting::PluginInstance& plugin) {
    for (VstInt32 i = 0; i < plugin.effect()->numParams; ++i) {
        const std::string name = plugin.text(effGetParamName, i);
        if (name.empty()) continue;
        std::printf("parameter %d %s: %s %s (%.6f)\n", static_cast<int>(i), name.c_str(),
                    plugin.text(effGetParamDisplay, i).c_str(), plugin.text(effGetParamLabel, i).c_str(),
                    static_cast<double>(plugin.getParameter(i)));
    }
}

// What --list-windows @T prints: the process's windows as they stand at T, for a script to find a
// message box in (its text is in no picture of ours: it is a window of its own).
void listWindows([[maybe_unused]] HostWindow& window, double atSeconds) {
    std::printf("windows at %.1f s:\n", atSeconds);
#ifdef _WIN32
    for (const std::string& line : window.describeProcessWindows()) std::printf("  %s\n", line.c_str());
#endif
    std::fflush(stdout);
}

}  // namespace

int runGui(const std::vector<std::string>& args) {
    GuiOptions o;
    if (int status = parse(args, o); status != kExitOk) return status;

    AudioStream audio;
    std::string error;
    if (!o.input.empty()) {
        if (!audio.loadFile(o.input, error)) return fail(error);
    } else {
        audio.playTone();
    }

    // Our plug-in's editor takes its zoom from this before its settings and the desktop's; other
    // plug-ins ignore it.
    if (!o.zoom.empty()) setEnvironment(velunor::kEditorZoomEnvironment, o.zoom);
    auto library = hosting::PluginLibrary::load(o.plugin, error);
    auto plugin = library ? hosting::PluginInstance::create(*library, error) : nullptr;
    if (!plugin) return fail(error);
    if (!(plugin->effect()->flags & effFlagsHasEditor))
        return fail("the plug-in '" + o.plugin + "' has no editor to show");

    plugin->host().secondInputConnected = !audio.isMono();
    plugin->dispatch(effOpen);
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(audio.sampleRate()));
    plugin->dispatch(effSetBlockSize, 0, AudioStream::kBlockFrames);
    plugin->setSpeakerArrangement(audio.isMono() ? 1 : 2, 2);
    for (const auto& [index, value] : o.params) plugin->setParameter(index, value);

    int width = 0, height = 0;
    if (!editorSize(*plugin, width, height)) return fail("the plug-in's editor reports no size (effEditGetRect)");
    HostWindow window;
    if (!window.open(width, height, "velunor-host: " + o.plugin, error)) return fail(error);
    if (plugin->dispatch(effEditOpen, 0, 0, window.nativeHandle()) == 0)
        return fail("the plug-in's editor did not open in the host window");
    // Some editors know their size only once open.
    if (editorSize(*plugin, width, height)) window.resize(width, height);

    plugin->dispatch(effMainsChanged, 0, 1);
    audio.start(*plugin);
    if (o.cycles > 0 && !cycleEditor(*plugin, window, o.cycles)) {
        audio.stop();
        return fail("the plug-in's editor did not open again in the host window");
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::size_t nextClick = 0, nextEntry = 0, nextListing = 0;
    auto tick = start;
    bool open = true;
    while (open && Clock::now() < end) {
        open = window.processEvents();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        for (; nextClick < o.clicks.size() && o.clicks[nextClick].atSeconds <= elapsed; ++nextClick)
            window.click(o.clicks[nextClick].x, o.clicks[nextClick].y);
        for (; nextEntry < o.entries.size() && o.entries[nextEntry].atSeconds <= elapsed; ++nextEntry)
            window.enterText(o.entries[nextEntry].text);
        for (; nextListing < o.windowListings.size() && o.windowListings[nextListing] <= elapsed; ++nextListing)
            listWindows(window, o.windowListings[nextListing]);
        plugin->dispatch(effEditIdle);
        // audioMasterSizeWindow from the editor: the host window follows.
        const hosting::HostState& host = plugin->host();
        window.resize(host.windowWidth, host.windowHeight);
        tick += kIdleInterval;
        std::this_thread::sleep_until(std::min(tick, end));
    }

    // One last idle so that the picture shows the latest values, drawn and on the server.
    plugin->dispatch(effEditIdle);
    window.sync();
    const bool saved = o.screenshot.empty() || window.saveScreenshot(o.screenshot, error);

    plugin->dispatch(effEditClose);
    audio.stop();
    plugin->dispatch(effMainsChanged, 0, 0);
    if (!saved) return fail(error);
    if (o.printParameters) printParameters(*plugin);
    if (!o.saveChunk.empty())
        if (int status = saveStateChunk(*plugin, o.saveChunk); status != kExitOk) return status;
    return kExitOk;
}

}  // namespace velunor::hostcli
