/*
 * Declares the RMS meter's settings panel. BackPanel does the shared work, and this class supplies
 * its engine, the tags it owns, its controls and its value labels.
 */
#pragma once
// The RMS meter's settings: reference, the RMS and peak integration, hold and fall-back, LED
// reference with its scale and overs, mid attenuation and measurement.

#include <array>

#include "controls/SteppedKnobs.h"
#include "panels/BackPanel.h"

class RMSBackPanel : public BackPanel {
public:
    using BackPanel::BackPanel;

    bool open(CFrame* frame) override;
    void close() override;
    void show() override;
    void parameterChanged(VstInt32 index, float value) override;
    void controlChanged(CControl* control) override;

private:
    velunor::MeterEngine& engine() const override;
    // A tag belongs to this panel when it lies from kFirstRmsSetting to kLastRmsSetting, both ends
    // included.
    bool ownsTag(VstInt32 tag) const override { return tag >= velunor::kFirstRmsSetting && tag <= velunor::kLastRmsSetting; }
    // Ten controls and five labels, matching what open makes; these sizes must change with open if
    // a control or label is added.
    std::array<CControl*, 10> controls() const;
    std::array<ValueLabel, 5> valueLabels() const;

    CAnimKnob4* referenceKnob_ = nullptr;
    CAnimKnob4* rmsIntegrationKnob_ = nullptr;
    CAnimKnob4* peakIntegrationKnob_ = nullptr;
    CAnimKnob4* holdKnob_ = nullptr;
    CAnimKnob4* fallBackKnob_ = nullptr;
    CRmsLedRefKnob* ledRefKnob_ = nullptr;
    CRmsOverLedKnob* oversKnob_ = nullptr;
    CQVXHorizontalSwitch* midAttenSwitch_ = nullptr;
    CQVXOnOffButton* ledRefScaleButton_ = nullptr;
    CQVXOnOffButton* measureButton_ = nullptr;
    CTextLabel* referenceLabel_ = nullptr;
    CTextLabel* rmsIntegrationLabel_ = nullptr;
    CTextLabel* peakIntegrationLabel_ = nullptr;
    CTextLabel* holdLabel_ = nullptr;
    CTextLabel* fallBackLabel_ = nullptr;
    // Shows fixed text and is not listed in valueLabels().
    CTextLabel* versionLabel_ = nullptr;
};
