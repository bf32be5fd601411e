// Every request a host may send, including the ones it should not: each opcode from 0 to 127 with
// null pointers and out-of-range indices and values, texts asked of every parameter in every state,
// blocks of no frames or a negative count, and rates and block sizes no audio interface has.

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

constexpr VstInt32 kHighestOpcode = 127;
constexpr std::size_t kBufferBytes = 4096;
const VstInt32 kIndices[] = {INT_MIN, -1, 0, 1, 2, 16, 17, 63, 64, 65, 67, 69, 100, 127, 1000, INT_MAX};
const VstIntPtr kValues[] = {std::numeric_limits<VstIntPtr>::min(), -596, -1, 0, 1, 2, 596, 4096,
                             std::numeric_limits<VstIntPtr>::max()};
const float kOpts[] = {0.0f, -1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};

// Where the published interface makes `value` a pointer, only null or a real record will do.
bool valueIsPointer(VstInt32 opcode) { return opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement; }
// Requests whose pointer is a text the host sends.
bool takesText(VstInt32 opcode) { return opcode == effSetProgramName || opcode == effString2Parameter || opcode == effCanDo; }

// A buffer on the heap at its exact size, so that a sanitizer sees a write or read past it.
struct ExactBuffer {
    explicit ExactBuffer(std::size_t size, unsigned char fill = 0) : bytes(new unsigned char[size]) {
        std::memset(bytes.get(), fill, size);
    }
    void* get() const { return bytes.get(); }
    std::unique_ptr<unsigned char[]> bytes;
};

// Answers what is wrong with the instance after the sweep, or an empty text.
std::string stillSound(PluginInstance& plugin, const std::string& name) {
    if (plugin.text(effGetEffectName) != name) return "a different effect name: \"" + plugin.text(effGetEffectName) + "\"";
    plugin.setParameter(0, 0.0f);
    plugin.dispatch(effSetSpeakerArrangement, 0, 0, nullptr);
    Stream stream(plugin, 48000.0, 512);
    std::vector<float> l(512), r(512);
    for (std::size_t i = 0; i < l.size(); ++i) {
        l[i] = lineUp(0, static_cast<std::int64_t>(i), 48000.0);
        r[i] = lineUp(1, static_cast<std::int64_t>(i), 48000.0);
    }
    stream.run(l.data(), r.data(), 512);
    if (std::memcmp(stream.out(0), l.data(), sizeof(float) * l.size()) != 0 ||
        std::memcmp(stream.out(1), r.data(), sizeof(float) * r.size()) != 0)
        return "output with Process off that is not its input";
    if (saveChunk(plugin).size() == 0) return "no state to save";
    return {};
}

void everyOpcode(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    const std::string name = plugin->text(effGetEffectName);
    long calls = 0;
    for (VstInt32 opcode = 0; opcode <= kHighestOpcode; ++opcode) {
        if (opcode == effClose) continue;  // ends the instance; every case closes its instances
        for (VstInt32 index : kIndices) {
            for (VstIntPtr value : kValues) {
                if (valueIsPointer(opcode) && value != 0) continue;
                for (float opt : kOpts) {
                    plugin->dispatch(opcode, index, value, nullptr, opt);
                    ++calls;
                }
            }
            // A zeroed record or buffer, larger than any the interface describes; effEditOpen's
            // pointer is a window, which the editor's cases try.
            if (opcode == effEditOpen) continue;
            for (VstIntPtr value : {VstIntPtr{0}, VstIntPtr{-1}, VstIntPtr{1}, VstIntPtr{596}, VstIntPtr{4096}}) {
                ExactBuffer buffer(kBufferBytes), record(kBufferBytes);
                if (valueIsPointer(opcode)) value = reinterpret_cast<VstIntPtr>(record.get());
                plugin->dispatch(opcode, index, value, buffer.get(), 0.0f);
                ++calls;
            }
            if (takesText(opcode)) {
                ExactBuffer endless(kBufferBytes, 'A');  // a text without a terminator
                plugin->dispatch(opcode, index, 0, endless.get(), 0.0f);
                ++calls;
            }
        }
    }
    if (const std::string wrong = stillSound(*plugin, name); !wrong.empty())
        report.fail("the instance to work as before after every request", wrong);
    report.note(format("%ld requests, opcodes 0 to %d but effClose; the instance still works after them", calls,
                       kHighestOpcode));
}

struct TextRequest {
    VstInt32 opcode;
    const char* name;
    std::size_t bytes;  // the limit, terminator included
};

const TextRequest kTextRequests[] = {
    {effGetParamLabel, "effGetParamLabel", 9},     {effGetParamDisplay, "effGetParamDisplay", 9},
    {effGetParamName, "effGetParamName", 9},       {effGetProgramName, "effGetProgramName", 24},
    {effGetProgramNameIndexed, "effGetProgramNameIndexed", 24},
    {effGetEffectName, "effGetEffectName", 32},    {effGetVendorString, "effGetVendorString", 64},
    {effGetProductString, "effGetProductString", 64},
};

