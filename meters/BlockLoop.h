#pragma once
// The engines' inside: the state the block loop keeps in registers, the samples it takes, its
// scratch buffers and the loop itself with its builds. Only the engines, their tests and the
// benchmarks include this header; the effect and the panels see MeterEngine.h alone, and so never
// compile the vector types or the loop templates.
//
// The two ways the plug-in picks its vector code are described in BlockLoopBuild.h.

#include <algorithm>
#include <array>
#include <cstddef>

#include "meters/BlockLoopBuild.h"
#include "meters/ChannelPair.h"
#include "meters/MeterEngine.h"
#include "meters/TinyFlush.h"
#include "meters/TruePeakDetector.h"

namespace velunor {

// The measuring state of both channels, side by side. A block keeps it in registers and
// writes it back to the shared values at its end and before every history tick; only the
// audio thread writes these values, and the editor reads them per block.
struct MeterEngine::BlockState {
    ChannelPair level, held, meanSquare, overCount;
    // Whole numbers, exact in a double (and in a float: no hold reaches 2^24 samples).
    ChannelPair holdCount;

    // On an over sample the count goes up; on any other it restarts only while it is below
    // the number needed, so that a reached count waits to be consumed.
    void countOver(ChannelMask over, ChannelPair needed) {
        const ChannelPair others = select(needed > overCount, ChannelPair::both(0.0), overCount);
        overCount = select(over, overCount + ChannelPair::both(1.0), others);
    }
    // Stops at the hold length: the held level falls from then on, and the count never
    // overflows. Adding 0 leaves a count as it is (it is never -0).
    void advanceHoldCount(ChannelPair holdLength) {
        holdCount = holdCount + maskedBy(holdCount < holdLength, ChannelPair::both(1.0));
    }
    // The PPM and RMS marker: rises above the held level, falls with `decay` after the hold
    // length.
    template <typename Flush>
    [[gnu::always_inline]] void holdPeak(ChannelPair peak, ChannelPair decay, ChannelPair holdLength, Flush& flush) {
        const ChannelMask rises = peak > held;
        held = flush(heldAfter(rises, peak, decay, holdLength));
        holdCount = holdCount.zeroWhere(rises);
        advanceHoldCount(holdLength);
    }
    // The marker after one sample, before any flush: where it `rises` it takes the new level
    // with a count restarted at 0, elsewhere it keeps its own with its count. Either falls
    // with `decay` once the count has reached the hold length; before that the decay is 0,
    // and x - x * 0 is x exactly (neither is ever -0). Both cases are worked out and one is
    // taken, so that the held level's recursion waits only for its compare, not for the
    // count it restarts and the count's own compare after it. x - x * d is x + (0 - x) * d
    // bit for bit (0 - x is -x exactly, and rounding is symmetric in sign).
    [[gnu::always_inline]] ChannelPair heldAfter(ChannelMask rises, ChannelPair newLevel, ChannelPair decay,
                                                 ChannelPair holdLength) const {
        const ChannelPair keptFalling = maskedBy(holdCount >= holdLength, decay);
        const ChannelPair risenFalling = maskedBy(ChannelPair::both(0.0) >= holdLength, decay);
        return select(rises, newLevel - newLevel * risenFalling, held - held * keptFalling);
    }
};

// One sample of both channels as the block loop takes it, with the channels that count as an
// over whatever their level. In CPU SAFE the signal is its own peak; in PRECISE the peak is
// the true peak and the signal the raw sample in step with it.
struct MeterEngine::Sample {
    ChannelPair signal;
    ChannelMask forcedOver;
};
struct MeterEngine::PreciseSample {
    ChannelPair signal, peak;
    ChannelMask forcedOver;
};

// The PRECISE stage, and what the loop works in. One chunk of both channels widened for the
// PRECISE stage (then their true peaks), the raw samples in step with those peaks, and which
// samples count as overs whatever their level (not a number, or beyond kInputLimit). The flush
// records hold the values a span ran through with the tiny-value flush deferred, and spanStart
// the state to run the span again from when a deferred run missed.
struct MeterEngine::LoopBuffers {
    alignas(64) std::array<double, kMaxSpan * kMaxFlushesPerSample * 2 + 7> flushRecords{};
    BlockState spanStart{};
    TruePeakDetector truePeak;
    alignas(64) std::array<double, TruePeakDetector::kChunk> chunkL{};
    alignas(64) std::array<double, TruePeakDetector::kChunk> chunkR{};
    alignas(64) std::array<double, TruePeakDetector::kChunk> rawL{};
    alignas(64) std::array<double, TruePeakDetector::kChunk> rawR{};
    std::array<ChannelMask, TruePeakDetector::kChunk> bad{};
};

MeterEngine::BlockState MeterEngine::loadState() const {
    auto pair = [](const ChannelValues& v) { return ChannelPair::of(v[0], v[1]); };
    return {pair(level_), pair(held_), pair(meanSquare_), pair(overCount_), ChannelPair::of(holdCount_[0], holdCount_[1])};
}

// The builds of one engine's block loop (BlockLoopBuild.h); runBlock is inlined into each.
template <typename Engine>
struct BlockLoopBuilds {
    [[gnu::target("arch=x86-64-v4")]] static void avx512(Engine& e, float** in, VstInt32 frames) {
        e.template runBlock<8>(e, in, frames);
    }
    // AVX compares no integers 256 bits wide: its checks use 128-bit vectors.
    [[gnu::target("avx")]] static void avx(Engine& e, float** in, VstInt32 frames) {
        e.template runBlock<2>(e, in, frames);
    }
    static void baseline(Engine& e, float** in, VstInt32 frames) { e.template runBlock<2>(e, in, frames); }
};

template <typename Engine>
void MeterEngine::measureBlock(Engine& engine, float** in, VstInt32 frames) {
    switch (blockLoopBuild()) {
        case BlockLoopBuild::Avx512: BlockLoopBuilds<Engine>::avx512(engine, in, frames); break;
        case BlockLoopBuild::Avx: BlockLoopBuilds<Engine>::avx(engine, in, frames); break;
        case BlockLoopBuild::Baseline: BlockLoopBuilds<Engine>::baseline(engine, in, frames); break;
    }
}

template <int kLanes, typename Engine>
void MeterEngine::runBlock(Engine& engine, float** in, VstInt32 frames) {
    for (std::size_t c = 0; c < 2; ++c) {
        levelAtBlockStart_[c] = level_[c].load();
        heldAtBlockStart_[c] = held_[c].load();
        meanSquareAtBlockStart_[c] = meanSquare_[c].load();
    }
    if (!in || !in[0] || frames <= 0) return;
    LoopBuffers& buffers = *loop_;
    const float* left = in[0];
    const float* right = in[1] ? in[1] : in[0];

    const bool precise = precise_;
    const bool midSide = midSide_ != 0;
    const int midAtten = midAtten_;
    // M3 the single-precision 0.708, M6 a half; M0 multiplies by 1, which changes nothing.
    const ChannelPair midGain = ChannelPair::both(midAtten == 1 ? 0.7080000042915344 : midAtten == 2 ? 0.5 : 1.0);
    const ChannelPair gainPair = ChannelPair::both(gain_);
    const bool lag = lagMs_ != 0;
    if (precise) buffers.truePeak.beginBlock(sampleRate_);

    auto detector = engine.blockDetector();
    using Detector = decltype(detector);
    static_assert(Detector::kFlushesPerSample <= kMaxFlushesPerSample);
    BlockState state = loadState();
    // Channels A and B: left and right, or mid (l + r, attenuated) and side (l - r); r + l is
    // l + r exactly.
    auto channels = [&](ChannelPair lr) __attribute__((always_inline)) {
        if (!midSide) return lr;
        const ChannelPair rl = lr.swapped();
        return ChannelPair::join((lr + rl) * midGain, lr - rl);
    };
    // Inlined into the loops below: called, it would keep the state in memory. A CPU SAFE sample
    // is its own peak, worked out once.
    auto measure = [&](const auto& sample, auto& flush) __attribute__((always_inline)) {
        ChannelMask bad = sample.forcedOver;
        if (midSide) bad = bad | bad.swapped();
        const ChannelPair signal = abs(channels(sample.signal)) * gainPair;
        if constexpr (requires { sample.peak; })
            detector.measure(state, signal, abs(channels(sample.peak)) * gainPair, bad, flush);
        else
            detector.measure(state, signal, signal, bad, flush);
    };
    // The samples 0 .. count - 1 as sampleAt(n) gives them (a Sample, or a PreciseSample), in
    // spans that fit the flush records and, with the history on, end at its ticks, so that a span
    // run again never repeats a tick.
    auto measureSpans = [&](int count, auto sampleAt) __attribute__((always_inline)) {
        for (int from = 0; from < count;) {
            int span = std::min(count - from, kMaxSpan);
            if (lag) span = std::min(span, std::max(1, samplesPerTick_ - tickCount_));
            bool measured = false;
            if constexpr (Detector::kFlushesPerSample > 0) {
                if (exactBlocksLeft_ == 0) {
                    // In memory, not in registers the loop needs: it is read back only on a miss.
                    buffers.spanStart = state;
                    RecordedTinyFlush recorded(buffers.flushRecords.data());
                    for (int n = from; n < from + span; ++n) measure(sampleAt(n), recorded);
                    measured = tinyFlushKeepsAll<kLanes>(buffers.flushRecords.data(), recorded.end());
                    if (!measured) {
                        // Values near 0 (a decay into silence) go on flushing for a while: the
                        // next blocks take the plain run straight away.
                        state = buffers.spanStart;
                        exactBlocksLeft_ = kExactBlocksAfterFlush;
                    }
                }
            }
            if (!measured) {
                TinyFlush flush;
                for (int n = from; n < from + span; ++n) measure(sampleAt(n), flush);
            }
            from += span;
            if (lag && (tickCount_ += span) >= samplesPerTick_) {
                storeState(state);
                historyTick();
                state.overCount = ChannelPair::of(overCount_[0], overCount_[1]);
            }
        }
    };
    if (exactBlocksLeft_ > 0) --exactBlocksLeft_;
    // A sample that is not a number is measured as silence, one beyond kInputLimit as the limit,
    // and both count as overs: they light the LED instead of poisoning detectors that nothing
    // ever clears or holding them up for as long as they take to fall back from there.
    if (precise) {
        for (VstInt32 start = 0; start < frames; start += TruePeakDetector::kChunk) {
            const int count = static_cast<int>(std::min<VstInt32>(TruePeakDetector::kChunk, frames - start));
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
                const std::size_t n = static_cast<std::size_t>(start) + i;
                const ChannelPair lr = ChannelPair::of(left[n], right[n]);
                buffers.bad[i] = beyond(lr, kInputLimit);
                const ChannelPair clean = lr.limitedTo(kInputLimit);
                buffers.chunkL[i] = clean[0];
                buffers.chunkR[i] = clean[1];
            }
            buffers.truePeak.process(buffers.chunkL.data(), buffers.chunkR.data(), count, buffers.rawL.data(), buffers.rawR.data());
            measureSpans(count, [&](int i) __attribute__((always_inline)) {
                const auto k = static_cast<std::size_t>(i);
                return PreciseSample{ChannelPair::of(buffers.rawL[k], buffers.rawR[k]), ChannelPair::of(buffers.chunkL[k], buffers.chunkR[k]), buffers.bad[k]};
            });
        }
    } else if (allWithin(left, right, frames, static_cast<float>(kInputLimit))) {
        // The usual block: one quick pass over it finds nothing to limit.
        measureSpans(frames, [&](int n) __attribute__((always_inline)) {
            return Sample{ChannelPair::of(left[n], right[n]), ChannelMask::none()};
        });
    } else {
        measureSpans(frames, [&](int n) __attribute__((always_inline)) {
            const ChannelPair lr = ChannelPair::of(left[n], right[n]);
            return Sample{lr.limitedTo(kInputLimit), beyond(lr, kInputLimit)};
        });
    }
    storeState(state);
    detector.finish();
}

}  // namespace velunor
