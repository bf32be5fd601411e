// The state as hosts save and restore it: round trips into new instances, and blocks a host or a
// damaged project file may hand over: short, long, random, with odd sizes.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

// The size every saved chunk must have: both cases compare saves against it, and oddChunks draws
// half its block sizes from 0 up to and including it.
constexpr std::size_t kChunkBytes = 596;
constexpr VstInt32 kHighestIndex = kLastPpmSetting;
constexpr double kRate = 44100.0;
constexpr VstInt32 kBlock = 512;

// Writes `v` into the 4-byte slot `index` and skips a slot that does not fit whole, so cut-short
// chunks can be filled without bounds checks at the call sites; in a 10-byte chunk, slots 0 and 1
// are written (4*1+4 = 8) but slot 2 is not (12 > 10).
void putSlot(std::vector<unsigned char>& chunk, std::size_t index, float v) {
    if (4 * index + 4 <= chunk.size()) std::memcpy(chunk.data() + 4 * index, &v, sizeof v);
}

// Answers what is wrong with the instance after a restore, or an empty text.
std::string soundAfterRestore(PluginInstance& plugin) {
    // The negated range test also catches NaN, which fails both comparisons.
    for (VstInt32 i = 0; i <= kHighestIndex; ++i) {
        const float v = plugin.getParameter(i);
        if (!(v >= 0.0f && v <= 1.0f)) return format("parameter %d at %g", i, static_cast<double>(v));
    }
    const std::vector<unsigned char> saved = saveChunk(plugin);
    if (saved.size() != kChunkBytes) return format("a saved chunk of %zu bytes", saved.size());
    float marker = 0.0f;
    std::memcpy(&marker, saved.data(), sizeof marker);
    if (marker != 300.0f) return format("a saved chunk with %g for its format marker", static_cast<double>(marker));
    // The label field is the 40 bytes after the 4-byte marker, and it must hold at least one zero
    // byte.
    if (!std::memchr(saved.data() + 4, 0, 40)) return "a saved label without its terminator";
    // One block of audio through the restored instance; both output channels must come out finite.
    Stream stream(plugin, kRate, kBlock);
    stream.runLineUp(kBlock);
    if (!allFinite(stream.out(0), kBlock) || !allFinite(stream.out(1), kBlock)) return "output that is not finite";
    return {};
}

void roundTrips(const Options& options, Report& report) {
    // Five round trips per step of strictness.
    const int count = 5 * options.strictness;
    auto library = loadPlugin(options);
    auto random = randomFor(options, "round trips");
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int n = 0; n < count; ++n) {
        auto first = newInstance(*library);
        std::vector<unsigned char> chunk = saveChunk(*first);
        if (chunk.size() != kChunkBytes) throw CaseError(format("getChunk answered %zu bytes", chunk.size()));
        const char label[] = "Kick drum, room mics";
        // Zeroing the whole field first leaves the 20-character label followed by zero bytes, so
        // its terminator is there without being copied.
        std::memset(chunk.data() + 4, 0, 40);
        std::memcpy(chunk.data() + 4, label, sizeof label - 1);
        // Slot 13 is written inside this loop and then overwritten on the next line, so the random
        // value never reaches the plug-in.
        for (std::size_t i = 11; i <= 27; ++i) putSlot(chunk, i, unit(random));
        putSlot(chunk, 13, 1.0f);  // Instance mode: the meter settings travel with the state
        for (std::size_t i = 75; i <= 101; ++i) putSlot(chunk, i, unit(random));
        // The chunk compared later is the one the plug-in saves after this restore, not the one
        // written above, so the plug-in's own handling of the random values is what must survive
        // the trip into a second instance.
        restoreChunk(*first, chunk);
        const std::vector<unsigned char> saved = saveChunk(*first);

        auto second = newInstance(*library);
        restoreChunk(*second, saved);
        const std::vector<unsigned char> again = saveChunk(*second);
        // The comparison covers `sizeof label` bytes, so the saved label must be followed by its
        // terminator.
        if (std::memcmp(saved.data() + 4, label, sizeof label) != 0)
            report.fail("the label restored", std::string(reinterpret_cast<const char*>(saved.data() + 4), 40));
        if (again != saved) {
            // Finds the first differing byte; when one save is a prefix of the other, `at` stops
            // at the shorter size.
            std::size_t at = 0;
            while (at < std::min(again.size(), saved.size()) && again[at] == saved[at]) ++at;
            report.fail("a new instance given the state to save the same state",
                        format("a difference at byte %zu of %zu (round trip %d)", at, saved.size(), n + 1));
        }
        // Values are compared exactly: a restore that rounds any parameter differently in the new
        // instance fails here.
        for (VstInt32 i = 0; i <= kHighestIndex; ++i)
            if (first->getParameter(i) != second->getParameter(i))
                report.fail("every value the same in the new instance",
                            format("parameter %d %g, saved %g", i, static_cast<double>(second->getParameter(i)),
                                   static_cast<double>(first->getParameter(i))));
    }
    report.note(format("%d random states saved, restored into new instances and saved again unchanged", count));
}

