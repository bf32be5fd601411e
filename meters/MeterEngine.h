#pragma once
// What the three meter engines share: their settings and calibration stores, the PRECISE stage,
// mid/side, the over detector, the peak hold, the display history behind LagTime and the values
// handed to the front panel. Each engine adds only its detector (VUmeter, PPMmeter, RMSMeter).
//
// Threads: process, prepare and suspend run on the audio side (the host never runs them at once);
// setParameter and the LR/MS, Hold and LagTime setters on whatever thread sets parameters;
// readDisplayValue, pollOver, syncCalibration and the held-value accessors on the editor thread.
// Everything one of them writes and another reads is a Relaxed value.
//
// This is the face the effect, the panels and the tools see. The block loop, its builds and the
// state it keeps in registers are the engines' inside, in BlockLoop.h: only the engines, their
// tests and the benchmarks include it (and with it the vector types).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>

#include "core/Relaxed.h"
#include "host/VstAbi.h"
#include "meters/CalibrationStores.h"
#include "meters/EngineOwner.h"
#include "meters/MeterSettings.h"

namespace velunor {

// The values a front panel reads. Level is the VU needle or the PPM/RMS peak.
enum class MeterValue { Level, Held, MeanSquare };

class MeterEngine {
public:
    // The largest sample magnitude the detectors take: +20 dBFS, above anything a real signal
    // reaches and above every level a meter shows on its scale (the RMS meter at its highest
    // reference ends at +18.3 dBFS). A sample beyond it counts as an over and is measured as the
    // limit: one sample near the float range would otherwise hold the needles up for a minute
    // while they fall back from it, where from the limit they are back on their scales within
    // the time they take to fall back after any loud signal.
    static constexpr double kInputLimit = 10.0;
    static constexpr int kHistoryTicks = 1001;
    static constexpr int kMaxLagMs = 999;
    static constexpr int kOverTimerTicks = 30;

    MeterEngine(const MeterEngine&) = delete;
    MeterEngine& operator=(const MeterEngine&) = delete;
    virtual ~MeterEngine();

    // --- settings ---
    // Converts the value and files it into the store of the current calibration mode. An index the
    // engine does not own changes nothing; a value outside 0..1 is clamped, a non-finite one taken
    // as the default.
    virtual void setParameter(VstInt32 index, float value);
    // The last value received; 0 for an index the engine does not own.
    virtual float getParameter(VstInt32 index) const;
    // The back panel's text; an empty text for indices without one.
    virtual void getParameterDisplay(VstInt32 index, char* text, std::size_t size) const;

    MeterType meterType() const { return meter_; }
    bool ownsParameter(VstInt32 index) const;

    void setCalibrationMode(float value);
    int calibrationMode() const { return calibrationMode_; }
    void syncCalibration();
    // This meter type's Global store to the settings store: one write transaction.
    bool saveGlobalCalibration() const;

    // --- values the effect writes ---
    void setLrMs(float value);
    void setHold(float value);
    void setLagTime(float value);
    float lrMsValue() const { return lrMsValue_; }
    int midSide() const { return midSide_; }
    float holdValue() const { return holdValue_; }
    int holdMode() const { return holdMode_; }
    float lagTimeValue() const { return lagTimeValue_; }
    int lagMs() const { return lagMs_; }

    // --- audio side ---
    void setSampleRate(float rate) { sampleRate_ = rate; }
    float sampleRate() const { return sampleRate_; }
    // After setSampleRate: history cleared, coefficients for the rate, detectors at rest.
    virtual void prepare() = 0;
    // The rest state of the effect's suspend.
    virtual void suspend() = 0;
    // Measures in[0] and in[1] (a missing second channel reads the first); writes no audio.
    virtual void process(float** in, float** out, VstInt32 frames) = 0;

    // --- editor side ---
    // The value to draw: the delayed history entry with LagTime set, otherwise the value now,
    // glided from the block start while it falls. blend is the editor's block phase.
    double readDisplayValue(double blend, MeterValue which, int channel);
    // 1 bright, 0 dim (an over was shown since the last reset), -1 dark.
    double pollOver(int channel);
    // kClearHeld: latched overs off, infinite-hold maxima forgotten.
    void reset();
    double heldShown(int channel) const { return heldShown_[ch(channel)]; }
    void setHeldShown(int channel, double value) { heldShown_[ch(channel)] = value; }
    double heldMax(int channel) const { return heldMax_[ch(channel)]; }
    void setHeldMax(int channel, double value) { heldMax_[ch(channel)] = value; }

    // The measured values as the audio thread last wrote them.
    double value(MeterValue which, int channel) const { return current(which)[ch(channel)]; }
    double valueAtBlockStart(MeterValue which, int channel) const { return blockStart(which)[ch(channel)]; }
    double overCount(int channel) const { return overCount_[ch(channel)]; }
    double oversNeeded() const { return overNeeded_; }
    double gain() const { return gain_; }
    int holdCount(int channel) const { return holdCount_[ch(channel)]; }
    int samplesPerTick() const { return samplesPerTick_; }

protected:
    using ChannelValues = std::array<Relaxed<double>, 2>;

    MeterEngine(EngineOwner& owner, MeterType meter, bool hasMeanSquare);

