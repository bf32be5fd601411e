/*
 * Drives the quasi-peak meter. applySetting turns each setting into gain, ballistics times, an LED
 * reference or the PRECISE state, and prepare rebuilds the ballistics for the current sample rate.
 * process hands each block to measureBlock, which takes that block's coefficients from
 * blockDetector. detectorFor packs one threshold, over count, attack, release and hold length into
 * a Detector, with the same values on both channels, so the RMS meter runs the same detector.
 */
#include "meters/PPMmeter.h"

namespace velunor {

PPMmeter::PPMmeter(EngineOwner& owner) : MeterEngine(owner, MeterType::PPM, false) {
    // Runs after ballistics_ and ledReference_ are constructed, so anything it does with them
    // finds their defaults.
    loadSettingsAndPrepare();
}

void PPMmeter::applySetting(const MeterSetting& setting, float value) {
    const double working = settingWorkingValue(setting, value);
    const double rate = sampleRate();
    switch (setting.index) {
        case kPpmReference: setGain(gainForReferenceDb(working)); break;
        case kPpmIntegration: ballistics_.setIntegrationMs(working, rate); break;
        case kPpmHoldTime: ballistics_.setHoldMs(working, rate); break;
        case kPpmFallBack: ballistics_.setFallBackMs(working, rate); break;
        case kPpmMidAtten: setMidAtten(static_cast<int>(working)); break;
        case kPpmOvers: setOversNeeded(working); break;
        case kPpmLedReference: ledReference_ = working; break;
        case kPpmPrecise:
            setPrecise(working != 0.0);
            // Requested on every change of PRECISE, whether it is switched on or off.
            requestPreciseClear();
            break;
        default: break;
    }
}

void PPMmeter::prepare() {
    prepareCore();
    suspend();
    ballistics_.setSampleRate(sampleRate());
}

void PPMmeter::suspend() { resetDetectorState(); }

double PPMmeter::overThreshold() const {
    const double p = ledReference_;
    if (p < 0.25) return 2.5556419010641385;  // 8.15 dB above the reference
    // The other positions are gain(), the reference level, times the -3 dB and -1 dB entries of
    // the RMS meter's LED table; from 0.75 up it is the reference itself. For example,
    // ledReference_ 0.3 gives gain() * 0.7071.
    if (p < 0.5) return gain() * 0.7071;
    if (p < 0.75) return gain() * 0.8912509381337456;
    return gain();
}

PPMmeter::Detector PPMmeter::detectorFor(const PeakBallistics& ballistics, double overThreshold, double oversNeeded) {
    return {ChannelPair::both(overThreshold), ChannelPair::both(oversNeeded), ChannelPair::both(ballistics.attack()),
            ChannelPair::both(ballistics.release()), ChannelPair::both(ballistics.holdLengthSamples())};
}

// Rebuilt from the current settings each time it is called, so a Detector holds one block's values
// only.
PPMmeter::Detector PPMmeter::blockDetector() const { return detectorFor(ballistics_, overThreshold(), oversNeeded()); }

void PPMmeter::process(float** in, float** /*out*/, VstInt32 frames) { measureBlock(*this, in, frames); }

}  // namespace velunor
