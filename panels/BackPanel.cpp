#include "panels/BackPanel.h"

#include "controls/CQVXCalibrationControl.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "effect/Templete.h"
#include "gui/CBitmap.h"
#include "gui/CFontDesc.h"
#include "gui/CFrame.h"
#include "gui/CMovieBitmap.h"
#include "gui/CTextLabel.h"
#include "meters/MeterEngine.h"
#include "panels/CQVXBackPanelContainer.h"

namespace {

// GLOBAL / SESSION / INSTANCE, three frames of 11 pixels each.
constexpr int kSelectorPicture = 10014;
constexpr int kCaptionPicture = 10016;
constexpr int32 kCalibrationFrames = 3;
constexpr CCoord kCalibrationFrameHeight = 11;
constexpr CRect kCaptionSize{0, 180, 586, 191};

// Plain knobs turn finely enough to pick any value their label can show; stepped knobs jump from
// one engraved label to the next. The wheel step is each knob's own.
constexpr velunor::editor::PointerTuning kPlainTuning{0.0f, 0.1f, 0.2f, 10.0f};
constexpr velunor::editor::PointerTuning kSteppedTuning{0.0f, 1.0f, 0.1f, 1.0f};

constexpr CColor kLabelFontColor = MakeCColor(200, 193, 193, 255);
constexpr CColor kLabelClear = MakeCColor(0, 0, 0, 0);
constexpr std::size_t kDisplayTextSize = 64;

// A control built on a picture from the resources; the control keeps its own reference.
template <typename Control, typename... Args>
Control* withPicture(int pictureId, Args&&... args) {
    auto* picture = new CBitmap(pictureId);
    auto* control = new Control(std::forward<Args>(args)..., picture);
    picture->forget();
    return control;
}

}  // namespace

BackPanel::BackPanel(Templete* effect, CControlListener* editor) : effect_(effect), editor_(editor) {}

// The front panel closes the panel before deleting it; this only catches a panel deleted open.
BackPanel::~BackPanel() { BackPanel::close(); }

bool BackPanel::attach(CFrame* frame, CBitmap* background) {
    if (container_) close();
    frame_ = frame;
    if (!frame_ || !background || !background->isLoaded() || !effect_) return false;

    container_ = new CQVXBackPanelContainer(CRect(0, 0, background->getWidth(), background->getHeight()), editor_);
    container_->setBackground(background);
    shown_ = false;

    calibrationSelector_ = withPicture<CQVXCalibrationControl>(kSelectorPicture, selectorSize(), editor_,
                                                               kCalibrationModeTag);
    calibrationSelector_->setDefaultValue(0.0f);
    calibrationSelector_->setValue(calibrationMode());
    container_->addView(calibrationSelector_);

    calibrationCaption_ = withPicture<CMovieBitmap>(kCaptionPicture, kCaptionSize, editor_, kCalibrationModeTag,
                                                   kCalibrationFrames, kCalibrationFrameHeight);
    calibrationCaption_->setValue(calibrationMode());
    container_->addView(calibrationCaption_);
    return true;
}

void BackPanel::close() {
    shown_ = false;
    calibrationSelector_ = nullptr;
    calibrationCaption_ = nullptr;
    if (!container_) return;
    if (frame_ && frame_->isChild(container_))
        frame_->removeView(container_, true);
    else
        container_->forget();
    container_ = nullptr;
}

void BackPanel::show() {
    if (!container_ || !frame_) return;
    // The frame takes over our reference while the panel is shown and hands it back on hide.
    if (!frame_->isChild(container_)) frame_->addView(container_);
    shown_ = true;
    const float mode = calibrationMode();
    if (calibrationSelector_) {
        calibrationSelector_->setValue(mode);
        calibrationSelector_->setViewSize(selectorSize(), true);
        calibrationSelector_->setDirty();
    }
    if (calibrationCaption_) {
        calibrationCaption_->setValue(mode);
        calibrationCaption_->setDirty();
    }
}

