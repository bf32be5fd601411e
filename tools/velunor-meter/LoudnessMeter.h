#pragma once
// Loudness and true peak by libebur128: integrated loudness (LUFS) and loudness range (LU) over
// the counted channels, true and sample peak per channel. Every channel of the file takes part,
// weighted by its speaker: the file's channel map where it has one, otherwise mono as a channel
// heard on both loudspeakers, stereo as L R and up to six channels as L R C LFE Ls Rs; the LFE
// and channels past the sixth of an unmapped file are not counted.

#include <ebur128.h>

#include <memory>
#include <string>
#include <vector>

namespace velunor::metercli {

struct ChannelLoudness {
    std::string speaker;  // "L", "R", "C", "LFE", "Ls", "Rs", "M" (mono), "other"
    bool counted = true;  // takes part in the loudness
    double truePeak = 0.0;        // linear, 1.0 = 0 dBTP
    double truePeakTime = 0.0;    // seconds: end of the block in which it was first reached
    double samplePeak = 0.0;      // linear, 1.0 = 0 dBFS
};

struct LoudnessResult {
    double integratedLufs = 0.0;  // -inf when no block passed the gates (silence)
    double rangeLu = 0.0;
    std::vector<ChannelLoudness> channels;
    // The highest true peak of any channel, and its channel (0-based).
    double maxTruePeak() const;
    std::size_t maxTruePeakChannel() const;
};

class LoudnessMeter {
public:
    // `fileChannelMap`: libsndfile's speaker per channel, or empty. Null with a message when
    // libebur128 cannot measure this layout.
    static std::unique_ptr<LoudnessMeter> create(int channels, int sampleRate, const std::vector<int>& fileChannelMap,
                                                 std::string& error);
    // One block of interleaved, finite samples, ending at `endSeconds` into the file.
    bool add(const float* interleaved, long frames, double endSeconds);
    LoudnessResult result() const;

    // "1.2.6"
    static std::string libraryVersion();

private:
    struct Destroyer {
        void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
    };
    LoudnessMeter() = default;
    std::unique_ptr<ebur128_state, Destroyer> state_;
    std::vector<ChannelLoudness> channels_;
};

}  // namespace velunor::metercli
