// What hosts do at once on their threads: automation from two threads while a third processes and
// a fourth saves and restores the state; a save on one thread while another restores.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

constexpr double kRate = 48000.0;
constexpr VstInt32 kBlock = 256;
constexpr VstInt32 kHighestIndex = kLastPpmSetting;  // parameters and the plug-in's own settings
constexpr std::size_t kChunkBytes = 596;
constexpr float kFormatMarker = 300.0f;
constexpr std::size_t kFirstSettingSlot = 75, kFirstTailSlot = 102;

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

float slot(const std::vector<unsigned char>& chunk, std::size_t index) {
    float v = 0.0f;
    std::memcpy(&v, chunk.data() + 4 * index, sizeof v);
    return v;
}

// A value a careless host or a broken automation lane may send.
float oddValue(std::mt19937_64& random) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -1.0f, 2.0f, 1e30f, -1e30f, 0.0f, 1.0f};
    const std::size_t pick = random() % (std::size(values) + 4);
    if (pick < std::size(values)) return values[pick];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// Answers what is wrong with a saved chunk as a whole, or an empty text.
std::string wholeness(const std::vector<unsigned char>& chunk) {
    if (chunk.size() != kChunkBytes) return format("%zu bytes", chunk.size());
    if (slot(chunk, 0) != kFormatMarker) return format("slot 0 (the format marker) %g", static_cast<double>(slot(chunk, 0)));
    if (!std::memchr(chunk.data() + 4, 0, 40)) return "a label without its terminator";
    return {};
}

