/*
 * Drives the RMS meter, which runs the PPM meter's quasi-peak detector and, beside it, a one-pole
 * mean square of the signal. applySetting maps the settings. The mean-square time is kept in
 * milliseconds and turned into a per-sample coefficient by updateRmsCoefficient, both when it
 * changes and in prepare. blockDetector wraps PPMmeter::detectorFor with that coefficient, read
 * once per block.
 */
#include "meters/RMSMeter.h"

#include <cmath>

namespace velunor {
namespace {

// The LED positions' levels, -6 dB to -1 dB; the last position, 0 dB, is 1.
constexpr double kLedLevels[] = {0.5011872336, 0.5623413252, 0.6309573445, 0.7071, 0.7943282347, 0.8912509381337456};

}  // namespace

RMSMeter::RMSMeter(EngineOwner& owner) : MeterEngine(owner, MeterType::RMS, true) { loadSettingsAndPrepare(); }

void RMSMeter::updateRmsCoefficient() {
    const float seconds = static_cast<float>(rmsIntegrationMs_ * 0.001);
    // The coefficient c weights the newest squared sample. (1 - c) raised to half the integration
    // time in samples is 0.109, so 1000 ms at 44.1 kHz gives c of about 1.0e-4. Under 10
    // microseconds c is 1, and the mean square is just the latest squared sample.
    rmsCoefficient_ = seconds < 1e-5f
                          ? 1.0f
                          : static_cast<float>(1.0 - std::pow(0.109, 2.0 / (static_cast<double>(seconds) * sampleRate())));
}

void RMSMeter::applySetting(const MeterSetting& setting, float value) {
    const double working = settingWorkingValue(setting, value);
    const double rate = sampleRate();
    switch (setting.index) {
        case kRmsReference: setGain(gainForReferenceDb(working)); break;
        case kRmsPeakIntegration: ballistics_.setIntegrationMs(working, rate); break;
        case kRmsIntegration:
            rmsIntegrationMs_ = working;
            // Recomputed at once here, and again in prepare for a new rate.
            updateRmsCoefficient();
            break;
        case kRmsHoldTime: ballistics_.setHoldMs(working, rate); break;
        case kRmsFallBack: ballistics_.setFallBackMs(working, rate); break;
        case kRmsMidAtten: setMidAtten(static_cast<int>(working)); break;
        case kRmsOvers: setOversNeeded(working); break;
        // overThreshold compares this with the whole numbers 0 to 5; any other value gives the 0
        // dB level.
        case kRmsLedReference: ledPosition_ = working; break;
        case kRmsPrecise:
            setPrecise(working != 0.0);
            requestPreciseClear();
            break;
        case kRmsFullScaleLeds: fullScaleLeds_ = static_cast<int>(working); break;
        default: break;
    }
}

void RMSMeter::prepare() {
    prepareCore();
    suspend();
    ballistics_.setSampleRate(sampleRate());
    updateRmsCoefficient();
}

void RMSMeter::suspend() { resetDetectorState(); }

double RMSMeter::overThreshold() const {
    const double q = ledPosition_;
    double level = 1.0;
    for (int i = 0; i < 6; ++i)
        if (q == i) level = kLedLevels[i];
    // With fullScaleLeds_ nonzero the level is scaled by gain(); otherwise it is used as is.
    // Position 3 with fullScaleLeds_ 0 gives 0.7071.
    return fullScaleLeds_ != 0 ? gain() * level : level;
}

RMSMeter::Detector RMSMeter::blockDetector() const {
    return {PPMmeter::detectorFor(ballistics_, overThreshold(), oversNeeded()),
            ChannelPair::both(static_cast<double>(rmsCoefficient_.load()))};
}

void RMSMeter::process(float** in, float** /*out*/, VstInt32 frames) { measureBlock(*this, in, frames); }

}  // namespace velunor