void BackPanel::hide() {
    if (container_ && frame_ && frame_->isChild(container_)) frame_->removeView(container_, false);
    shown_ = false;
}

void BackPanel::parameterChanged(VstInt32, float) {}

void BackPanel::controlChanged(CControl*) {}

CQVXOnOffButton* BackPanel::addOnOffButton(int pictureId, const CRect& size, VstInt32 tag) {
    auto* button = withPicture<CQVXOnOffButton>(pictureId, size, editor_, tag);
    // Wheel up switches on, wheel down off.
    button->directionalWheel = true;
    button->invertedWheel = true;
    button->setValue(engine().getParameter(tag));
    container_->addView(button);
    return button;
}

CQVXHorizontalSwitch* BackPanel::addHorizontalSwitch(int pictureId, const CRect& size, VstInt32 tag) {
    auto* control = withPicture<CQVXHorizontalSwitch>(pictureId, size, editor_, tag);
    control->setMin(0.0f);
    control->setMax(1.0f);
    control->setValue(engine().getParameter(tag));
    container_->addView(control);
    return control;
}

CTextLabel* BackPanel::addLabel(const CRect& size, const char* placeholder) {
    auto* label = new CTextLabel(size, placeholder);
    label->setFont(kNormalFontVerySmall);
    label->setFontColor(kLabelFontColor);
    label->setBackColor(kLabelClear);
    label->setFrameColor(kLabelClear);
    label->setHoriAlign(kCenterText);
    container_->addView(label);
    return label;
}

CTextLabel* BackPanel::addValueLabel(VstInt32 tag, const CRect& size, const char* placeholder) {
    CTextLabel* label = addLabel(size, placeholder);
    reload(ValueLabel{tag, label});
    return label;
}

void BackPanel::placeKnob(CAnimKnob4* knob, float defaultValue, float wheelStep, bool stepped) {
    knob->setDefaultValue(defaultValue);
    knob->setValue(engine().getParameter(knob->getTag()));
    knob->tuning = stepped ? kSteppedTuning : kPlainTuning;
    knob->tuning.wheelStep = wheelStep;
    container_->addView(knob);
}

void BackPanel::reloadAll(std::span<CControl* const> controls, std::span<const ValueLabel> labels) const {
    for (CControl* control : controls) reload(control);
    for (const ValueLabel& label : labels) reload(label);
}

void BackPanel::follow(VstInt32 index, float value, std::span<CControl* const> controls,
                       std::span<const ValueLabel> labels) const {
    if (!shown_) return;
    if (index == kCalibrationModeTag) {
        for (CControl* control : {static_cast<CControl*>(calibrationCaption_), static_cast<CControl*>(calibrationSelector_)}) {
            if (!control) continue;
            control->setValue(value);
            control->setDirty();
        }
        return;
    }
    // The engine's value, not the one passed: it is what the engine made of it.
    for (CControl* control : controls)
        if (control && control->getTag() == index) reload(control);
    for (const ValueLabel& label : labels)
        if (label.tag == index) reload(label);
}

void BackPanel::apply(CControl* control) const {
    if (!shown_ || !control) return;
    const VstInt32 tag = control->getTag();
    if (tag != kCalibrationModeTag && !ownsTag(tag)) return;
    effect_->setParameter(tag, control->getValue());
    control->setDirty();
}

void BackPanel::reload(CControl* control) const {
    if (!control) return;
    control->setValue(engine().getParameter(control->getTag()));
    control->setDirty();
}

void BackPanel::reload(const ValueLabel& label) const {
    if (!label.label) return;
    char text[kDisplayTextSize] = {};
    engine().getParameterDisplay(label.tag, text, sizeof text);
    label.label->setText(text);
}

CRect BackPanel::selectorSize() const {
    const bool stripsShown = static_cast<int>(effect_->getParameter(kStripsIndex) + 0.5f) != 0;
    return stripsShown ? kNarrowSelector : kWideSelector;
}

float BackPanel::calibrationMode() const { return effect_->getParameter(kCalibrationModeTag); }
