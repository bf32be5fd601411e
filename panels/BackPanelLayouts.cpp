// The three meters' settings sides as tables: each row a control in the order it goes into the
// container, with its position, picture, default and wheel step, and a plain knob's value label.
#include "panels/BackPanel.h"

namespace {

using namespace velunor;
using K = BackControlKind;

// Every meter's precise-measure button uses this one rectangle, so it sits in the same place on
// all three settings sides.
constexpr CRect kMeasureButton{532, 12, 586, 109};

// A plain knob with its value label, a stepped knob, and a button or switch on its own picture.
constexpr BackControl knob(VstInt32 tag, CCoord x, CCoord y, float defaultValue, float wheelStep, CRect label,
                           const char* placeholder) {
    // The rectangle is collapsed to the knob's top left (x to x, y to y) because the knob strip
    // supplies the size; the picture stays 0 because all knobs share that strip.
    return {K::Knob, tag, CRect(x, y, x, y), 0, defaultValue, wheelStep, label, placeholder};
}
// Built like a plain knob but with an empty label rectangle and a null placeholder, since a
// stepped knob has no value label.
constexpr BackControl stepped(K kind, VstInt32 tag, CCoord x, CCoord y, float defaultValue, float wheelStep) {
    return {kind, tag, CRect(x, y, x, y), 0, defaultValue, wheelStep, CRect(), nullptr};
}
// Buttons and switches keep their full rectangle and own picture; default and wheel step are zero
// because only knobs read them.
constexpr BackControl pictured(K kind, VstInt32 tag, int picture, CRect size) {
    return {kind, tag, size, picture, 0.0f, 0.0f, CRect(), nullptr};
}

// clang-format off
constexpr BackControl kVuControls[] = {
    knob(kVuReference,   24,  36,  0.25f, 1.0f / 24, {14, 79, 76, 93},   "-18 dBFS"),
    knob(kVuIntegration, 105, 35,  0.5f,  1.0f / 12, {100, 78, 152, 92}, "300 ms"),
    knob(kVuHoldTime,    64,  111, 0.5f,  1.0f / 12, {59, 153, 111, 167}, "0.1 s"),
    stepped(K::VuBackLitKnob, kVuBacklit,      195, 35,  0.5f,  0.25f),
    stepped(K::VuLedRefKnob,  kVuLedReference, 434, 35,  1.0f,  1.0f / 3),
    stepped(K::VuOverLedKnob, kVuOvers,        475, 111, 0.22f, 1.0f / 9),
    pictured(K::HorizontalSwitch, kVuMidAtten, 40002, {215, 127, 285, 168}),
    pictured(K::OnOffButton,      kVuType,     40001, {140, 127, 205, 168}),
    pictured(K::OnOffButton,      kVuPrecise,  40003, kMeasureButton),
};

// A wheel step is the share of the 0 to 1 range that one notch moves: every RMS plain knob uses
// 1/30, so the integration knob goes from its default 0.5 to 1 in 15 notches.
constexpr BackControl kRmsControls[] = {
    knob(kRmsReference,       54,  35,  0.667f, 1.0f / 30, {44, 77, 106, 91},   "0 dBFS"),
    knob(kRmsIntegration,     147, 35,  0.5f,   1.0f / 30, {143, 76, 195, 90},  "300 ms"),
    knob(kRmsPeakIntegration, 24,  113, 0.5f,   1.0f / 30, {18, 154, 70, 168},  "300 ms"),
    knob(kRmsHoldTime,        118, 113, 0.5f,   1.0f / 30, {114, 154, 166, 168}, "0.1 s"),
    knob(kRmsFallBack,        213, 113, 0.66f,  1.0f / 30, {208, 154, 260, 168}, "0.1 s"),
    stepped(K::RmsLedRefKnob,  kRmsLedReference, 434, 35,  1.0f,  1.0f / 6),
    stepped(K::RmsOverLedKnob, kRmsOvers,        498, 113, 0.22f, 1.0f / 9),
    pictured(K::HorizontalSwitch, kRmsMidAtten,      41008, {223, 50, 293, 91}),
    pictured(K::OnOffButton,      kRmsFullScaleLeds, 41003, {474, 28, 528, 85}),
    pictured(K::OnOffButton,      kRmsPrecise,       41007, kMeasureButton),
};

// Stepped knobs move by whole positions: the LED reference knob's 1/3 step gives four positions
// (0, 1/3, 2/3, 1), so three notches down take it from its default 1.0 to 0.
constexpr BackControl kPpmControls[] = {
    knob(kPpmReference,   24,  36,  0.5f,  1.0f / 24, {14, 79, 76, 93},   "0 dBFS"),
    knob(kPpmIntegration, 137, 35,  0.5f,  1.0f / 30, {133, 78, 184, 92}, "300 ms"),
    knob(kPpmHoldTime,    80,  111, 0.5f,  1.0f / 12, {75, 154, 127, 168}, "0.1 s"),
    knob(kPpmFallBack,    192, 111, 0.66f, 1.0f / 12, {188, 154, 240, 168}, "0.1 s"),
    stepped(K::PpmLedRefKnob,  kPpmLedReference, 418, 35,  1.0f,  1.0f / 3),
    stepped(K::PpmOverLedKnob, kPpmOvers,        475, 111, 0.22f, 1.0f / 9),
    pictured(K::HorizontalSwitch, kPpmMidAtten, 42003, {200, 36, 270, 103}),
    pictured(K::OnOffButton,      kPpmPrecise,  42007, kMeasureButton),
};
// clang-format on

const BackPanelLayout kVuLayout{40000, kVuControls, {290, 86, 400, 100}};
const BackPanelLayout kRmsLayout{41000, kRmsControls, {293, 86, 403, 100}};
const BackPanelLayout kPpmLayout{42000, kPpmControls, {281, 86, 391, 100}};

}  // namespace

// A reference is always returned: a meter value outside the three cases falls through to the VU
// layout.
const BackPanelLayout& backPanelLayout(MeterType meter) {
    switch (meter) {
        case MeterType::VU: return kVuLayout;
        case MeterType::RMS: return kRmsLayout;
        case MeterType::PPM: return kPpmLayout;
    }
    return kVuLayout;
}
