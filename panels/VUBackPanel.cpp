/*
 * Builds and runs the VU meter's settings panel on BackPanel. open attaches the back picture and,
 * only if that works, adds six knobs from one shared knob picture, a mid-attenuation switch, a
 * VU-type button, a measure button and four labels. BackPanel uses controls() and valueLabels() to
 * reload the controls and labels when the panel shows and to follow parameter changes. A moved
 * control goes to apply, and close clears every pointer before BackPanel::close.
 */
#include "panels/VUBackPanel.h"

#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "effect/Templete.h"
#include "gui/CBitmap.h"
#include "gui/CTextLabel.h"

namespace {
constexpr int kBackPicture = 40000;
constexpr int kVuTypePicture = 40001;
constexpr int kMidAttenPicture = 40002;
constexpr int kMeasurePicture = 40003;
}  // namespace

bool VUBackPanel::open(CFrame* frame) {
    auto* back = new CBitmap(kBackPicture);
    const bool attached = attach(frame, back);
    // Dropped right after attach, so a failed attach still releases it.
    back->forget();
    if (!attached) return false;

    auto* knob = new CBitmap(backpanel::kKnobPicture);
    referenceKnob_ = addKnob<CAnimKnob4>(knob, 24, 36, velunor::kVuReference, 0.25f, 1.0f / 24);
    integrationKnob_ = addKnob<CAnimKnob4>(knob, 105, 35, velunor::kVuIntegration, 0.5f, 1.0f / 12);
    holdKnob_ = addKnob<CAnimKnob4>(knob, 64, 111, velunor::kVuHoldTime, 0.5f, 1.0f / 12);
    // The backlit knob gets no value label; the VU front panel's applyTint shows this setting as
    // the face tint.
    backLitKnob_ = addKnob<CVuBackLitKnob>(knob, 195, 35, velunor::kVuBacklit, 0.5f, 0.25f);
    ledRefKnob_ = addKnob<CVuLedRefKnob>(knob, 434, 35, velunor::kVuLedReference, 1.0f, 1.0f / 3);
    oversKnob_ = addKnob<CVuOverLedKnob>(knob, 475, 111, velunor::kVuOvers, 0.22f, 1.0f / 9);
    // Released once, after all six knobs that share it exist.
    knob->forget();
    midAttenSwitch_ = addHorizontalSwitch(kMidAttenPicture, CRect(215, 127, 285, 168), velunor::kVuMidAtten);
    vuTypeButton_ = addOnOffButton(kVuTypePicture, CRect(140, 127, 205, 168), velunor::kVuType);
    measureButton_ = addOnOffButton(kMeasurePicture, CRect(532, 12, 586, 109), velunor::kVuPrecise);

    referenceLabel_ = addValueLabel(velunor::kVuReference, CRect(14, 79, 76, 93), "-18 dBFS");
    integrationLabel_ = addValueLabel(velunor::kVuIntegration, CRect(100, 78, 152, 92), "300 ms");
    holdLabel_ = addValueLabel(velunor::kVuHoldTime, CRect(59, 153, 111, 167), "0.1 s");
    versionLabel_ = addLabel(CRect(290, 86, 400, 100), "v.3.0.0");
    return true;
}

void VUBackPanel::close() {
    // Clears only the pointers; the views themselves are left to BackPanel::close.
    referenceKnob_ = integrationKnob_ = holdKnob_ = nullptr;
    backLitKnob_ = nullptr;
    ledRefKnob_ = nullptr;
    oversKnob_ = nullptr;
    midAttenSwitch_ = nullptr;
    vuTypeButton_ = measureButton_ = nullptr;
    referenceLabel_ = integrationLabel_ = holdLabel_ = versionLabel_ = nullptr;
    BackPanel::close();
}

void VUBackPanel::show() {
    BackPanel::show();
    // Reload only if BackPanel::show left shown_ set.
    if (shown_) reloadAll(controls(), valueLabels());
}

void VUBackPanel::parameterChanged(VstInt32 index, float value) { follow(index, value, controls(), valueLabels()); }

void VUBackPanel::controlChanged(CControl* control) { apply(control); }

velunor::MeterEngine& VUBackPanel::engine() const { return effect_->vuMeter(); }

std::array<CControl*, 9> VUBackPanel::controls() const {
    return {referenceKnob_, integrationKnob_, holdKnob_, backLitKnob_, ledRefKnob_, oversKnob_,
            midAttenSwitch_, vuTypeButton_, measureButton_};
}

// Only reference, integration and hold show a value, so there are three pairs.
std::array<BackPanel::ValueLabel, 3> VUBackPanel::valueLabels() const {
    return {{{velunor::kVuReference, referenceLabel_}, {velunor::kVuIntegration, integrationLabel_}, {velunor::kVuHoldTime, holdLabel_}}};
}
