#pragma once
// Every number the plug-in addresses a value by, named once: the host parameters, the commands
// the editor sends through setParameter, the meter engines' settings, the tags of the editor's
// own controls, and the meters themselves. The engines, the effect, the panels and the strips all
// read them from here, so a number is never typed twice.

#include <array>
#include <cstdint>

namespace velunor {

enum ParameterIndex : std::int32_t {
    kProcess = 0,
    kTrim = 1,
    kCalibrationMode = 2,  // "GSIcal"
    kMeter = 3,
    kMidSide = 4,          // "LR/MS"
    kHold = 5,
    kStrips = 6,
    kShowFilters = 7,      // "ShowFlt"
    kFiltersIn = 8,        // "ProcFlt"
    kHighPassState = 9,
    kHighPassSlope = 10,
    kHighPassFrequency = 11,
    kLowPassState = 12,
    kLowPassSlope = 13,
    kLowPassFrequency = 14,
    kShowLabel = 15,       // "ShowLbl"
    kLagTime = 16,
    kPublicParameterCount = 17,
    kHostParameterCount = 64,  // 17..63 are reserved and stay at 0.5

    // Commands: the editor sends them through setParameter; their value means nothing. The
    // controls that turn a meter to its settings side and back carry kSaveGlobalCalibration as
    // their tag, since closing the settings is what stores the Global calibration.
    kSaveGlobalCalibration = 65,
    kClearHeld = 67,     // a click on a face: latched overs off, infinite-hold maxima forgotten
    kLabelChanged = 69,  // the tape's text was edited

    // The meter engines' settings, in state-chunk order; 82 and 92 are unused.
    kRmsReference = 72,
    kRmsPeakIntegration = 73,
    kRmsIntegration = 74,
    kRmsHoldTime = 75,
    kRmsFallBack = 76,
    kRmsMidAtten = 77,
    kRmsOvers = 78,
    kRmsLedReference = 79,
    kRmsPrecise = 80,
    kRmsFullScaleLeds = 81,
    kVuReference = 83,
    kVuIntegration = 84,
    kVuHoldTime = 85,
    kVuType = 86,
    kVuMidAtten = 87,
    kVuBacklit = 88,  // the face tint: the view's alone, the engine only keeps it
    kVuOvers = 89,
    kVuLedReference = 90,
    kVuPrecise = 91,
    kPpmReference = 93,
    kPpmIntegration = 94,
    kPpmHoldTime = 95,
    kPpmFallBack = 96,
    kPpmMidAtten = 97,
    kPpmOvers = 98,
    kPpmLedReference = 99,
    kPpmPrecise = 100,

    kFirstRmsSetting = kRmsReference,
    kLastRmsSetting = kRmsFullScaleLeds,
    kFirstVuSetting = kVuReference,
    kLastVuSetting = kVuPrecise,
    kFirstPpmSetting = kPpmReference,
    kLastPpmSetting = kPpmPrecise,
};

// Tags of editor controls that stand for no parameter: the panels and strips handle them.
enum ControlTag : std::int32_t {
    kMidSideCaptionTag = 66,  // the L/R or M/S captions beside the faces
    kTrimTextTag = 68,
    kHighPassTextTag = 70,
    kLowPassTextTag = 71,
    kStripCaptionTag = 102,
    kManualButtonTag = 121,
};

// The meters, numbered as "Meter" steps through them (0, 0.5, 1).
enum class MeterType : int { VU = 0, RMS = 1, PPM = 2 };
inline constexpr int kMeterTypeCount = 3;
inline constexpr std::array<MeterType, kMeterTypeCount> kMeterTypes{MeterType::VU, MeterType::RMS, MeterType::PPM};

// A meter's number, for tables laid out in MeterType order (resources, panels, strips).
constexpr int meterNumber(MeterType meter) { return static_cast<int>(meter); }

}  // namespace velunor
