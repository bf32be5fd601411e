#pragma once
// What the battery's cases share: the plug-in loaded and its instances made as a host makes them,
// stereo streams of blocks, the meters' readings, state chunks and the line-up signal.

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ParameterIndex.h"
#include "host/MeterReadings.h"
#include "tools/hosting/PluginInstance.h"
#include "tools/hosting/PluginLibrary.h"
#include "tools/hosting/ProcessResources.h"
#include "tools/velunor-host/validate/Battery.h"

namespace velunor::validate {

using hosting::PluginInstance;
using hosting::PluginLibrary;

// Ends a case that cannot go on; its line shows the message.
using CaseError = std::runtime_error;

std::string format(const char* text, ...) __attribute__((format(printf, 1, 2)));

std::unique_ptr<PluginLibrary> loadPlugin(const Options& options);
// effOpen done.
std::unique_ptr<PluginInstance> newInstance(const PluginLibrary& library);

// Repeatable from the run's seed; each case draws from its own.
std::mt19937_64 randomFor(const Options& options, const std::string& salt);

// The line-up signal: a 1 kHz sine at -12 dBFS on the left, 1.5 kHz at -14 dBFS on the right.
float lineUp(int channel, std::int64_t frame, double rate);

// A stereo stream through one instance: rate and block size set, resumed while it lives.
class Stream {
public:
    Stream(PluginInstance& plugin, double rate, VstInt32 maxFrames);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Runs `frames` of both inputs through the plug-in; in place, the host hands the plug-in the
    // same buffers as inputs and outputs.
    void run(const float* left, const float* right, VstInt32 frames, bool inPlace = false);
    // Runs the line-up signal, continuing where the last call left it.
    void runLineUp(VstInt32 frames);
    const float* out(int channel) const { return (channel ? outR_ : outL_).data(); }
    double rate() const { return rate_; }

private:
    PluginInstance& plugin_;
    double rate_;
    std::vector<float> inL_, inR_, outL_, outR_;
    std::int64_t lineUpFrame_ = 0;
};

// The selected meter's readings, through the plug-in's own request (host/MeterReadings.h).
MeterReadings readMeters(PluginInstance& plugin);
// What the needles show: the level and, for the RMS meter, the root of the mean square.
std::vector<double> needles(const MeterReadings& readings);

// A copy of what getChunk hands over.
std::vector<unsigned char> saveChunk(PluginInstance& plugin);
// setChunk from a block of exactly the chunk's size, so that a sanitizer sees any read past it.
void restoreChunk(PluginInstance& plugin, const std::vector<unsigned char>& chunk);

bool allFinite(const float* samples, VstInt32 frames);

using Resources = hosting::ProcessResources;

}  // namespace velunor::validate
