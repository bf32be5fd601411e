/*
 * Provides the helpers the cases share: formatted messages, and loading the plug-in and opening
 * instances, where any failure becomes a CaseError that ends the case. A Stream holds its instance
 * by reference. It sets the rate and block size and resumes the instance when it is built, and
 * suspends it when it is destroyed, so the instance must outlive it. runLineUp feeds the line-up
 * signal and keeps its frame position between calls. Meter readings and state chunks are read
 * through the instance's dispatch.
 */
#include "tools/velunor-host/validate/Rig.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <numbers>

namespace velunor::validate {

std::string format(const char* text, ...) {
    char buffer[512];
    va_list args;
    va_start(args, text);
    // Results longer than 511 characters are cut short, and the terminator always fits.
    std::vsnprintf(buffer, sizeof buffer, text, args);
    va_end(args);
    return buffer;
}

std::unique_ptr<PluginLibrary> loadPlugin(const Options& options) {
    std::string error;
    auto library = PluginLibrary::load(options.plugin, error);
    // The loader's error text becomes the case's message.
    if (!library) throw CaseError(error);
    return library;
}

std::unique_ptr<PluginInstance> newInstance(const PluginLibrary& library) {
    std::string error;
    auto plugin = PluginInstance::create(library, error);
    if (!plugin) throw CaseError(error);
    // Callers receive an instance that is already opened.
    plugin->dispatch(effOpen);
    return plugin;
}

std::mt19937_64 randomFor(const Options& options, const std::string& salt) {
    // The same seed and salt give the same sequence, and different salts give each case a sequence
    // of its own.
    return std::mt19937_64(options.seed ^ std::hash<std::string>{}(salt));
}

float lineUp(int channel, std::int64_t frame, double rate) {
    const double hz = channel ? 1500.0 : 1000.0;
    const double amplitude = channel ? 0.2 : 0.25;
    // fmod keeps the phase in [0, 1), so the sine's argument stays small at any frame count. At
    // 48000 Hz, frame 12 on the left is 0.25 cycles, which gives a sample of 0.25.
    const double cycles = std::fmod(static_cast<double>(frame) * hz / rate, 1.0);
    return static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * cycles));
}

Stream::Stream(PluginInstance& plugin, double rate, VstInt32 maxFrames)
    : plugin_(plugin), rate_(rate) {
    // The buffers hold at least one frame even when maxFrames is 0 or negative, but the plug-in is
    // still told the raw maxFrames.
    const auto size = static_cast<std::size_t>(std::max<VstInt32>(maxFrames, 1));
    inL_.resize(size);
    inR_.resize(size);
    outL_.resize(size);
    outR_.resize(size);
    // The rate and block size are set while the instance is suspended, and only then is it
    // resumed.
    plugin_.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    plugin_.dispatch(effSetBlockSize, 0, maxFrames);
    plugin_.dispatch(effMainsChanged, 0, 1);
}

Stream::~Stream() { plugin_.dispatch(effMainsChanged, 0, 0); }

void Stream::run(const float* left, const float* right, VstInt32 frames, bool inPlace) {
    // frames is clamped to the buffers' size, so with 512-frame buffers a request of 1024 runs 512
    // frames and -1 runs none. Output samples past n keep their earlier contents.
    const auto n = static_cast<std::size_t>(std::clamp<VstInt32>(frames, 0, static_cast<VstInt32>(inL_.size())));
    if (inPlace) {
        // In place, the input is copied into the output buffers, and the same arrays are passed as
        // both inputs and outputs.
        std::memcpy(outL_.data(), left, n * sizeof(float));
        std::memcpy(outR_.data(), right, n * sizeof(float));
        float* buffers[2] = {outL_.data(), outR_.data()};
        plugin_.processReplacing(buffers, buffers, static_cast<VstInt32>(n));
        return;
    }
    std::memcpy(inL_.data(), left, n * sizeof(float));
    std::memcpy(inR_.data(), right, n * sizeof(float));
    float* inputs[2] = {inL_.data(), inR_.data()};
    float* outputs[2] = {outL_.data(), outR_.data()};
    plugin_.processReplacing(inputs, outputs, static_cast<VstInt32>(n));
}

void Stream::runLineUp(VstInt32 frames) {
    std::vector<float> l(static_cast<std::size_t>(frames)), r(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < l.size(); ++i) {
        l[i] = lineUp(0, lineUpFrame_, rate_);
        // The counter advances once per frame, after the right channel reads it, so both channels
        // use the same frame and the next call continues the phase.
        r[i] = lineUp(1, lineUpFrame_++, rate_);
    }
    run(l.data(), r.data(), frames);
}

MeterReadings readMeters(PluginInstance& plugin) {
    MeterReadings readings{};
    // The request passes the record's size as the value, and only an answer of 1 counts as filled.
    if (plugin.dispatch(effVendorSpecific, kMeterReadingsRequest, sizeof readings, &readings) != 1)
        throw CaseError("the plug-in does not answer the meter readings request");
    return readings;
}

std::vector<double> needles(const MeterReadings& r) {
    std::vector<double> shown{r.level[0], r.level[1]};
    if (r.meterType == static_cast<VstInt32>(velunor::MeterType::RMS)) {
        // A negative mean square is taken as 0 before the root. The result has 2 values, or 4 for
        // the RMS meter.
        shown.push_back(std::sqrt(std::max(r.meanSquare[0], 0.0)));
        shown.push_back(std::sqrt(std::max(r.meanSquare[1], 0.0)));
    }
    return shown;
}

std::vector<unsigned char> saveChunk(PluginInstance& plugin) {
    void* data = nullptr;
    // The plug-in points data at memory it keeps, which is copied at once. A size of 0 or less, or
    // a null pointer, gives an empty vector.
    const VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &data);
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

void restoreChunk(PluginInstance& plugin, const std::vector<unsigned char>& chunk) {
    // On the heap at its exact size: a read past the end meets the sanitizer's red zone.
    std::unique_ptr<unsigned char[]> block(new unsigned char[std::max<std::size_t>(chunk.size(), 1)]);
    // An empty chunk still gets a one-byte block, so the pointer passed is never null while the
    // size passed is 0.
    if (!chunk.empty()) std::memcpy(block.get(), chunk.data(), chunk.size());
    plugin.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), block.get());
}

bool allFinite(const float* samples, VstInt32 frames) {
    // A count of 0 or less checks nothing and answers true.
    for (VstInt32 i = 0; i < frames; ++i)
        if (!std::isfinite(samples[i])) return false;
    return true;
}

}  // namespace velunor::validate
