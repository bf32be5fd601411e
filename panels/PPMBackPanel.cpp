/*
 * Builds and runs the PPM's settings panel on BackPanel. open attaches the back picture to the
 * frame and, only if that succeeds, creates six knobs sharing one knob picture, a switch, a button
 * and five labels, keeping a pointer to each. controls() and valueLabels() gather those pointers
 * in a fixed order for BackPanel's reloadAll on show and follow on a parameter change. A control
 * the user moves goes to apply, and close clears every pointer before BackPanel::close.
 */
#include "panels/PPMBackPanel.h"

#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "effect/Templete.h"
#include "gui/CBitmap.h"
#include "gui/CTextLabel.h"

namespace {
constexpr int kBackPicture = 42000;
constexpr int kMidAttenPicture = 42003;
constexpr int kMeasurePicture = 42007;
}  // namespace

bool PPMBackPanel::open(CFrame* frame) {
    auto* back = new CBitmap(kBackPicture);
    const bool attached = attach(frame, back);
    // The panel's own reference to the picture is dropped whether or not attach succeeded.
    back->forget();
    if (!attached) return false;

    auto* knob = new CBitmap(backpanel::kKnobPicture);
    referenceKnob_ = addKnob<CAnimKnob4>(knob, 24, 36, velunor::kPpmReference, 0.5f, 1.0f / 24);
    integrationKnob_ = addKnob<CAnimKnob4>(knob, 137, 35, velunor::kPpmIntegration, 0.5f, 1.0f / 30);
    holdKnob_ = addKnob<CAnimKnob4>(knob, 80, 111, velunor::kPpmHoldTime, 0.5f, 1.0f / 12);
    fallBackKnob_ = addKnob<CAnimKnob4>(knob, 192, 111, velunor::kPpmFallBack, 0.66f, 1.0f / 12);
    ledRefKnob_ = addKnob<CPpmLedRefKnob>(knob, 418, 35, velunor::kPpmLedReference, 1.0f, 1.0f / 3);
    oversKnob_ = addKnob<CPpmOverLedKnob>(knob, 475, 111, velunor::kPpmOvers, 0.22f, 1.0f / 9);
    // Released once, after all six knobs that use it are made.
    knob->forget();
    midAttenSwitch_ = addHorizontalSwitch(kMidAttenPicture, CRect(200, 36, 270, 103), velunor::kPpmMidAtten);
    measureButton_ = addOnOffButton(kMeasurePicture, CRect(532, 12, 586, 109), velunor::kPpmPrecise);

    referenceLabel_ = addValueLabel(velunor::kPpmReference, CRect(14, 79, 76, 93), "0 dBFS");
    integrationLabel_ = addValueLabel(velunor::kPpmIntegration, CRect(133, 78, 184, 92), "300 ms");
    holdLabel_ = addValueLabel(velunor::kPpmHoldTime, CRect(75, 154, 127, 168), "0.1 s");
    fallBackLabel_ = addValueLabel(velunor::kPpmFallBack, CRect(188, 154, 240, 168), "0.1 s");
    // The version label tracks no parameter, so valueLabels() leaves it out.
    versionLabel_ = addLabel(CRect(281, 86, 391, 100), "v.3.0.0");
    return true;
}

void PPMBackPanel::close() {
    // Only the pointers are cleared here; the views themselves are left to BackPanel::close.
    referenceKnob_ = integrationKnob_ = holdKnob_ = fallBackKnob_ = nullptr;
    ledRefKnob_ = nullptr;
    oversKnob_ = nullptr;
    midAttenSwitch_ = nullptr;
    measureButton_ = nullptr;
    referenceLabel_ = integrationLabel_ = holdLabel_ = fallBackLabel_ = versionLabel_ = nullptr;
    BackPanel::close();
}

void PPMBackPanel::show() {
    BackPanel::show();
    // shown_ is checked after BackPanel::show, so values are reloaded only when the base actually
    // showed the panel.
    if (shown_) reloadAll(controls(), valueLabels());
}

void PPMBackPanel::parameterChanged(VstInt32 index, float value) { follow(index, value, controls(), valueLabels()); }

void PPMBackPanel::controlChanged(CControl* control) { apply(control); }

velunor::MeterEngine& PPMBackPanel::engine() const { return effect_->ppmMeter(); }

std::array<CControl*, 8> PPMBackPanel::controls() const {
    return {referenceKnob_, integrationKnob_, holdKnob_, fallBackKnob_, ledRefKnob_, oversKnob_, midAttenSwitch_,
            measureButton_};
}

std::array<BackPanel::ValueLabel, 4> PPMBackPanel::valueLabels() const {
    return {{{velunor::kPpmReference, referenceLabel_}, {velunor::kPpmIntegration, integrationLabel_}, {velunor::kPpmHoldTime, holdLabel_}, {velunor::kPpmFallBack, fallBackLabel_}}};
}
