/*
 * Feeds a plug-in audio block by block from a worker thread, paced to real time. The input is
 * either a sine tone or a loaded file's samples, which turn to silence once the file ends. start
 * calls stop first and stop joins the thread, so start never leaves two run loops going.
 */
#include "tools/velunor-host/AudioStream.h"

#include <chrono>
#include <cmath>

namespace velunor::hostcli {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void AudioStream::playTone() {
    tone_ = true;
    channels_ = 2;
    sampleRate_ = kToneSampleRate;
    left_.clear();
    right_.clear();
}

void AudioStream::start(hosting::PluginInstance& plugin) {
    stop();
    running_ = true;
    thread_ = std::thread([this, &plugin] { run(plugin); });
}

void AudioStream::stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void AudioStream::run(hosting::PluginInstance& plugin) {
    using Clock = std::chrono::steady_clock;
    std::vector<float> inL(kBlockFrames), inR(kBlockFrames), outL(kBlockFrames), outR(kBlockFrames);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    const auto blockDuration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kBlockFrames / sampleRate_));
    // Converts dBFS to linear gain: -20 dBFS gives 10^(-1) = 0.1.
    const double toneAmplitude = std::pow(10.0, kToneDbfs / 20.0);
    const double toneStep = 2.0 * kPi * kToneHz / sampleRate_;
    double tonePhase = 0.0;
    auto deadline = Clock::now();
    std::size_t position = 0;
    while (running_) {
        for (std::size_t i = 0; i < kBlockFrames; ++i, ++position) {
            if (tone_) {
                inL[i] = inR[i] = static_cast<float>(toneAmplitude * std::sin(tonePhase));
                // Wrapping the phase at 2π keeps it small, so the sine keeps its precision over a
                // long run.
                tonePhase = std::fmod(tonePhase + toneStep, 2.0 * kPi);
            } else {
                const bool playing = position < left_.size();
                inL[i] = playing ? left_[position] : 0.0f;
                inR[i] = playing ? right_[position] : 0.0f;
            }
        }
        plugin.processReplacing(inputs, outputs, kBlockFrames);
        // Each deadline is an absolute time one block after the last, rather than a fixed sleep,
        // so time spent in processReplacing does not slow the stream.
        deadline += blockDuration;
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace velunor::hostcli