void oddChunks(const Options& options, Report& report) {
    const int count = 100 * options.strictness;
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    auto random = randomFor(options, "odd chunks");
    const std::vector<unsigned char> valid = saveChunk(*plugin);
    const float oddFloats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), -1.0f, 2.0f, 1e30f, -1e30f, 1e-42f, 0.5f};
    int shortOnes = 0;
    for (int n = 0; n < count; ++n) {
        // Half the sizes come from 0 to kChunkBytes inclusive, half from 0 to 2047, so blocks near
        // and below a whole chunk turn up often.
        const std::size_t size = random() % 2 ? random() % (kChunkBytes + 1) : random() % 2048;
        shortOnes += size < kChunkBytes;
        std::vector<unsigned char> chunk(size);
        const char* kind = "random bytes";
        // The case cycles with `n`: random bytes, then a prefix of a valid chunk padded with
        // random bytes, then slots of odd floats.
        switch (n % 3) {
            case 0:
                for (auto& b : chunk) b = static_cast<unsigned char>(random());
                break;
            case 1:
                kind = "a valid chunk cut short or run long";
                for (std::size_t i = 0; i < size; ++i) chunk[i] = i < valid.size() ? valid[i] : static_cast<unsigned char>(random());
                break;
            default:
                kind = "odd floats";
                // Only whole slots are filled; the 1 to 3 bytes left at the end of a size that is
                // not a multiple of 4 stay zero.
                for (std::size_t i = 0; 4 * i + 4 <= size; ++i) putSlot(chunk, i, oddFloats[random() % std::size(oddFloats)]);
                break;
        }
        // Every block goes into the same instance, so each restore starts from whatever the
        // previous odd block left behind.
        restoreChunk(*plugin, chunk);
        if (const std::string wrong = soundAfterRestore(*plugin); !wrong.empty())
            report.fail("every value within 0..1, a whole chunk saved and finite output after any restore",
                        format("after %s, %zu bytes: ", kind, size) + wrong);
    }
    // Sizes no block has: nothing is read, nothing changes.
    const std::vector<unsigned char> before = saveChunk(*plugin);
    // A whole chunk's worth of 0xff bytes: if any of the negative sizes were taken as a length,
    // something would be read and the state would change.
    std::vector<unsigned char> block(kChunkBytes, 0xff);
    for (VstIntPtr size : {VstIntPtr{-1}, VstIntPtr{-596}, static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::min())})
        plugin->dispatch(effSetChunk, 0, size, block.data());
    if (saveChunk(*plugin) != before) report.fail("a negative size to change nothing", "a changed state");
    report.note(format("%d blocks restored (%d shorter than a chunk, random bytes, odd floats, cut-off chunks) and "
                       "negative sizes; every value within 0..1 after each",
                       count, shortOnes));
}

}  // namespace

// Registers both cases under the names the battery reports.
void addStateCases(Battery& battery) {
    battery.add("state, saved and restored into new instances", roundTrips);
    battery.add("state, short, long and random chunks", oddChunks);
}

}  // namespace velunor::validate