void automationWhileProcessing(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    plugin->setParameter(0, 1.0f);  // "Process" on: the trim and the filters work on the audio
    Stream stream(*plugin, kRate, kBlock);
    const auto deadline = deadlineAfter(options.seconds);
    std::atomic<long> automations{0}, blocks{0}, roundTrips{0};

    auto automate = [&](int thread) {
        auto random = randomFor(options, "automation" + std::to_string(thread));
        // Mostly the host's parameters; now and then an index no host should send.
        std::uniform_int_distribution<VstInt32> hostIndex(0, plugin->effect()->numParams - 1);
        std::uniform_int_distribution<VstInt32> anyIndex(-8, kHighestIndex + 40);
        char text[9];
        while (Clock::now() < deadline) {
            const VstInt32 i = random() % 8 ? hostIndex(random) : anyIndex(random);
            plugin->setParameter(i, oddValue(random));
            const float v = plugin->getParameter(i);
            if (!(v >= 0.0f && v <= 1.0f)) report.fail("getParameter within 0..1", format("%g for index %d", static_cast<double>(v), i));
            std::memset(text, 0, sizeof text);
            plugin->dispatch(effGetParamDisplay, i, 0, text);
            if (text[8] != 0) report.fail("display texts within 8 characters", format("index %d", i));
            ++automations;
        }
    };
    auto process = [&] {
        while (Clock::now() < deadline) {
            stream.runLineUp(kBlock);
            if (!allFinite(stream.out(0), kBlock) || !allFinite(stream.out(1), kBlock))
                report.fail("every output sample finite", format("a sample that is not, in block %ld", blocks.load()));
            ++blocks;
        }
    };
    auto saveAndRestore = [&] {
        while (Clock::now() < deadline) {
            const std::vector<unsigned char> chunk = saveChunk(*plugin);
            if (const std::string wrong = wholeness(chunk); !wrong.empty()) report.fail("every saved chunk whole", wrong);
            restoreChunk(*plugin, chunk);
            ++roundTrips;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(automate, 1);
    threads.emplace_back(automate, 2);
    threads.emplace_back(process);
    threads.emplace_back(saveAndRestore);
    for (auto& t : threads) t.join();

    for (VstInt32 i = 0; i <= kHighestIndex; ++i) {
        const float v = plugin->getParameter(i);
        if (!(v >= 0.0f && v <= 1.0f)) report.fail("every value within 0..1 afterwards", format("%g for index %d", static_cast<double>(v), i));
    }
    report.note(format("%ld automation calls, %ld blocks and %ld state round trips in %.1f s", automations.load(),
                       blocks.load(), roundTrips.load(), options.seconds));
}

// Two states that differ in the label and in every public parameter but the calibration mode.
// A chunk saved while either is restored holds one of the two labels, each public parameter of
// one of the two, the reserved ones and the unused tail as they always are, and settings within
// 0..1 (a restore passes the settings through the calibration store, which may round them).
std::vector<unsigned char> stateOf(PluginInstance& plugin, const char* label, float base) {
    std::vector<unsigned char> chunk = saveChunk(plugin);
    if (chunk.size() != kChunkBytes) throw CaseError(format("getChunk answered %zu bytes, not %zu", chunk.size(), kChunkBytes));
    std::memset(chunk.data() + 4, 0, 40);
    std::memcpy(chunk.data() + 4, label, std::strlen(label));
    for (std::size_t i = 0; i <= 16; ++i) {
        const float v = i == 2 ? 1.0f : base + 0.01f * static_cast<float>(i);  // "GSIcal": Instance
        std::memcpy(chunk.data() + 4 * (11 + i), &v, sizeof v);
    }
    return chunk;
}

void saveWhileRestoring(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    const std::vector<unsigned char> states[2] = {stateOf(*plugin, "Take one, left", 0.3f),
                                                  stateOf(*plugin, "Take two, right", 0.6f)};
    // What the plug-in makes of them.
    std::vector<unsigned char> saved[2];
    for (int s = 0; s < 2; ++s) {
        restoreChunk(*plugin, states[s]);
        saved[s] = saveChunk(*plugin);
        if (const std::string wrong = wholeness(saved[s]); !wrong.empty()) throw CaseError("a chunk saved alone has " + wrong);
    }
    const auto deadline = deadlineAfter(options.seconds);
    std::atomic<long> restores{0};
    std::thread restorer([&] {
        for (int s = 0; Clock::now() < deadline; s ^= 1) {
            restoreChunk(*plugin, states[s]);
            ++restores;
        }
    });
    long savedCount = 0, broken = 0;
    std::string first;
    while (Clock::now() < deadline) {
        const std::vector<unsigned char> chunk = saveChunk(*plugin);
        ++savedCount;
        std::string wrong = wholeness(chunk);
        if (wrong.empty() && std::memcmp(chunk.data() + 4, saved[0].data() + 4, 40) != 0 &&
            std::memcmp(chunk.data() + 4, saved[1].data() + 4, 40) != 0)
            wrong = "a label that is neither of the two restored";
        for (std::size_t i = 11; wrong.empty() && i < kChunkBytes / 4; ++i) {
            const float v = slot(chunk, i);
            const bool settings = i >= kFirstSettingSlot && i < kFirstTailSlot;
            if (settings ? !(v >= 0.0f && v <= 1.0f) : v != slot(saved[0], i) && v != slot(saved[1], i))
                wrong = format("slot %zu %g where the two states hold %g and %g", i, static_cast<double>(v),
                               static_cast<double>(slot(saved[0], i)), static_cast<double>(slot(saved[1], i)));
        }
        if (!wrong.empty() && broken++ == 0) first = wrong;
    }
    restorer.join();
    if (broken)
        report.fail("every chunk saved while another thread restores whole (its format marker, one of the two "
                    "labels, each parameter as one of the two states has it)",
                    format("%ld of %ld broken, the first with ", broken, savedCount) + first);
    report.note(format("%ld chunks saved while %ld were restored on another thread, every one whole", savedCount,
                       restores.load()));
}

}  // namespace

void addConcurrencyCases(Battery& battery) {
    battery.add("threads, automation from two while one processes and one saves and restores", automationWhileProcessing);
    battery.add("threads, state saved on one while another restores", saveWhileRestoring);
}

}  // namespace velunor::validate
