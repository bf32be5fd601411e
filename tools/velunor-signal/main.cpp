// velunor-signal: test signals and comparisons for the demo and for checking a processed file.
//   velunor-signal sine OUT.wav [--freq HZ] [--seconds S] [--rate HZ] [--channels 1|2] [--level DBFS]
//   velunor-signal compare REFERENCE.wav OTHER.wav [--skip SECONDS]
// sine writes a 32-bit float WAV; compare says whether the sample data are bit-identical and how
// many dB louder OTHER is than REFERENCE per channel (RMS after the skipped start). Options may
// stand anywhere; a word that looks like an option is never taken for a file name.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/ArgumentReader.h"
#include "tools/cli/StandardOptions.h"
#include "tools/cli/StrictNumber.h"

namespace {

// Lets a SoundFile close its handle on every return path, including the early error returns in
// sine, readAll and compare.
struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr const char* kUsageText =
    "usage: velunor-signal sine OUT.wav [--freq HZ] [--seconds S] [--rate HZ] [--channels 1|2] [--level DBFS]\n"
    "       velunor-signal compare REFERENCE.wav OTHER.wav [--skip SECONDS]\n";

// Exit status 2 is used for every command-line error, and the usage text always follows the
// optional message.
int usage(const std::string& message = "") {
    if (!message.empty()) std::fprintf(stderr, "velunor-signal: %s\n", message.c_str());
    std::fputs(kUsageText, stderr);
    return 2;
}

// The operands and the numeric options of one command; false (after the message) for a bad line.
bool parse(const std::vector<std::string>& args, std::vector<std::string>& files,
           const std::vector<std::pair<const char*, double*>>& options) {
    // Any word that is not an option becomes an operand, so operands and options may be mixed in
    // any order.
    velunor::cli::ArgumentReader words(args);
    while (words.next()) {
        const std::string& a = words.current();
        if (!words.isOption()) {
            files.push_back(a);
            continue;
        }
        double* target = nullptr;
        // An option that is given twice keeps its last value, because each parse writes into the
        // same double.
        for (const auto& [name, value] : options)
            if (a == name) target = value;
        // The comma expression prints the message and then yields false, so the caller returns 2
        // without printing anything more.
        if (!target) return usage("unknown option '" + a + "'"), false;
        std::string v;
        if (!words.value(v) || !velunor::cli::parseDouble(v, *target))
            return usage(a + " needs a number (got '" + v + "')"), false;
    }
    return true;
}

int sine(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    // These are the defaults used when an option is not given: a 1 kHz stereo tone lasting 2 s at
    // 44.1 kHz and -20 dBFS peak.
    double freq = 1000.0, seconds = 2.0, rate = 44100.0, channels = 2.0, level = -20.0;
    if (!parse(args, files, {{"--freq", &freq}, {"--seconds", &seconds}, {"--rate", &rate},
                             {"--channels", &channels}, {"--level", &level}}))
        return 2;
    if (files.size() != 1) return usage("sine needs one OUT.wav");
    // The channel count arrives as a double and must be exactly 1 or 2. The rate must lie between
    // 1000 and 768000 Hz and the length must be above 0 and at most 3600 s.
    if (!(channels == 1.0 || channels == 2.0) || rate < 1000.0 || rate > 768000.0 || seconds <= 0.0 || seconds > 3600.0)
        return usage();
    const char* path = files[0].c_str();
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = static_cast<int>(channels);
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SoundFile file(sf_open(path, SFM_WRITE, &info));
    if (!file) {
        std::fprintf(stderr, "velunor-signal: cannot write '%s': %s\n", path, sf_strerror(nullptr));
        return 1;
    }
    // With this setting the float WAV is written without a PEAK chunk, so the file holds only the
    // format and the samples.
    sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // The level is a peak level: -20 dBFS gives an amplitude of 0.1.
    const double amplitude = std::pow(10.0, level / 20.0);
    // The length is truncated to whole frames; for example, 2 s at 44100 Hz gives 88200 frames.
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> data(static_cast<std::size_t>(frames * info.channels));
    // Every channel gets the same sample, and the phase is computed from the frame index, so the
    // tone starts at zero.
    for (sf_count_t n = 0; n < frames; ++n)
        for (int c = 0; c < info.channels; ++c)
            data[static_cast<std::size_t>(n * info.channels + c)] = static_cast<float>(
                amplitude * std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(n) / rate));
    // The whole tone is held in memory and written in one call; a short write counts as failure
    // and exits with 1.
    if (sf_writef_float(file.get(), data.data(), frames) != frames) {
        std::fprintf(stderr, "velunor-signal: cannot write '%s'\n", path);
        return 1;
    }
    return 0;
}

