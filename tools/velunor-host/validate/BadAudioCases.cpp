// Audio no microphone makes: NaN, signalling NaN, Inf, denormals, full-scale squares and huge
// finite values. With "Process" off they pass bit for bit; after them the output is finite again
// within a few blocks, and every meter reads what an instance that never met them reads, within 1 %,
// within a bounded time.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/velunor-host/validate/Rig.h"

namespace velunor::validate {
namespace {

constexpr VstInt32 kProcess = 0, kMeter = 3, kFiltersIn = 8;
constexpr double kRate = 48000.0;
constexpr VstInt32 kBlock = 480;  // 10 ms
constexpr double kLeadSeconds = 0.3;
constexpr double kBurstSeconds = 0.25;
// How long the meters may take to read the clean signal again: three times the longest fall-back a
// meter starts with (24 dB in 2 s), enough to fall from full scale to the line-up level with room
// to spare.
constexpr double kRecoverySeconds = 6.0;
// Blocks after the bad audio in which the output may still not be finite (a filter's ringing).
constexpr int kBlocksToFiniteOutput = 3;
// Once the readings have agreed this long, they stay together.
constexpr double kAgreeingSeconds = 1.0;
constexpr double kTolerance = 0.01;

const char* const kMeterNames[] = {"VU", "RMS", "PPM"};
const char* const kProcessingNames[] = {"Process off", "Process on", "Process on with the filters"};

struct BadAudio {
    const char* name;
    // What the instance under test gets at frame n of the burst instead of the clean sample.
    float (*sample)(int channel, std::int64_t n, float clean);
};

const BadAudio kBadAudio[] = {
    {"NaN", [](int, std::int64_t n, float clean) { return n % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : clean; }},
    {"signalling NaN",
     [](int, std::int64_t n, float clean) { return n % 7 == 0 ? std::bit_cast<float>(0x7fa00001u) : clean; }},
    {"Inf",
     [](int c, std::int64_t n, float clean) {
         return n % 11 == 0 ? ((n / 11 + c) % 2 ? -1.0f : 1.0f) * std::numeric_limits<float>::infinity() : clean;
     }},
    {"denormals", [](int c, std::int64_t n, float clean) { return clean * 1e-39f * (c ? -1.0f : 1.0f) + (n % 2 ? 1e-45f : 0.0f); }},
    {"full-scale squares", [](int c, std::int64_t n, float) { return ((n / 24 + c) % 2) ? 1.0f : -1.0f; }},
    {"huge finite values (1e30, 3.4e38)",
     [](int c, std::int64_t n, float clean) {
         if (n % 4800 == 100) return c ? -FLT_MAX : FLT_MAX;
         if (n % 4800 == 2500) return c ? 1e30f : -1e30f;
         return clean;
     }},
};

struct Outcome {
    double recoveredAfter = 0.0;  // seconds after the bad audio
    int blocksToFinite = 0;
};

// The instance under test and a clean twin with the same settings, fed the same line-up signal but
// for the burst. Answers what was wrong, or an empty text, and fills `outcome`.
std::string meet(const PluginLibrary& library, const BadAudio& bad, int meter, int processing, Outcome& outcome) {
    auto tested = newInstance(library);
    auto clean = newInstance(library);
    for (PluginInstance* p : {tested.get(), clean.get()}) {
        p->setParameter(kMeter, 0.5f * static_cast<float>(meter));
        p->setParameter(kProcess, processing > 0 ? 1.0f : 0.0f);
        p->setParameter(kFiltersIn, processing > 1 ? 1.0f : 0.0f);
    }
    Stream a(*tested, kRate, kBlock), b(*clean, kRate, kBlock);
    std::vector<float> cleanL(kBlock), cleanR(kBlock), badL(kBlock), badR(kBlock);
    std::int64_t frame = 0, burstFrame = 0;
    const auto blocks = [](double seconds) { return static_cast<int>(seconds * kRate / kBlock + 0.5); };
    const int lead = blocks(kLeadSeconds), burst = blocks(kBurstSeconds);
    const int after = blocks(kRecoverySeconds + kAgreeingSeconds);

    int finiteSince = -1, agreeingSince = -1;
    std::string lastApart;
    for (int block = 0; block < lead + burst + after; ++block) {
        const bool inBurst = block >= lead && block < lead + burst;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i, ++frame) {
            cleanL[i] = lineUp(0, frame, kRate);
            cleanR[i] = lineUp(1, frame, kRate);
            badL[i] = inBurst ? bad.sample(0, burstFrame, cleanL[i]) : cleanL[i];
            badR[i] = inBurst ? bad.sample(1, burstFrame, cleanR[i]) : cleanR[i];
            if (inBurst) ++burstFrame;
        }
        a.run(badL.data(), badR.data(), kBlock);
        b.run(cleanL.data(), cleanR.data(), kBlock);
        if (processing == 0 && (std::memcmp(a.out(0), badL.data(), sizeof(float) * kBlock) != 0 ||
                                std::memcmp(a.out(1), badR.data(), sizeof(float) * kBlock) != 0))
            return format("output that is not the input bit for bit, in block %d", block);
        if (block < lead + burst) continue;

        const int since = block - lead - burst;  // blocks after the burst
        const bool finite = allFinite(a.out(0), kBlock) && allFinite(a.out(1), kBlock);
        if (!finite) finiteSince = -1;
        else if (finiteSince < 0) finiteSince = since;

        const std::vector<double> shown = needles(readMeters(*tested));
        const std::vector<double> wanted = needles(readMeters(*clean));
        bool agree = shown.size() == wanted.size();
        for (std::size_t i = 0; agree && i < shown.size(); ++i) {
            if (!(std::fabs(shown[i] - wanted[i]) <= kTolerance * std::max(std::fabs(wanted[i]), 1e-3))) {
                agree = false;
                lastApart = format("a reading of %.6g against the clean instance's %.6g", shown[i], wanted[i]);
            }
        }
        if (!agree) agreeingSince = -1;
        else if (agreeingSince < 0) agreeingSince = since;
        if (agreeingSince >= 0 && (since - agreeingSince + 1) * kBlock >= static_cast<int>(kAgreeingSeconds * kRate))
            break;
    }
    const double seconds = (after * kBlock) / kRate;
    if (agreeingSince < 0) return format("%s still %.1f s after it", lastApart.c_str(), seconds);
    outcome.recoveredAfter = agreeingSince * kBlock / kRate;
    if (finiteSince < 0) return "output that is not finite up to the end";
    if (finiteSince > kBlocksToFiniteOutput)
        return format("output that is not finite for %d blocks after it", finiteSince);
    outcome.blocksToFinite = finiteSince;
    if (outcome.recoveredAfter > kRecoverySeconds)
        return format("the readings within 1 %% of the clean instance's only %.2f s after it", outcome.recoveredAfter);
    return {};
}

void badAudio(const Options& options, Report& report, const BadAudio& bad) {
    auto library = loadPlugin(options);
    double slowest = 0.0;
    std::string slowestWhere = "none";
    int worstBlocks = 0;
    for (int meter = 0; meter < 3; ++meter) {
        for (int processing = 0; processing < 3; ++processing) {
            Outcome outcome;
            const std::string where = format("%s, %s: ", kMeterNames[meter], kProcessingNames[processing]);
            const std::string wrong = meet(*library, bad, meter, processing, outcome);
            if (!wrong.empty()) {
                report.fail(format("bit-exact output with Process off, finite output within %d blocks and readings "
                                   "within 1 %% of a clean instance's within %.0f s after it",
                                   kBlocksToFiniteOutput, kRecoverySeconds),
                            where + wrong);
                continue;
            }
            worstBlocks = std::max(worstBlocks, outcome.blocksToFinite);
            if (outcome.recoveredAfter >= slowest) {
                slowest = outcome.recoveredAfter;
                slowestWhere = where.substr(0, where.size() - 2);
            }
        }
    }
    report.note(format("every meter back within 1 %% of a clean instance after %.2f s at most (%s), output finite "
                       "again after %d blocks at most",
                       slowest, slowestWhere.c_str(), worstBlocks));
}

}  // namespace

void addBadAudioCases(Battery& battery) {
    for (const BadAudio& bad : kBadAudio)
        battery.add(std::string("bad audio, ") + bad.name,
                    [&bad](const Options& o, Report& r) { badAudio(o, r, bad); });
}

}  // namespace velunor::validate
