/*
 * Lists every setting that shaped a metering pass as a name, a normalised value and a display
 * text. The chain parameters come first, in kChainParameters order, then each chosen meter's
 * settings, with the meters in the pass's order. Text comes from the effect or the engine where
 * they supply it; otherwise describeSetting words it as the back panels do, with shorter switch
 * labels than the summary's.
 */
#include "tools/velunor-meter/SettingsUsed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "effect/ParameterTable.h"

namespace velunor::metercli {
namespace {

// Words for the settings the engines give no text of their own, as the back panels label them.
std::string describeSetting(const MeterSetting& setting, float value) {
    // Rounds the working value to a position, tripled for LedRef so it picks one of four labels. A
    // RmsLedRef position of 4 reads "-2 dB", and an Overs position of 3 reads "3 overs".
    const int position = static_cast<int>(settingWorkingValue(setting, value) * (setting.kind == SettingKind::LedRef ? 3.0 : 1.0) + 0.5);
    const bool precise = std::strstr(setting.registryName, "precise") != nullptr;
    static constexpr const char* kLedRefs[] = {"8 dB over the reference", "-3 dBFS", "-1 dBFS", "0 dBFS"};
    char text[64];
    switch (setting.kind) {
        case SettingKind::MidAtten: std::snprintf(text, sizeof text, "M%d", 3 * position); break;
        case SettingKind::Overs: std::snprintf(text, sizeof text, "%d overs", position); break;
        case SettingKind::LedRef: std::snprintf(text, sizeof text, "%s", kLedRefs[std::clamp(position, 0, 3)]); break;
        case SettingKind::RmsLedRef: std::snprintf(text, sizeof text, "%d dB", position - 6); break;
        case SettingKind::VuType: std::snprintf(text, sizeof text, "type %s", position ? "B" : "A"); break;
        case SettingKind::Switch:
            std::snprintf(text, sizeof text, "%s", precise ? (position ? "PRECISE" : "CPU SAFE") : (position ? "dBFS" : "dBref"));
            break;
        default: std::snprintf(text, sizeof text, "%g", settingWorkingValue(setting, value)); break;
    }
    // The local buffer is copied into the returned string before it goes out of scope.
    return text;
}

constexpr VstInt32 kChainParameters[] = {kProcess,       kTrim,         kFiltersIn,     kHighPassState, kHighPassSlope,
                                         kHighPassFrequency, kLowPassState, kLowPassSlope, kLowPassFrequency,
                                         kCalibrationMode, kMidSide,    kHold,          kLagTime};

}  // namespace

std::vector<SettingUsed> settingsUsed(MeteringPass& pass) {
    std::vector<SettingUsed> used;
    Templete& effect = pass.effect();
    char text[kHostTextCapacity];
    // The filter parameters are read from the effect like all the others, whatever their own
    // state.
    for (VstInt32 index : kChainParameters) {
        effect.getParameterDisplay(index, text);
        used.push_back({kParameterTable[static_cast<std::size_t>(index)].name, effect.getParameter(index), text});
    }
    for (MeterType meter : pass.meters()) {
        const MeterEngine& engine = pass.engine(meter);
        for (const MeterSetting& setting : meterSettingsOf(meter)) {
            const float v = engine.getParameter(setting.index);
            engine.getParameterDisplay(setting.index, text, sizeof text);
            used.push_back({setting.registryName, v, text[0] ? std::string(text) : describeSetting(setting, v)});
        }
    }
    return used;
}

}  // namespace velunor::metercli