bool readAll(const char* path, SF_INFO& info, std::vector<float>& data) {
    SoundFile file(sf_open(path, SFM_READ, &info));
    if (!file) {
        std::fprintf(stderr, "velunor-signal: cannot read '%s': %s\n", path, sf_strerror(nullptr));
        return false;
    }
    data.resize(static_cast<std::size_t>(info.frames * info.channels));
    // A read that returns fewer frames than the header states counts as failure, but no message is
    // printed for it.
    return sf_readf_float(file.get(), data.data(), info.frames) == info.frames;
}

int compare(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    double skip = 0.0;
    if (!parse(args, files, {{"--skip", &skip}})) return 2;
    if (files.size() != 2) return usage("compare needs REFERENCE.wav and OTHER.wav");
    if (skip < 0.0) return usage("--skip needs a time of 0 seconds or more");
    SF_INFO a{}, b{};
    std::vector<float> x, y;
    if (!readAll(files[0].c_str(), a, x) || !readAll(files[1].c_str(), b, y)) return 1;
    // Because of the short-circuit, memcmp runs only when the channel and frame counts match, and
    // then both buffers are the same size.
    const bool identical = a.channels == b.channels && a.frames == b.frames &&
                           std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
    std::printf("sample data bit-identical: %s\n", identical ? "yes" : "no");
    if (a.frames != b.frames) {
        std::printf("frames differ: %ld and %ld\n", static_cast<long>(a.frames), static_cast<long>(b.frames));
        return 1;
    }
    // The skip is converted using the reference's sample rate; for example, --skip 0.5 at 48000 Hz
    // starts at frame 24000.
    const auto start = static_cast<sf_count_t>(skip * a.samplerate);
    // The loop runs over OTHER's channels, and a reference channel that does not exist is replaced
    // by the reference's first channel.
    for (int c = 0; c < b.channels; ++c) {
        const int ca = c < a.channels ? c : 0;  // a mono reference feeds both channels
        double sa = 0.0, sb = 0.0;
        for (sf_count_t n = start; n < a.frames; ++n) {
            const double va = x[static_cast<std::size_t>(n * a.channels + ca)];
            const double vb = y[static_cast<std::size_t>(n * b.channels + c)];
            sa += va * va;
            sb += vb * vb;
        }
        // Each level is the mean square in dB, that is, RMS in dBFS. The default -20 dBFS sine,
        // with amplitude 0.1, reads about -23.01 dBFS, and a silent channel gives -inf.
        const double levelA = 10.0 * std::log10(sa / static_cast<double>(a.frames - start));
        const double levelB = 10.0 * std::log10(sb / static_cast<double>(a.frames - start));
        std::printf("channel %d: %.4f dBFS -> %.4f dBFS, difference %+.4f dB\n", c + 1, levelA, levelB,
                    levelB - levelA);
    }
    return 0;
}

}  // namespace

// The standard help and version requests are handled before the command word is read.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (velunor::cli::standardRequest(args)) {
        case velunor::cli::StandardRequest::Help: std::fputs(kUsageText, stdout); return 0;
        case velunor::cli::StandardRequest::Version: velunor::cli::printVersion("velunor-signal"); return 0;
        case velunor::cli::StandardRequest::None: break;
    }
    if (args.empty()) return usage();
    // The command word is removed, so sine and compare see only their own operands and options.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "sine") return sine(rest);
    if (args[0] == "compare") return compare(rest);
    return usage("unknown command '" + args[0] + "'");
}
