/*
 * Builds and runs the back panel for one meter's settings: a container with the layout's
 * background, a calibration-mode selector and caption, one control per layout row, and a text
 * label for each row that has a placeholder. open builds all of this but leaves the container out
 * of the frame. show adds it and reloads every control and label from the engine, hide takes it
 * out again without destroying it, and close destroys it. While the panel is shown,
 * parameterChanged refreshes the views from the engine. controlChanged passes a control's value to
 * the effect when its tag is the calibration mode or one of this meter's settings.
 */
#include "panels/BackPanel.h"

#include "controls/CAnimKnob4.h"
#include "controls/CQVXCalibrationControl.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/SteppedKnobs.h"
#include "effect/Templete.h"
#include "gui/CBitmap.h"
#include "gui/CFontDesc.h"
#include "gui/CFrame.h"
#include "gui/CMovieBitmap.h"
#include "gui/CTextLabel.h"
#include "meters/MeterEngine.h"
#include "meters/MeterSettings.h"
#include "panels/CQVXBackPanelContainer.h"

namespace {

// GLOBAL / SESSION / INSTANCE, three frames of 11 pixels each.
constexpr int kSelectorPicture = 10014;
// The caption's picture has the same three frames of 11 pixels as the selector's, and shows one of
// them at kCaptionSize.
constexpr int kCaptionPicture = 10016;
constexpr int32 kCalibrationFrames = 3;
constexpr CCoord kCalibrationFrameHeight = 11;
constexpr CRect kCaptionSize{0, 180, 586, 191};

// Plain knobs turn finely enough to pick any value their label can show; stepped knobs jump from
// one engraved label to the next. The wheel step is each knob's own.
constexpr velunor::editor::PointerTuning kPlainTuning{0.0f, 0.1f, 0.2f, 10.0f};
// addControl replaces the wheel step of both tunings with the row's own.
constexpr velunor::editor::PointerTuning kSteppedTuning{0.0f, 1.0f, 0.1f, 1.0f};

constexpr CColor kLabelFontColor = MakeCColor(200, 193, 193, 255);
constexpr CColor kLabelClear = MakeCColor(0, 0, 0, 0);
constexpr std::size_t kDisplayTextSize = 64;
// Joined with the build's version macro at compile time.
constexpr const char* kVersionText = "v." VELUNOR_VERSION;

// A control built on a picture from the resources; the control keeps its own reference.
template <typename Control, typename... Args>
Control* withPicture(int pictureId, Args&&... args) {
    // A new CBitmap holds one reference; forget drops it once the control has taken its own, so
    // the picture lives as long as the control does.
    auto* picture = new CBitmap(pictureId);
    auto* control = new Control(std::forward<Args>(args)..., picture);
    picture->forget();
    return control;
}

// A knob of the strip's size with its top left where the row puts it.
template <typename Knob>
CAnimKnob4* newKnob(const BackControl& row, CControlListener* editor, CBitmap* strip) {
    using namespace backpanel;
    // Only the row's top left is used; the width and height come from the knob strip's frame size.
    const CRect size(row.size.left, row.size.top, row.size.left + kKnobWidth, row.size.top + kKnobHeight);
    return new Knob(size, editor, row.tag, kKnobFrames, kKnobHeight, strip);
}

}  // namespace

BackPanel::BackPanel(Templete* effect, CControlListener* editor, velunor::MeterType meter)
    : meter_(meter), layout_(backPanelLayout(meter)), effect_(effect), editor_(editor) {}

// The front panel closes the panel before deleting it; this only catches a panel deleted open.
BackPanel::~BackPanel() { close(); }

bool BackPanel::open(CFrame* frame) {
    // Released right after attach, whether it succeeded or not; the container keeps its own
    // reference if it took the picture.
    auto* back = new CBitmap(layout_.backPicture);
    const bool attached = attach(frame, back);
    back->forget();
    if (!attached) return false;

    auto* knobStrip = new CBitmap(backpanel::kKnobPicture);
    // One strip is shared by every knob. Each control is recorded so that show and
    // parameterChanged can reload it.
    for (const BackControl& row : layout_.controls) controls_.push_back(addControl(row, knobStrip));
    knobStrip->forget();
    for (const BackControl& row : layout_.controls) {
        if (!row.placeholder) continue;
        // Rows without a placeholder get no value label. The placeholder shows only until reload
        // puts the engine's display text in its place, right away.
        const ValueLabel label{row.tag, addLabel(row.labelSize, row.placeholder)};
        reload(label);
        valueLabels_.push_back(label);
    }
    // Not recorded, so it is never reloaded.
    addLabel(layout_.versionSize, kVersionText);
    return true;
}

