/*
 * Declares the PPM settings panel. BackPanel does the shared work, and this class supplies the
 * engine, the range of parameter tags it owns, and its controls and value labels.
 */
#pragma once
// The PPM's settings: reference, integration, hold and fall-back, LED reference and overs, mid
// attenuation and measurement.

#include <array>

#include "controls/SteppedKnobs.h"
#include "panels/BackPanel.h"

class PPMBackPanel : public BackPanel {
public:
    using BackPanel::BackPanel;

    bool open(CFrame* frame) override;
    void close() override;
    void show() override;
    void parameterChanged(VstInt32 index, float value) override;
    void controlChanged(CControl* control) override;

private:
    velunor::MeterEngine& engine() const override;
    // Inclusive at both ends: a tag equal to kFirstPpmSetting or kLastPpmSetting belongs to this
    // panel.
    bool ownsTag(VstInt32 tag) const override { return tag >= velunor::kFirstPpmSetting && tag <= velunor::kLastPpmSetting; }
    // Sized to the eight controls open creates; every entry is null before open and after close.
    std::array<CControl*, 8> controls() const;
    std::array<ValueLabel, 4> valueLabels() const;

    CAnimKnob4* referenceKnob_ = nullptr;
    CAnimKnob4* integrationKnob_ = nullptr;
    CAnimKnob4* holdKnob_ = nullptr;
    CAnimKnob4* fallBackKnob_ = nullptr;
    CPpmLedRefKnob* ledRefKnob_ = nullptr;
    CPpmOverLedKnob* oversKnob_ = nullptr;
    CQVXHorizontalSwitch* midAttenSwitch_ = nullptr;
    CQVXOnOffButton* measureButton_ = nullptr;
    CTextLabel* referenceLabel_ = nullptr;
    CTextLabel* integrationLabel_ = nullptr;
    CTextLabel* holdLabel_ = nullptr;
    CTextLabel* fallBackLabel_ = nullptr;
    CTextLabel* versionLabel_ = nullptr;
};
