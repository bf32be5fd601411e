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

bool RMSBackPanel::open(CFrame* frame_) {
    auto* back = new CBitmap(kBackPicture);
    const bool attached = attach(frame_, back);
    back->forget();
    if (!attached) return false;

    auto* knob = new CBitmap(backpanel::kKnobPicture);
    referenceKnob = addKnob<CAnimKnob4>(knob, 54, 35, velunor::kRmsReference, 0.667f, 1.0f / 30);
    rmsIntegrationKnob = addKnob<CAnimKnob4>(knob, 147, 35, velunor::kRmsIntegration, 0.5f, 1.0f / 30);
    peakIntegrationKnob = addKnob<CAnimKnob4>(knob, 24, 113, velunor::kRmsPeakIntegration, 0.5f, 1.0f / 30);
    holdKnob = addKnob<CAnimKnob4>(knob, 118, 113, velunor::kRmsHoldTime, 0.5f, 1.0f / 30);
    fallBackKnob = addKnob<CAnimKnob4>(knob, 213, 113, velunor::kRmsFallBack, 0.66f, 1.0f / 30);
    ledRefKnob = addKnob<CRmsLedRefKnob>(knob, 434, 35, velunor::kRmsLedReference, 1.0f, 1.0f / 6);
    oversKnob = addKnob<CRmsOverLedKnob>(knob, 498, 113, velunor::kRmsOvers, 0.22f, 1.0f / 9);
    knob->forget();
    midAttenSwitch = addHorizontalSwitch(kMidAttenPicture, CRect(223, 50, 293, 91), velunor::kRmsMidAtten);
    ledRefScaleButton = addOnOffButton(kLedRefScalePicture, CRect(474, 28, 528, 85), velunor::kRmsFullScaleLeds);
    measureButton = addOnOffButton(kMeasurePicture, CRect(532, 12, 586, 109), velunor::kRmsPrecise);

    referenceLabel = addValueLabel(velunor::kRmsReference, CRect(44, 77, 106, 91), "0 dBFS");
    rmsIntegrationLabel = addValueLabel(velunor::kRmsIntegration, CRect(143, 76, 195, 90), "300 ms");
    peakIntegrationLabel = addValueLabel(velunor::kRmsPeakIntegration, CRect(18, 154, 70, 168), "300 ms");
    holdLabel = addValueLabel(velunor::kRmsHoldTime, CRect(114, 154, 166, 168), "0.1 s");
    fallBackLabel = addValueLabel(velunor::kRmsFallBack, CRect(208, 154, 260, 168), "0.1 s");
    versionLabel = addLabel(CRect(293, 86, 403, 100), "v.3.0.0");
    return true;
}

void RMSBackPanel::close() {
    referenceKnob = rmsIntegrationKnob = peakIntegrationKnob = holdKnob = fallBackKnob = nullptr;
    ledRefKnob = nullptr;
    oversKnob = nullptr;
    midAttenSwitch = nullptr;
    ledRefScaleButton = measureButton = nullptr;
    referenceLabel = rmsIntegrationLabel = peakIntegrationLabel = holdLabel = fallBackLabel = versionLabel = nullptr;
    BackPanel::close();
}

void RMSBackPanel::show() {
    BackPanel::show();
    if (shown) reloadAll(controls(), valueLabels());
}

void RMSBackPanel::parameterChanged(VstInt32 index, float value) { follow(index, value, controls(), valueLabels()); }

void RMSBackPanel::controlChanged(CControl* control) { apply(control); }

velunor::MeterEngine& RMSBackPanel::engine() const { return effect->rmsMeter(); }

std::array<CControl*, 10> RMSBackPanel::controls() const {
    return {referenceKnob, rmsIntegrationKnob, peakIntegrationKnob, holdKnob, fallBackKnob,
            ledRefKnob, oversKnob, midAttenSwitch, ledRefScaleButton, measureButton};
}

std::array<BackPanel::ValueLabel, 5> RMSBackPanel::valueLabels() const {
    return {{{velunor::kRmsReference, referenceLabel}, {velunor::kRmsIntegration, rmsIntegrationLabel}, {velunor::kRmsPeakIntegration, peakIntegrationLabel}, {velunor::kRmsHoldTime, holdLabel},
             {velunor::kRmsFallBack, fallBackLabel}}};
}