bool BackPanel::attach(CFrame* frame, CBitmap* background) {
    // Opening again first tears down the previous container.
    if (container_) close();
    frame_ = frame;
    // frame_ is kept even when these checks fail. On failure no container exists, so show, hide
    // and close leave the frame alone.
    if (!frame_ || !background || !background->isLoaded() || !effect_) return false;

    // Sized to the background picture; it is created here but added to the frame only by show.
    container_ = new CQVXBackPanelContainer(CRect(0, 0, background->getWidth(), background->getHeight()), editor_);
    container_->setBackground(background);
    shown_ = false;

    calibrationSelector_ = withPicture<CQVXCalibrationControl>(kSelectorPicture, selectorSize(), editor_,
                                                                velunor::kCalibrationMode);
    calibrationSelector_->setDefaultValue(0.0f);
    calibrationSelector_->setValue(calibrationMode());
    container_->addView(calibrationSelector_);

    calibrationCaption_ = withPicture<CMovieBitmap>(kCaptionPicture, kCaptionSize, editor_, velunor::kCalibrationMode,
                                                    kCalibrationFrames, kCalibrationFrameHeight);
    calibrationCaption_->setValue(calibrationMode());
    container_->addView(calibrationCaption_);
    return true;
}

void BackPanel::close() {
    shown_ = false;
    // These views are owned by the container, so the pointers are dropped before the container
    // goes.
    calibrationSelector_ = nullptr;
    calibrationCaption_ = nullptr;
    controls_.clear();
    valueLabels_.clear();
    if (!container_) return;
    // While in the frame, removeView with true releases it; after hide, our own reference is
    // dropped with forget.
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
        // The selector's width follows kStrips, which may have changed while the panel was hidden.
        calibrationSelector_->setViewSize(selectorSize(), true);
        calibrationSelector_->setDirty();
    }
    if (calibrationCaption_) {
        calibrationCaption_->setValue(mode);
        calibrationCaption_->setDirty();
    }
    // Settings changed while the panel was hidden are picked up here, since parameterChanged
    // ignores them then.
    for (CControl* control : controls_) reload(control);
    for (const ValueLabel& label : valueLabels_) reload(label);
}

void BackPanel::hide() {
    // false keeps the container and its views alive for the next show.
    if (container_ && frame_ && frame_->isChild(container_)) frame_->removeView(container_, false);
    shown_ = false;
}

void BackPanel::parameterChanged(VstInt32 index, float value) {
    if (!shown_) return;
    if (index == velunor::kCalibrationMode) {
        // The caption and selector both show the mode value itself; no engine is asked.
        for (CControl* control : {static_cast<CControl*>(calibrationCaption_), static_cast<CControl*>(calibrationSelector_)}) {
            if (!control) continue;
            control->setValue(value);
            control->setDirty();
        }
        return;
    }
    // The engine's value, not the one passed: it is what the engine made of it.
    for (CControl* control : controls_)
        if (control && control->getTag() == index) reload(control);
    // A label's text is rebuilt from the engine's display string for that tag.
    for (const ValueLabel& label : valueLabels_)
        if (label.tag == index) reload(label);
}

void BackPanel::controlChanged(CControl* control) {
    if (!shown_ || !control) return;
    const VstInt32 tag = control->getTag();
    // Tags that belong to another meter are not passed on.
    if (tag != velunor::kCalibrationMode && !ownsTag(tag)) return;
    effect_->setParameter(tag, control->getValue());
    control->setDirty();
}

