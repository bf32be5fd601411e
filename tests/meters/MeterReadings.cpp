// Prints what each meter reads, in CPU SAFE and in PRECISE, from one fixed signal played through
// the effect as a host plays it (strip on: trim and both filters), block by block: the needle,
// held, mean-square and over values and a digest of the audio written, all as bits. Every build
// of the same sources must print the same text: the Windows builds' output is compared with the
// Linux build's (tests/windows).
//
// The signal is made with additions and multiplications alone (a rotating phasor, a linear
// congruential generator), so it is the same bits on every platform whatever its maths library.

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/SettingsStore.h"
#include "effect/ParameterTable.h"
#include "effect/Templete.h"
#include "meters/CalibrationStores.h"

namespace velunor {
namespace {

constexpr float kSampleRate = 48000.0f;
constexpr long kFrames = 115200;  // 2.4 s
// Block sizes taken in turn: odd, tiny and large ones.
constexpr std::array<int, 7> kBlocks = {512, 1, 333, 64, 1024, 7, 2048};

std::uint64_t bitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A sine by rotation: cos and sin of one step (997 Hz at 48 kHz) written out as bits.
class Phasor {
public:
    explicit Phasor(double x, double y) : x_(x), y_(y) {}
    double next() {
        constexpr double c = 0x1.fba55e88cd0aep-1, s = 0x1.0a852f5a7d64cp-3;
        const double x = x_ * c - y_ * s;
        y_ = x_ * s + y_ * c;
        x_ = x;
        return y_;
    }

private:
    double x_, y_;
};

// Uniform in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// 0.6 s of tone at -18 and -24 dBFS; 0.4 s at a quarter of the rate, 45 degrees off its peaks
// (samples at 0.74, true peak 1.05: an over only PRECISE sees); 0.6 s of noise; 0.4 s of silence
// with a denormal, a NaN and an infinity in it; 0.4 s of a square wave at full scale.
std::array<std::vector<float>, 2> fixedSignal() {
    std::array<std::vector<float>, 2> s{std::vector<float>(kFrames), std::vector<float>(kFrames)};
    Phasor left(1.0, 0.0), right(0.0, 1.0);
    Noise noiseL(1), noiseR(2);
    constexpr double halfRoot = 0x1.6a09e667f3bcdp-1;  // sqrt(0.5)
    for (long n = 0; n < kFrames; ++n) {
        const auto i = static_cast<std::size_t>(n);
        double l = 0.0, r = 0.0;
        if (n < 28800) {
            l = 0.125 * left.next();
            r = 0.0625 * right.next();
        } else if (n < 48000) {
            l = 1.05 * halfRoot * ((n / 2) % 2 ? -1.0 : 1.0);
            r = 0.5 * l;
        } else if (n < 76800) {
            l = 0.25 * noiseL.next();
            r = 0.5 * noiseR.next();
        } else if (n < 96000) {
            if (n == 80000) l = 1e-41;
            if (n == 84000) l = std::numeric_limits<double>::quiet_NaN();
            if (n == 88000) r = std::numeric_limits<double>::infinity();
        } else {
            l = (n / 24) % 2 ? -1.0 : 1.0;
            r = -l;
        }
        s[0][i] = static_cast<float>(l);
        s[1][i] = static_cast<float>(r);
    }
    return s;
}

extern "C" VstIntPtr readingsHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// MEASURE of each meter, in "Meter" order (VU, RMS, PPM).
constexpr std::array<VstInt32, 3> kMeasureSetting = {91, 80, 100};
constexpr std::array<const char*, 3> kMeterNames = {"VU", "RMS", "PPM"};

void printReadings(int meter, bool precise, const std::array<std::vector<float>, 2>& signal) {
    std::printf("%s %s\n", kMeterNames[static_cast<std::size_t>(meter)], precise ? "PRECISE" : "CPU SAFE");
    auto effect = std::make_unique<Templete>(&readingsHost);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, kSampleRate);
    e->dispatcher(e, effSetBlockSize, 0, 4096, nullptr, 0.0f);
    e->setParameter(e, kMeter, 0.5f * static_cast<float>(meter));
    e->setParameter(e, kMeasureSetting[static_cast<std::size_t>(meter)], precise ? 1.0f : 0.0f);
    e->setParameter(e, kProcess, 1.0f);
    e->setParameter(e, kTrim, 0.575f);  // +3 dB
    e->setParameter(e, kFiltersIn, 1.0f);
    e->setParameter(e, kHighPassState, 1.0f);
    e->setParameter(e, kLowPassState, 1.0f);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::array<std::vector<float>, 2> in = signal;
    std::array<std::vector<float>, 2> out = {std::vector<float>(4096), std::vector<float>(4096)};
    MeterEngine& engine = *effect->activeEngine();
    long done = 0;
    for (std::size_t b = 0; done < kFrames; ++b) {
        const int frames = static_cast<int>(std::min<long>(kBlocks[b % kBlocks.size()], kFrames - done));
        const auto at = static_cast<std::size_t>(done);
        float* ins[2] = {in[0].data() + at, in[1].data() + at};
        float* outs[2] = {out[0].data(), out[1].data()};
        e->processReplacing(e, ins, outs, frames);
        done += frames;

        // FNV-1a over the bits written.
        std::uint64_t digest = 0xcbf29ce484222325u;
        for (const std::vector<float>& channel : out)
            for (int i = 0; i < frames; ++i) {
                std::uint32_t bits;
                std::memcpy(&bits, &channel[static_cast<std::size_t>(i)], sizeof bits);
                digest = (digest ^ bits) * 0x100000001b3u;
            }
        std::printf("%ld %016" PRIx64, done, digest);
        for (int ch = 0; ch < 2; ++ch)
            for (MeterValue which : {MeterValue::Level, MeterValue::Held, MeterValue::MeanSquare})
                std::printf(" %016" PRIx64, bitsOf(engine.readDisplayValue(0.375, which, ch)));
        std::printf(" %016" PRIx64 " %016" PRIx64 "\n", bitsOf(engine.pollOver(0)), bitsOf(engine.pollOver(1)));
    }
    e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
}

}  // namespace
}  // namespace velunor

int main() {
    // No settings store: every engine starts from the defaults, whatever the machine holds.
    velunor::setSettingsStore(nullptr);
    velunor::loadCalibrationStores();
    const auto signal = velunor::fixedSignal();
    for (int meter = 0; meter < 3; ++meter)
        for (bool precise : {false, true}) velunor::printReadings(meter, precise, signal);
    return 0;
}
