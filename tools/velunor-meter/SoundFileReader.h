#pragma once
// One audio file opened with libsndfile (WAV, AIFF, FLAC, Ogg and whatever else it reads), read
// once from start to end in blocks of interleaved floats.

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

namespace velunor::metercli {

class SoundFileReader {
public:
    // Null, with the reason in `error`, for a file libsndfile cannot open or one without audio.
    static std::unique_ptr<SoundFileReader> open(const std::string& path, std::string& error);

    int channels() const { return info_.channels; }
    int sampleRate() const { return info_.samplerate; }
    long long frames() const { return info_.frames; }
    // "WAV (Microsoft), 24 bit PCM"
    std::string formatName() const;
    // The file's speaker for each channel (libsndfile's SF_CHANNEL_MAP_*), or an empty list when
    // the file names none.
    std::vector<int> channelMap() const;

    // Up to `frames` frames into `interleaved` (frames x channels floats); 0 at the end. False when
    // the file could not be read on, with the reason in `error`.
    bool read(float* interleaved, long frames, long& got, std::string& error);

private:
    struct Closer {
        void operator()(SNDFILE* f) const { sf_close(f); }
    };
    std::unique_ptr<SNDFILE, Closer> file_;
    SF_INFO info_{};
};

}  // namespace velunor::metercli
