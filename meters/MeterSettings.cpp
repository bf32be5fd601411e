/*
 * Holds the table of the 27 meter settings and every conversion from a normalised 0..1 value. It
 * provides lookups by parameter index, per-meter slices and compare orders, the clamp for outside
 * values, what a calibration store files, the working value in dB, ms or position, and the back
 * panel's text. A time setting goes from value to step (80v, rounded or truncated as its TimeStep
 * says), to position c = step/4, through an exact-match correction from the hold or integration
 * table, and then to milliseconds by a power law. formatSettingDisplay starts from
 * settingWorkingValue, so the text follows the same conversion.
 */
#include "meters/MeterSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/ValueText.h"

namespace velunor {
namespace {

using K = SettingKind;
using S = TimeStep;
constexpr MeterType kRms = MeterType::RMS;
constexpr MeterType kVu = MeterType::VU;
constexpr MeterType kPpm = MeterType::PPM;

// The VU and PPM lists, like the RMS one, start with reference, integration and hold and end with
// the precision switch.
constexpr VstInt32 kVuSyncOrder[] = {kVuReference, kVuIntegration, kVuHoldTime,     kVuType,   kVuMidAtten,
                                     kVuBacklit,   kVuOvers,       kVuLedReference, kVuPrecise};
constexpr VstInt32 kPpmSyncOrder[] = {kPpmReference, kPpmIntegration, kPpmHoldTime,     kPpmFallBack,
                                      kPpmMidAtten,  kPpmOvers,       kPpmLedReference, kPpmPrecise};
// The RMS meter compares its fall-back before its hold, and its LED scale before its precision.
constexpr VstInt32 kRmsSyncOrder[] = {kRmsReference, kRmsPeakIntegration, kRmsIntegration,  kRmsFallBack,      kRmsHoldTime,
                                      kRmsMidAtten,  kRmsOvers,           kRmsLedReference, kRmsFullScaleLeds, kRmsPrecise};

// A knob position c, always on a 0.25 grid, and the exponent e that replaces it before the time is
// computed.
struct Correction {
    float c;
    float e;
};

// The knob scale's marks sit on these positions; every other step is kept as it is.
constexpr Correction kHoldTable[] = {
    {1.75f, 1.6f},   {2.0f, 1.7f},    {5.75f, 5.6f},   {6.0f, 5.7f},    {8.0f, 8.155f},
    {11.75f, 11.6f}, {12.0f, 11.76f}, {14.0f, 14.47f}, {14.25f, 14.52f}, {14.5f, 14.6f},
    {16.0f, 16.025f}, {18.0f, 18.451f}, {18.25f, 18.5f}, {18.5f, 18.6f},
};
// The same kind of replacement for integration times; a position absent here keeps its own value.
constexpr Correction kIntegrationTable[] = {
    {1.75f, 1.6f},    {2.0f, 1.7f},     {6.0f, 6.25f},   {6.25f, 6.4f},   {8.0f, 8.095f},
    {10.0f, 10.4f},   {10.25f, 10.45f}, {10.5f, 10.6f},  {11.75f, 11.6f}, {12.0f, 11.73f},
    {14.0f, 14.12f},  {16.0f, 16.09f},  {18.0f, 18.47f}, {18.25f, 18.5f}, {18.5f, 18.65f},
};

template <std::size_t N>
float corrected(const Correction (&table)[N], float c) {
    for (const Correction& entry : table)
        if (entry.c == c) return entry.e;  // exact: c is always a multiple of 0.25
    // A position not in the table passes through unchanged: c = 10.0 is absent from the hold
    // table, so it stays 10.0.
    return c;
}

// e / 20 as the float nearest to e x 0.05, before the power is taken in double precision.
double exponentOf(float e) { return static_cast<double>(static_cast<float>(static_cast<double>(e) * 0.05)); }

// Hold example, VU default 0.5 with RoundedDouble: int(40.5) = 40, c = 10.0, no correction, 100 ×
// 100^0.5 = 1000 ms. Integration example, PPM default 0.5: step 40, c = 10.0 corrected to 10.4,
// 101^0.52 − 1 ≈ 10.0 ms.
double timeMsOf(const MeterSetting& setting, float value) {
    float c = stepPosition(timeStepOf(setting.step, value));
    return setting.kind == K::HoldTime ? holdTableMs(holdTableCorrected(c))
                                       : integrationTableMs(integrationTableCorrected(c));
}

// text must already be terminated; the unit is appended only while a byte beyond the terminator is
// free, and snprintf cuts it to fit so the text stays terminated.
void appendUnit(char* text, std::size_t size, const char* unit) {
    std::size_t used = std::strlen(text);
    if (used + 1 < size) std::snprintf(text + used, size - used, "%s", unit);
}

}  // namespace

// clang-format off
const std::array<MeterSetting, kMeterSettingCount> kMeterSettings = {{
    {kRmsReference,        "Armsreference",      0.667f, kRms, K::RmsReference,    S::None,            false},
    {kRmsPeakIntegration,  "Armsintegration",    0.5f,   kRms, K::IntegrationTime, S::TruncatedDouble, true},
    {kRmsIntegration,      "ARMSRmsIntegration", 0.5f,   kRms, K::HoldTime,        S::TruncatedDouble, true},
    {kRmsHoldTime,         "Armsholdtime",       0.5f,   kRms, K::HoldTime,        S::TruncatedDouble, true},
    {kRmsFallBack,         "Armsreturn",         0.66f,  kRms, K::HoldTime,        S::TruncatedDouble, true},
    {kRmsMidAtten,         "ARMSMSType",         0.5f,   kRms, K::MidAtten,        S::None,            false},
    {kRmsOvers,            "ARMSOversTag",       0.22f,  kRms, K::Overs,           S::None,            false},
    {kRmsLedReference,     "Armsoverreference",  1.0f,   kRms, K::RmsLedRef,       S::None,            false},
    {kRmsPrecise,          "Armsprecise",        0.5f,   kRms, K::Switch,          S::None,            false},
    {kRmsFullScaleLeds,    "Armsledref",         0.5f,   kRms, K::Switch,          S::None,            false},
    {kVuReference,         "Avureference",       0.25f,  kVu,  K::Reference,       S::None,            false},
    {kVuIntegration,       "Avuintegration",     0.5f,   kVu,  K::VuIntegration,   S::None,            false},
    {kVuHoldTime,          "Avuholdtime",        0.5f,   kVu,  K::HoldTime,        S::RoundedDouble,   false},
    {kVuType,              "Avutype",            0.0f,   kVu,  K::VuType,          S::None,            false},
    {kVuMidAtten,          "Avumstype",          0.5f,   kVu,  K::MidAtten,        S::None,            false},
    {kVuBacklit,           "Avubacklit",         0.5f,   kVu,  K::Backlit,         S::None,            false},
    {kVuOvers,             "Avuoverled",         0.22f,  kVu,  K::Overs,           S::None,            false},
    {kVuLedReference,      "Avuledref",          1.0f,   kVu,  K::LedRef,          S::None,            false},
    {kVuPrecise,           "Avuprecise",         0.0f,   kVu,  K::Switch,          S::None,            false},
    {kPpmReference,        "Appmreference",      0.5f,   kPpm, K::Reference,       S::None,            false},
    {kPpmIntegration,      "Appmintegration",    0.5f,   kPpm, K::IntegrationTime, S::TruncatedSingle, false},
    {kPpmHoldTime,         "Appmholdtime",       0.5f,   kPpm, K::HoldTime,        S::TruncatedSingle, false},
    {kPpmFallBack,         "Appmreturn",         0.66f,  kPpm, K::HoldTime,        S::TruncatedSingle, false},
    {kPpmMidAtten,         "Appmmstype",         0.5f,   kPpm, K::MidAtten,        S::None,            false},
    {kPpmOvers,            "Appmovertag",        0.22f,  kPpm, K::Overs,           S::None,            false},
    {kPpmLedReference,     "Appmoverreference",  1.0f,   kPpm, K::LedRef,          S::None,            false},
    {kPpmPrecise,          "Appmprecise",        0.0f,   kPpm, K::Switch,          S::None,            false},
}};
// clang-format on

int meterSettingSlot(VstInt32 index) {
    // Slots follow the table layout: RMS from 0, VU after the RMS range, PPM after the VU range.
    // With ten RMS and nine VU rows, VU starts at 10 and PPM at 19, the offsets meterSettingsOf
    // uses.
    constexpr int kVuSlot = kLastRmsSetting - kFirstRmsSetting + 1;
    constexpr int kPpmSlot = kVuSlot + kLastVuSetting - kFirstVuSetting + 1;
    if (index >= kFirstRmsSetting && index <= kLastRmsSetting) return index - kFirstRmsSetting;
    if (index >= kFirstVuSetting && index <= kLastVuSetting) return index - kFirstVuSetting + kVuSlot;
    if (index >= kFirstPpmSetting && index <= kLastPpmSetting) return index - kFirstPpmSetting + kPpmSlot;
    return -1;
}

// A slot indexes the table directly, so within each meter the table rows must stay in
// parameter-index order.
const MeterSetting* findMeterSetting(VstInt32 index) {
    int slot = meterSettingSlot(index);
    return slot < 0 ? nullptr : &kMeterSettings[static_cast<std::size_t>(slot)];
}

std::span<const MeterSetting> meterSettingsOf(MeterType meter) {
    std::span<const MeterSetting> all(kMeterSettings);
    switch (meter) {
        case MeterType::RMS: return all.subspan(0, 10);
        case MeterType::VU: return all.subspan(10, 9);
        case MeterType::PPM: return all.subspan(19, 8);
    }
    // A MeterType outside the three cases gets an empty span.
    return {};
}

std::span<const VstInt32> syncOrderOf(MeterType meter) {
    switch (meter) {
        case MeterType::RMS: return kRmsSyncOrder;
        case MeterType::VU: return kVuSyncOrder;
        case MeterType::PPM: return kPpmSyncOrder;
    }
    return {};
}

float sanitizeSettingValue(const MeterSetting& setting, float value) {
    if (!std::isfinite(value)) return setting.defaultValue;
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

float filedSettingValue(const MeterSetting& setting, float value) {
    // Only the four RMS time settings are filed as steps, and always with the truncated
    // single-precision step whatever their own TimeStep; 0.51 files as 40 × 0.0125 = 0.5.
    if (!setting.filedAsStep) return value;
    return static_cast<float>(timeStepOf(TimeStep::TruncatedSingle, value) * 0.0125);
}

// The three roundings of 80v differ only near a step boundary: 0.5 gives 40 in all of them. None
// yields step 0.
int timeStepOf(TimeStep step, float value) {
    switch (step) {
        case TimeStep::RoundedDouble: return static_cast<int>(80.0 * value + 0.5);
        case TimeStep::TruncatedSingle: return static_cast<int>(80.0f * value);
        case TimeStep::TruncatedDouble: return static_cast<int>(80.0 * static_cast<double>(value));
        case TimeStep::None: break;
    }
    return 0;
}

// Step × 0.25 in double, then as a float: steps 0..80 give c = 0..20 exactly in quarters.
float stepPosition(int step) { return static_cast<float>(step * 0.0125 * 20.0); }
float holdTableCorrected(float c) { return corrected(kHoldTable, c); }
float integrationTableCorrected(float c) { return corrected(kIntegrationTable, c); }
// 100 × 100^(e/20): e = 0 gives 100 ms, e = 20 gives 10 s.
double holdTableMs(float e) { return 100.0 * std::pow(100.0, exponentOf(e)); }
// 101^(e/20) − 1: e = 0 gives 0 ms, e = 20 gives 100 ms.
double integrationTableMs(float e) { return std::pow(101.0, exponentOf(e)) - 1.0; }

double vuIntegrationMs(float value) {
    // The value is snapped to 200ths first; 0.5 gives 53.0330086 × 32^0.5 ≈ 300 ms, and 0..1 spans
    // a factor of 32.
    return 53.0330086 * std::pow(32.0, static_cast<int>(200.0 * value + 0.5) / 200.0);
}

// Gain that brings the reference level to 1: −18 dBFS gives 10^0.9 ≈ 7.94, and 0 dBFS gives 1.
double gainForReferenceDb(double referenceDb) { return 1.0 / std::pow(10.0, referenceDb / 20.0); }

double settingWorkingValue(const MeterSetting& setting, float value) {
    const double v = value;
    switch (setting.kind) {
        // VU default 0.25 gives −18 dBFS, and PPM default 0.5 gives −12 dBFS. For RmsReference,
        // the default 0.667 rounds to 200 tenths and gives 0.0 dB.
        case K::Reference: return 24.0 * v - 24.0;
        case K::RmsReference: return static_cast<int>(300.0 * v + 0.5) * 0.1 - 20.0;
        case K::VuIntegration: return vuIntegrationMs(value);
        case K::HoldTime:
        case K::IntegrationTime: return timeMsOf(setting, value);
        case K::VuType: return value < 0.5f ? 0.0 : 1.0;
        // The nearest of three positions: 0.5 gives 1 (M3). The Overs default 0.22 gives int(2.48)
        // + 1 = 3 samples.
        case K::MidAtten: return static_cast<int>(2.0 * v + 0.5);
        case K::Backlit: return v;
        case K::Overs: return static_cast<int>(9.0 * v + 0.5) + 1;
        case K::LedRef: return static_cast<int>(3.0 * v + 0.5) / 3.0;
        case K::RmsLedRef: return static_cast<int>(6.0 * v + 0.5);
        // Exactly 0.5 already rounds to on.
        case K::Switch: return static_cast<int>(v + 0.5);
    }
    return 0.0;
}

void formatSettingDisplay(const MeterSetting& setting, float value, char* text, std::size_t size) {
    // A null or zero-size buffer is left untouched; otherwise the text starts empty, so kinds
    // without a display return an empty text.
    if (!text || size == 0) return;
    text[0] = '\0';
    const double working = settingWorkingValue(setting, value);
    switch (setting.kind) {
        case K::Reference:
        case K::RmsReference:
            formatValueText(working, 1, text, size);
            appendUnit(text, size, "dBFS");
            break;
        // The two factors multiply to within 1e-10 of 1, so a working 300 ms shows as 300 ms.
        case K::VuIntegration:
            // The panel shows the movement's time: T' scaled back onto the marks.
            formatValueText(static_cast<int>(1.167 * working * 0.85689802913 + 0.5), 0, text, size);
            appendUnit(text, size, "ms");
            break;
        case K::IntegrationTime:
            // Rounded to whole milliseconds: the PPM default's ≈10.02 ms is formatted as 10.
            formatValueText(static_cast<int>(working + 0.5), 0, text, size);
            appendUnit(text, size, "ms");
            break;
        case K::HoldTime:
            // Milliseconds converted to seconds with two places asked for: 1000 ms is formatted
            // from 1.0.
            formatValueText(working * 0.001, 2, text, size);
            appendUnit(text, size, "s");
            break;
        default: break;
    }
}

}  // namespace velunor