    // The derived constructor calls this once its own members exist: the settings of the
    // process-wide last calibration mode, then prepare.
    void loadSettingsAndPrepare();
    // Turns a received (sanitised) value into the engine's working values.
    virtual void applySetting(const MeterSetting& setting, float value) = 0;

    // The common part of prepare: history cleared, tick length from the rate.
    void prepareCore();
    // The quasi-peak meters' rest state: levels, holds and mean squares at 0, no over counted.
    void resetDetectorState();

    // The block loop's state and samples, and the buffers it works in (BlockLoop.h).
    struct BlockState;
    struct Sample;
    struct PreciseSample;
    struct LoopBuffers;

    // The per-sample skeleton. Engine::blockDetector() gives, once per block, an object with the
    // block's coefficients: measure(state, signal, peak, forcedOver) runs both channels' over
    // test, detector and hold, finish() ends the block. `signal` is what the VU needle and the RMS
    // mean square measure; `peak` what the over test, the quasi-peak detectors and their hold
    // measure: the same value in CPU SAFE, the true peak in PRECISE. Both are |sample| x gain.
    // kLanes: the doubles in one of the vectors the build checks its records with (TinyFlush.h).
    template <int kLanes, typename Engine>
    [[gnu::always_inline]] inline void runBlock(Engine& engine, float** in, VstInt32 frames);
    // Runs the block in the build of runBlock that blockLoopBuild() names.
    template <typename Engine>
    static void measureBlock(Engine& engine, float** in, VstInt32 frames);
    template <typename Engine>
    friend struct BlockLoopBuilds;

    static std::size_t ch(int channel) { return channel == 1 ? 1u : 0u; }
    ChannelValues& current(MeterValue which);
    const ChannelValues& current(MeterValue which) const;
    const ChannelValues& blockStart(MeterValue which) const;

    void requestPreciseClear();
    void setOversNeeded(double n) { overNeeded_ = n; }
    void setGain(double gain) { gain_ = gain; }
    void setMidAtten(int position) { midAtten_ = position; }
    void setPrecise(bool on) { precise_ = on; }

    ChannelValues level_{}, levelAtBlockStart_{};
    ChannelValues held_{}, heldAtBlockStart_{};
    ChannelValues meanSquare_{}, meanSquareAtBlockStart_{};
    std::array<int, 2> holdCount_{};
    std::array<Relaxed<double>, 2> overCount_{-1.0, -1.0};

private:
    // The place of an owned index among this engine's settings.
    std::size_t positionOf(VstInt32 index) const { return static_cast<std::size_t>(index - settings_.front().index); }
    void file(const MeterSetting& setting, float value);
    void takeOver(CalibrationMode from, bool throughOwner);
    [[gnu::always_inline]] inline BlockState loadState() const;
    // By value: the loop's own state never has its address taken, so it stays in registers.
    void storeState(BlockState state);
    void historyTick();
    int laneOf(MeterValue which, int channel) const;
    int overLane(int channel) const { return (hasMeanSquare_ ? 6 : 4) + channel; }

    EngineOwner& owner_;
    const MeterType meter_;
    const bool hasMeanSquare_;
    const std::span<const MeterSetting> settings_;

    Relaxed<float> lrMsValue_{0.0f};
    Relaxed<int> midSide_{0};
    Relaxed<int> holdMode_{0};
    Relaxed<float> holdValue_{0.0f};
    Relaxed<int> calibrationMode_{static_cast<int>(CalibrationMode::Session)};
    Relaxed<float> sampleRate_{44100.0f};
    Relaxed<float> lagTimeValue_{0.0f};
    Relaxed<int> lagMs_{0};

    // The display history: lanes of kHistoryTicks entries, one tick about a millisecond.
    Relaxed<int> historyWrite_{0};
    Relaxed<int> historyRead_{0};
    int samplesPerTick_ = 44;
    int tickCount_ = 0;
    std::unique_ptr<Relaxed<double>[]> lanes_;
    int laneCount_;
    std::array<double, 2> overTimer_{};

    // How long a span of the block loop runs with the tiny-value flush deferred (TinyFlush.h),
    // and the blocks still to run with it in place since a deferred run missed.
    static constexpr int kMaxSpan = 256;
    static constexpr int kMaxFlushesPerSample = 3;
    static constexpr int kExactBlocksAfterFlush = 8;
    int exactBlocksLeft_ = 0;
    // The PRECISE stage and the block loop's scratch buffers.
    std::unique_ptr<LoopBuffers> loop_;

    Relaxed<double> gain_{1.0};
    Relaxed<double> overNeeded_{3.0};
    std::array<Relaxed<bool>, 2> overLatched_{};
    Relaxed<int> midAtten_{1};
    Relaxed<bool> precise_{false};
    std::array<Relaxed<double>, 2> heldShown_{};
    std::array<Relaxed<double>, 2> heldMax_{-1.0, -1.0};

    // The settings as last received, and the engine's private store with its valid flag.
    std::array<Relaxed<float>, 10> received_{};
    std::array<Relaxed<float>, 10> instanceStore_{};
    Relaxed<bool> instanceStoreValid_{false};
};

}  // namespace velunor
