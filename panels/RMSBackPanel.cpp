/*
 * Builds and runs the RMS meter's settings panel on BackPanel. open attaches the back picture and,
 * only when that works, adds seven knobs from one shared knob picture, a mid-attenuation switch,
 * two on/off buttons and six labels. controls() and valueLabels() return those pointers in a fixed
 * order for BackPanel's reloadAll when the panel shows and follow when a parameter changes. apply
 * handles a control the user moves, and close nulls every pointer, then calls BackPanel::close.
 */
#include "panels/RMSBackPanel.h"

#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "effect/Templete.h"
#include "gui/CBitmap.h"
#include "gui/CTextLabel.h"

namespace {
constexpr int kBackPicture = 41000;
constexpr int kLedRefScalePicture = 41003;
constexpr int kMeasurePicture = 41007;
constexpr int kMidAttenPicture = 41008;
}  // namespace

bool RMSBackPanel::open(CFrame* frame) {
    auto* back = new CBitmap(kBackPicture);
    const bool attached = attach(frame, back);
    // Dropped right after attach, so a failed attach still releases it.
    back->forget();
    if (!attached) return false;

    auto* knob = new CBitmap(backpanel::kKnobPicture);
    referenceKnob_ = addKnob<CAnimKnob4>(knob, 54, 35, velunor::kRmsReference, 0.667f, 1.0f / 30);
    rmsIntegrationKnob_ = addKnob<CAnimKnob4>(knob, 147, 35, velunor::kRmsIntegration, 0.5f, 1.0f / 30);
    peakIntegrationKnob_ = addKnob<CAnimKnob4>(knob, 24, 113, velunor::kRmsPeakIntegration, 0.5f, 1.0f / 30);
    holdKnob_ = addKnob<CAnimKnob4>(knob, 118, 113, velunor::kRmsHoldTime, 0.5f, 1.0f / 30);
    fallBackKnob_ = addKnob<CAnimKnob4>(knob, 213, 113, velunor::kRmsFallBack, 0.66f, 1.0f / 30);
    ledRefKnob_ = addKnob<CRmsLedRefKnob>(knob, 434, 35, velunor::kRmsLedReference, 1.0f, 1.0f / 6);
    oversKnob_ = addKnob<CRmsOverLedKnob>(knob, 498, 113, velunor::kRmsOvers, 0.22f, 1.0f / 9);
    // Released once, after all seven knobs that share it exist.
    knob->forget();
    midAttenSwitch_ = addHorizontalSwitch(kMidAttenPicture, CRect(223, 50, 293, 91), velunor::kRmsMidAtten);
    ledRefScaleButton_ = addOnOffButton(kLedRefScalePicture, CRect(474, 28, 528, 85), velunor::kRmsFullScaleLeds);
    measureButton_ = addOnOffButton(kMeasurePicture, CRect(532, 12, 586, 109), velunor::kRmsPrecise);

    referenceLabel_ = addValueLabel(velunor::kRmsReference, CRect(44, 77, 106, 91), "0 dBFS");
    rmsIntegrationLabel_ = addValueLabel(velunor::kRmsIntegration, CRect(143, 76, 195, 90), "300 ms");
    peakIntegrationLabel_ = addValueLabel(velunor::kRmsPeakIntegration, CRect(18, 154, 70, 168), "300 ms");
    holdLabel_ = addValueLabel(velunor::kRmsHoldTime, CRect(114, 154, 166, 168), "0.1 s");
    fallBackLabel_ = addValueLabel(velunor::kRmsFallBack, CRect(208, 154, 260, 168), "0.1 s");
    // Not in valueLabels(), since it tracks no parameter.
    versionLabel_ = addLabel(CRect(293, 86, 403, 100), "v.3.0.0");
    return true;
}

void RMSBackPanel::close() {
    // Nulls only the pointers; the views themselves are left to BackPanel::close.
    referenceKnob_ = rmsIntegrationKnob_ = peakIntegrationKnob_ = holdKnob_ = fallBackKnob_ = nullptr;
    ledRefKnob_ = nullptr;
    oversKnob_ = nullptr;
    midAttenSwitch_ = nullptr;
    ledRefScaleButton_ = measureButton_ = nullptr;
    referenceLabel_ = rmsIntegrationLabel_ = peakIntegrationLabel_ = holdLabel_ = fallBackLabel_ = versionLabel_ = nullptr;
    BackPanel::close();
}

void RMSBackPanel::show() {
    BackPanel::show();
    // Reload only if BackPanel::show left shown_ set.
    if (shown_) reloadAll(controls(), valueLabels());
}

void RMSBackPanel::parameterChanged(VstInt32 index, float value) { follow(index, value, controls(), valueLabels()); }

void RMSBackPanel::controlChanged(CControl* control) { apply(control); }

// The rmsMeter engine is what BackPanel reaches through the engine() hook for this panel.
velunor::MeterEngine& RMSBackPanel::engine() const { return effect_->rmsMeter(); }

// Ten controls: seven knobs, the switch and two buttons, in the order open makes them.
std::array<CControl*, 10> RMSBackPanel::controls() const {
    return {referenceKnob_, rmsIntegrationKnob_, peakIntegrationKnob_, holdKnob_, fallBackKnob_,
            ledRefKnob_, oversKnob_, midAttenSwitch_, ledRefScaleButton_, measureButton_};
}

// Pairs each of the five value-showing parameters with its label; the RMS and peak integration
// knobs each get their own label.
std::array<BackPanel::ValueLabel, 5> RMSBackPanel::valueLabels() const {
    return {{{velunor::kRmsReference, referenceLabel_}, {velunor::kRmsIntegration, rmsIntegrationLabel_}, {velunor::kRmsPeakIntegration, peakIntegrationLabel_}, {velunor::kRmsHoldTime, holdLabel_},
             {velunor::kRmsFallBack, fallBackLabel_}}};
}
