// AudioStream's audio files, read with libsndfile.
#include <sndfile.h>

#include "tools/velunor-host/AudioStream.h"

namespace velunor::hostcli {

const bool AudioStream::kReadsFiles = true;

bool AudioStream::loadFile(const std::string& path, std::string& error) {
    SF_INFO info{};
    // No handle exists yet, so sf_strerror(nullptr) reports why the last open failed.
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read audio file '" + path + "': " + sf_strerror(nullptr);
        return false;
    }
    // Only mono and stereo files with a positive sample rate are kept, and the file is closed on
    // each error path.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(file);
        error = "'" + path + "' has " + std::to_string(info.channels) + " channels; 1 or 2 are supported";
        return false;
    }
    const auto frames = static_cast<std::size_t>(info.frames);
    std::vector<float> interleaved(frames * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // A count of zero or less leaves an empty stream. A short read keeps only the frames actually
    // read.
    const auto n = static_cast<std::size_t>(got > 0 ? got : 0);
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    left_.resize(n);
    // right_ starts as zeros, so a mono file's right channel plays silence. For a stereo file,
    // frame i takes the interleaved samples 2i and 2i+1.
    right_.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        left_[i] = interleaved[i * static_cast<std::size_t>(channels_)];
        if (channels_ == 2) right_[i] = interleaved[i * 2 + 1];
    }
    return true;
}

}  // namespace velunor::hostcli
