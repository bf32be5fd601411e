/*
 * Wraps one libebur128 state per file: create gives each channel a speaker weight, add feeds
 * blocks and records when each channel's true peak rose, and result reads the integrated loudness,
 * the range and the per-channel peaks at the end. create builds channels_ with one entry per file
 * channel, in channel order, so its indices match libebur128's channel numbers in add and result.
 * Calls go create, then add for every block, then result.
 */
#include "tools/velunor-meter/LoudnessMeter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace velunor::metercli {
namespace {

struct Speaker {
    int channel;  // libebur128's channel type: its weight in the sum
    const char* name;
};

// The file's speaker as the loudness sum weighs it: 1.0 in front, 1.41 for the surrounds, 0 for
// the LFE.
Speaker speakerOf(int mapped) {
    // Front and plain left, right and centre share a weight. Any speaker not listed here is
    // weighed as a centre channel and so is still counted, unlike channels past the sixth of an
    // unmapped file.
    switch (mapped) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT: return {EBUR128_LEFT, "L"};
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT: return {EBUR128_RIGHT, "R"};
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER: return {EBUR128_CENTER, "C"};
        case SF_CHANNEL_MAP_LFE: return {EBUR128_UNUSED, "LFE"};
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_SIDE_LEFT: return {EBUR128_LEFT_SURROUND, "Ls"};
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_SIDE_RIGHT: return {EBUR128_RIGHT_SURROUND, "Rs"};
        default: return {EBUR128_CENTER, "other"};
    }
}

// An unmapped file: the first six channels in the order of a 5.1 file.
Speaker speakerAt(std::size_t channel) {
    static constexpr Speaker kOrder[] = {{EBUR128_LEFT, "L"}, {EBUR128_RIGHT, "R"}, {EBUR128_CENTER, "C"},
                                         {EBUR128_UNUSED, "LFE"}, {EBUR128_LEFT_SURROUND, "Ls"},
                                         {EBUR128_RIGHT_SURROUND, "Rs"}};
    // Past the table's six entries a channel gets EBUR128_UNUSED and stays out of the loudness, so
    // a 7-channel unmapped file counts L R C Ls Rs only.
    return channel < std::size(kOrder) ? kOrder[channel] : Speaker{EBUR128_UNUSED, "other"};
}

}  // namespace

std::unique_ptr<LoudnessMeter> LoudnessMeter::create(int channels, int sampleRate, const std::vector<int>& fileChannelMap,
                                                     std::string& error) {
    // Built with new because the constructor is private and std::make_unique cannot reach it.
    std::unique_ptr<LoudnessMeter> meter(new LoudnessMeter);
    meter->state_.reset(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                                     EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK));
    if (!meter->state_) {
        error = "the loudness meter cannot measure " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // The file's map is used only when it has exactly one entry per channel; a one-channel file
    // ignores it and is always dual mono.
    const auto count = static_cast<std::size_t>(channels);
    for (std::size_t c = 0; c < count; ++c) {
        // A mono programme is heard on both loudspeakers: it counts twice.
        Speaker s = count == 1 ? Speaker{EBUR128_DUAL_MONO, "M"}
                    : fileChannelMap.size() == count ? speakerOf(fileChannelMap[c])
                                                     : speakerAt(c);
        ebur128_set_channel(meter->state_.get(), static_cast<unsigned>(c), s.channel);
        meter->channels_.push_back({s.name, s.channel != EBUR128_UNUSED});
    }
    return meter;
}

bool LoudnessMeter::add(const float* interleaved, long frames, double endSeconds) {
    if (frames <= 0) return true;
    if (ebur128_add_frames_float(state_.get(), interleaved, static_cast<std::size_t>(frames)) != EBUR128_SUCCESS)
        return false;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        double peak = 0.0;
        // ebur128_prev_true_peak gives the peak of the frames just added. Comparing it with the
        // running maximum finds the block in which each channel first reached its highest true
        // peak; a later equal peak keeps the earlier time.
        ebur128_prev_true_peak(state_.get(), static_cast<unsigned>(c), &peak);
        if (peak > channels_[c].truePeak) {
            channels_[c].truePeak = peak;
            channels_[c].truePeakTime = endSeconds;
        }
    }
    return true;
}

LoudnessResult LoudnessMeter::result() const {
    LoudnessResult r;
    r.channels = channels_;
    // Both figures cover the whole file. The true peaks read below replace the running maxima
    // copied from channels_, while truePeakTime keeps the time that add recorded.
    ebur128_loudness_global(state_.get(), &r.integratedLufs);
    ebur128_loudness_range(state_.get(), &r.rangeLu);
    for (std::size_t c = 0; c < r.channels.size(); ++c) {
        ebur128_true_peak(state_.get(), static_cast<unsigned>(c), &r.channels[c].truePeak);
        ebur128_sample_peak(state_.get(), static_cast<unsigned>(c), &r.channels[c].samplePeak);
    }
    return r;
}

std::string LoudnessMeter::libraryVersion() {
    int major = 0, minor = 0, patch = 0;
    ebur128_get_version(&major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

double LoudnessResult::maxTruePeak() const { return channels.empty() ? 0.0 : channels[maxTruePeakChannel()].truePeak; }

// Ties go to the lower channel because only a strictly higher peak replaces best: with peaks 0.9,
// 1.1, 1.1 the answer is 1. An empty list gives 0, which maxTruePeak checks for before indexing.
std::size_t LoudnessResult::maxTruePeakChannel() const {
    std::size_t best = 0;
    for (std::size_t c = 1; c < channels.size(); ++c)
        if (channels[c].truePeak > channels[best].truePeak) best = c;
    return best;
}

}  // namespace velunor::metercli