void textLimits(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    const VstInt32 params = plugin->effect()->numParams;
    const float values[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.999f, 1.0f};
    long answers = 0;
    std::size_t longest = 0;
    std::string longestText;
    auto ask = [&](const TextRequest& r, VstInt32 index) {
        // At the exact size a host allocates, with a guard behind it to see a write past it.
        ExactBuffer exact(r.bytes);
        plugin->dispatch(r.opcode, index, 0, exact.get());
        std::vector<char> guarded(r.bytes + 64, '#');
        plugin->dispatch(r.opcode, index, 0, guarded.data());
        ++answers;
        // An answer may leave the buffer as it was (a request it does not know); one it writes
        // ends within the limit.
        std::size_t written = r.bytes + 64;
        while (written > 0 && guarded[written - 1] == '#') --written;
        if (written == 0) return;
        if (!std::memchr(guarded.data(), 0, r.bytes) || written > r.bytes) {
            report.fail(format("at most %zu characters and the terminator from %s", r.bytes - 1, r.name),
                        format("%zu bytes for index %d: \"%.*s\"", written, index, static_cast<int>(written), guarded.data()));
            return;
        }
        const std::size_t length = std::strlen(guarded.data());
        if (length >= longest) {
            longest = length;
            longestText = std::string(r.name) + " \"" + guarded.data() + "\"";
        }
    };
    for (const TextRequest& r : kTextRequests) {
        const bool perParameter = r.opcode == effGetParamLabel || r.opcode == effGetParamDisplay || r.opcode == effGetParamName;
        if (!perParameter) {
            for (VstInt32 index : {-1, 0, 1, 2, 127}) ask(r, index);
            continue;
        }
        // Every parameter's text at values across its range, with every other parameter as it stands.
        for (VstInt32 index = -1; index <= params; ++index) {
            for (float v : values) {
                if (index >= 0 && index < params) plugin->setParameter(index, v);
                ask(r, index);
            }
        }
    }
    report.note(format("%ld answers, each within its limit; the longest %s", answers, longestText.c_str()));
}

void oddFrameCounts(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    auto plugin = newInstance(*library);
    plugin->setParameter(0, 1.0f);
    Stream stream(*plugin, 48000.0, 512);
    AEffect* e = plugin->effect();
    constexpr float kGuard = 12345.0f;
    std::vector<float> in(512, 0.25f), outL(512, kGuard), outR(512, kGuard);
    std::vector<double> inD(512, 0.25), outD(512, 12345.0);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {outL.data(), outR.data()};
    double* insD[2] = {inD.data(), inD.data()};
    double* outsD[2] = {outD.data(), outD.data()};
    for (VstInt32 frames : {0, -1, -512, INT_MIN}) {
        e->processReplacing(e, ins, outs, frames);
        if (e->process) e->process(e, ins, outs, frames);
        if (e->processDoubleReplacing) e->processDoubleReplacing(e, insD, outsD, frames);
        for (std::size_t i = 0; i < outL.size(); ++i)
            if (outL[i] != kGuard || outR[i] != kGuard || outD[i] != 12345.0) {
                report.fail("nothing written for a block of " + std::to_string(frames) + " frames",
                            format("sample %zu written", i));
                break;
            }
    }
    // No buffers at all: nothing to read or write.
    e->processReplacing(e, nullptr, nullptr, 512);
    float* none[2] = {nullptr, nullptr};
    e->processReplacing(e, none, none, 512);
    stream.runLineUp(512);
    if (!allFinite(stream.out(0), 512) || !allFinite(stream.out(1), 512))
        report.fail("finite output afterwards", "output that is not finite");
    report.note("blocks of 0, -1, -512 and INT_MIN frames write nothing; null buffers are survived");
}

void oddRatesAndBlocks(const Options& options, Report& report) {
    auto library = loadPlugin(options);
    int runs = 0;
    for (bool process : {false, true}) {
        auto plugin = newInstance(*library);
        plugin->setParameter(0, process ? 1.0f : 0.0f);
        plugin->setParameter(8, process ? 1.0f : 0.0f);
        for (float rate : {0.0f, -44100.0f, 1.0f, 1000.0f, 8000.0f, 1e9f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()}) {
            for (VstIntPtr block : {VstIntPtr{0}, VstIntPtr{-1}, VstIntPtr{1}, static_cast<VstIntPtr>(INT_MAX)}) {
                ++runs;
                plugin->dispatch(effSetSampleRate, 0, 0, nullptr, rate);
                plugin->dispatch(effSetBlockSize, 0, block);
                plugin->dispatch(effMainsChanged, 0, 1);
                // Hosts may send more frames than they announced.
                std::vector<float> l(1024), r(1024), outL(1024), outR(1024);
                for (std::size_t i = 0; i < l.size(); ++i) {
                    l[i] = lineUp(0, static_cast<std::int64_t>(i), 48000.0);
                    r[i] = lineUp(1, static_cast<std::int64_t>(i), 48000.0);
                }
                float* ins[2] = {l.data(), r.data()};
                float* outs[2] = {outL.data(), outR.data()};
                plugin->processReplacing(ins, outs, 1024);
                plugin->dispatch(effMainsChanged, 0, 0);
                const std::string where = format("rate %g, block size %ld: ", static_cast<double>(rate), static_cast<long>(block));
                if (!process && (outL != l || outR != r)) report.fail("Process off bit for bit", where + "a difference");
                if (!allFinite(outL.data(), 1024) || !allFinite(outR.data(), 1024))
                    report.fail("finite output", where + "output that is not finite");
            }
        }
    }
    report.note(format("%d streams at rates of 0, negative, 1 Hz to 1 GHz, Inf and NaN, and block sizes of 0, -1, 1 and "
                       "INT_MAX", runs));
}

}  // namespace

void addOpcodeCases(Battery& battery) {
    battery.add("opcodes 0 to 127, null pointers and out-of-range indices and values", everyOpcode);
    battery.add("opcodes, text answers within their limits", textLimits);
    battery.add("opcodes, blocks of zero and negative frame counts", oddFrameCounts);
    battery.add("opcodes, odd sample rates and block sizes", oddRatesAndBlocks);
}

}  // namespace velunor::validate
