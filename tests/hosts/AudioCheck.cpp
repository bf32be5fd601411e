// Checks a host's export against the take the host recorded: the take as one mono file per
// channel (as a DAW records it), the export as one file with a channel each, of the same length.
//   velunor_host_audio_check TAKE-1.wav TAKE-2.wav EXPORT.wav same
//   velunor_host_audio_check TAKE-1.wav TAKE-2.wav EXPORT.wav gain DB
// "same" passes when every sample is bit for bit the take's; "gain" when every sample is the
// take's times 10^(DB/20), each within one step of a float of that product. Exit status 0 when
// the export passes, 1 when it does not (or a file cannot be read), 2 for a bad command line.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Audio {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    float at(sf_count_t frame, int channel) const {
        return samples[static_cast<std::size_t>(frame * info.channels + channel)];
    }
};

bool read(const char* path, Audio& audio) {
    SNDFILE* file = sf_open(path, SFM_READ, &audio.info);
    if (!file) {
        std::fprintf(stderr, "velunor_host_audio_check: cannot read '%s': %s\n", path, sf_strerror(nullptr));
        return false;
    }
    audio.samples.resize(static_cast<std::size_t>(audio.info.frames * audio.info.channels));
    const bool whole = sf_readf_float(file, audio.samples.data(), audio.info.frames) == audio.info.frames;
    sf_close(file);
    if (!whole) std::fprintf(stderr, "velunor_host_audio_check: '%s' ends early\n", path);
    return whole;
}

int usage() {
    std::fputs("usage: velunor_host_audio_check TAKE-1.wav TAKE-2.wav EXPORT.wav same\n"
               "       velunor_host_audio_check TAKE-1.wav TAKE-2.wav EXPORT.wav gain DB\n",
               stderr);
    return 2;
}

double levelDb(const Audio& audio, int channel) {
    double sum = 0.0;
    for (sf_count_t n = 0; n < audio.info.frames; ++n) {
        const double x = audio.at(n, channel);
        sum += x * x;
    }
    return 10.0 * std::log10(sum / static_cast<double>(audio.info.frames));
}

// How far `actual` lies from `expected`, in steps of a float at `expected`.
double floatSteps(float actual, double expected) {
    const auto nearest = static_cast<float>(std::fabs(expected));
    const double step = static_cast<double>(std::nextafter(nearest, std::numeric_limits<float>::infinity()) - nearest);
    return std::fabs(static_cast<double>(actual) - expected) / step;
}

}  // namespace

int main(int argc, char** argv) {
    const bool same = argc == 5 && std::strcmp(argv[4], "same") == 0;
    const bool gain = argc == 6 && std::strcmp(argv[4], "gain") == 0;
    char* end = nullptr;
    const double db = gain ? std::strtod(argv[5], &end) : 0.0;
    if ((!same && !gain) || (gain && (end == argv[5] || *end || !std::isfinite(db)))) return usage();

    Audio take[2], exported;
    if (!read(argv[1], take[0]) || !read(argv[2], take[1]) || !read(argv[3], exported)) return 1;
    const char* slash = std::strrchr(argv[3], '/');
    const char* name = slash ? slash + 1 : argv[3];
    for (const Audio& t : take) {
        if (t.info.channels != 1 || t.info.frames != exported.info.frames ||
            t.info.samplerate != exported.info.samplerate) {
            std::printf("%s: %ld frames at %d Hz, the take's files %ld and %ld frames at %d Hz with %d and %d "
                        "channels: not comparable\n",
                        name, static_cast<long>(exported.info.frames), exported.info.samplerate,
                        static_cast<long>(take[0].info.frames), static_cast<long>(take[1].info.frames),
                        take[0].info.samplerate, take[0].info.channels, take[1].info.channels);
            return 1;
        }
    }
    if (exported.info.channels != 2 || exported.info.frames == 0) {
        std::printf("%s: %d channels, %ld frames: not a stereo export of the take\n", name, exported.info.channels,
                    static_cast<long>(exported.info.frames));
        return 1;
    }

    const double factor = std::pow(10.0, db / 20.0);
    long differing = 0;
    sf_count_t firstFrame = -1;
    int firstChannel = 0;
    double worstSteps = 0.0;
    for (sf_count_t n = 0; n < exported.info.frames; ++n) {
        for (int c = 0; c < 2; ++c) {
            const float x = take[c].at(n, 0);
            const float y = exported.at(n, c);
            bool wrong = false;
            if (same) {
                wrong = std::memcmp(&x, &y, sizeof x) != 0;
            } else {
                const double steps = floatSteps(y, static_cast<double>(x) * factor);
                worstSteps = std::max(worstSteps, std::isnan(steps) ? 1e9 : steps);
                wrong = !(steps <= 1.0);
            }
            if (wrong && differing++ == 0) {
                firstFrame = n;
                firstChannel = c;
            }
        }
    }

    std::printf("%s: %ld frames, level %+.4f dB and %+.4f dB against the take\n", name,
                static_cast<long>(exported.info.frames), levelDb(exported, 0) - levelDb(take[0], 0),
                levelDb(exported, 1) - levelDb(take[1], 0));
    if (differing) {
        std::printf("%s: %ld samples are not %s, the first at frame %ld of channel %d: %.9g where the take has "
                    "%.9g\n",
                    name, differing, same ? "the take's bit for bit" : "the take's times that gain",
                    static_cast<long>(firstFrame), firstChannel + 1,
                    static_cast<double>(exported.at(firstFrame, firstChannel)),
                    static_cast<double>(take[firstChannel].at(firstFrame, 0)));
        return 1;
    }
    if (same) {
        std::printf("%s: every sample is the take's, bit for bit\n", name);
    } else {
        std::printf("%s: every sample is the take's times %.6f (%+.2f dB), the largest error %.2f of a float's step\n",
                    name, factor, db, worstSteps);
    }
    return 0;
}