CControl* BackPanel::addControl(const BackControl& row, CBitmap* knobStrip) {
    CAnimKnob4* knob = nullptr;
    switch (row.kind) {
        case BackControlKind::Knob: knob = newKnob<CAnimKnob4>(row, editor_, knobStrip); break;
        case BackControlKind::VuBackLitKnob: knob = newKnob<CVuBackLitKnob>(row, editor_, knobStrip); break;
        case BackControlKind::VuLedRefKnob: knob = newKnob<CVuLedRefKnob>(row, editor_, knobStrip); break;
        case BackControlKind::VuOverLedKnob: knob = newKnob<CVuOverLedKnob>(row, editor_, knobStrip); break;
        case BackControlKind::RmsLedRefKnob: knob = newKnob<CRmsLedRefKnob>(row, editor_, knobStrip); break;
        case BackControlKind::RmsOverLedKnob: knob = newKnob<CRmsOverLedKnob>(row, editor_, knobStrip); break;
        case BackControlKind::PpmLedRefKnob: knob = newKnob<CPpmLedRefKnob>(row, editor_, knobStrip); break;
        case BackControlKind::PpmOverLedKnob: knob = newKnob<CPpmOverLedKnob>(row, editor_, knobStrip); break;
        case BackControlKind::OnOffButton: {
            // Buttons and switches get their value here and return early; every knob kind falls
            // through to the shared setup after the switch.
            auto* button = withPicture<CQVXOnOffButton>(row.picture, row.size, editor_, row.tag);
            // Wheel up switches on, wheel down off.
            button->directionalWheel = true;
            button->invertedWheel = true;
            button->setValue(engine().getParameter(row.tag));
            container_->addView(button);
            return button;
        }
        case BackControlKind::HorizontalSwitch: {
            auto* control = withPicture<CQVXHorizontalSwitch>(row.picture, row.size, editor_, row.tag);
            control->setMin(0.0f);
            control->setMax(1.0f);
            control->setValue(engine().getParameter(row.tag));
            container_->addView(control);
            return control;
        }
    }
    knob->setDefaultValue(row.defaultValue);
    knob->setValue(engine().getParameter(row.tag));
    // Plain knobs get the fine tuning and every other knob kind the stepped one; the row's wheel
    // step then replaces the tuning's.
    knob->tuning = row.kind == BackControlKind::Knob ? kPlainTuning : kSteppedTuning;
    knob->tuning.wheelStep = row.wheelStep;
    container_->addView(knob);
    return knob;
}

CTextLabel* BackPanel::addLabel(const CRect& size, const char* placeholder) {
    auto* label = new CTextLabel(size, placeholder);
    label->setFont(kNormalFontVerySmall);
    label->setFontColor(kLabelFontColor);
    // A transparent back and frame, so only the text is drawn over the panel picture.
    label->setBackColor(kLabelClear);
    label->setFrameColor(kLabelClear);
    label->setHoriAlign(kCenterText);
    container_->addView(label);
    return label;
}

velunor::MeterEngine& BackPanel::engine() const { return *effect_->engine(meter_); }

bool BackPanel::ownsTag(VstInt32 tag) const {
    // An unknown tag has no setting and counts as not owned.
    const velunor::MeterSetting* setting = velunor::findMeterSetting(tag);
    return setting && setting->meter == meter_;
}

void BackPanel::reload(CControl* control) const {
    if (!control) return;
    control->setValue(engine().getParameter(control->getTag()));
    control->setDirty();
}

void BackPanel::reload(const ValueLabel& label) const {
    if (!label.label) return;
    // Zero-filled, so the text is terminated even if the engine writes nothing.
    char text[kDisplayTextSize] = {};
    engine().getParameterDisplay(label.tag, text, sizeof text);
    label.label->setText(text);
}

CRect BackPanel::selectorSize() const {
    // Adding 0.5 before truncating rounds the value: 0.4 gives the wide selector and 0.6 the
    // narrow one.
    const bool stripsShown = static_cast<int>(effect_->getParameter(velunor::kStrips) + 0.5f) != 0;
    return stripsShown ? kNarrowSelector : kWideSelector;
}

// Read from the effect, not from this meter's engine.
float BackPanel::calibrationMode() const { return effect_->getParameter(velunor::kCalibrationMode); }
