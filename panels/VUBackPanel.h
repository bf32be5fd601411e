/*
 * Declares the VU meter's settings panel. BackPanel does the shared work, and this class supplies
 * its engine, its owned tag range, its controls and its value labels.
 */
#pragma once
// The VU meter's settings: reference, integration, hold, face tint, LED reference and overs,
// mid attenuation, needle type and measurement.

#include <array>

#include "controls/SteppedKnobs.h"
#include "panels/BackPanel.h"

class VUBackPanel : public BackPanel {
public:
    using BackPanel::BackPanel;

    bool open(CFrame* frame) override;
    void close() override;
    void show() override;
    void parameterChanged(VstInt32 index, float value) override;
    void controlChanged(CControl* control) override;

private:
    velunor::MeterEngine& engine() const override;
    // Both ends of the range are inclusive.
    bool ownsTag(VstInt32 tag) const override { return tag >= velunor::kFirstVuSetting && tag <= velunor::kLastVuSetting; }
    // Nine controls and three labels, matching what open makes; the sizes must change along with
    // open.
    std::array<CControl*, 9> controls() const;
    std::array<ValueLabel, 3> valueLabels() const;

    CAnimKnob4* referenceKnob_ = nullptr;
    CAnimKnob4* integrationKnob_ = nullptr;
    CAnimKnob4* holdKnob_ = nullptr;
    // Edits kVuBacklit, the same tag the VU front panel reads for its face tint.
    CVuBackLitKnob* backLitKnob_ = nullptr;
    CVuLedRefKnob* ledRefKnob_ = nullptr;
    CVuOverLedKnob* oversKnob_ = nullptr;
    CQVXHorizontalSwitch* midAttenSwitch_ = nullptr;
    CQVXOnOffButton* vuTypeButton_ = nullptr;
    CQVXOnOffButton* measureButton_ = nullptr;
    CTextLabel* referenceLabel_ = nullptr;
    CTextLabel* integrationLabel_ = nullptr;
    CTextLabel* holdLabel_ = nullptr;
    CTextLabel* versionLabel_ = nullptr;
};
