/*
 * Builds and drives the face side of one meter. open lays the shared controls into a container
 * over the face picture in stacking order, openMeter adds the meter's own switches, needle views,
 * reference control and a BackPanel, and close releases all of it. Effect parameter changes are
 * pushed into the matching controls and, while the settings side is shown, forwarded to it;
 * gestures come back through controlChanged, which writes to the effect or toggles the settings
 * side. On each idle while open, both channels are read from the meter's engine into the needle
 * views. Each bitmap is loaded with one reference, handed to its control, then dropped, so the
 * panel keeps none of its own.
 */
#include "panels/CQVXMeterFULLPANEL.h"

#include <cmath>

#include "controls/CFrontReferenceControl.h"
#include "controls/CHelpHintLabel.h"
#include "controls/CMyTextEdit.h"
#include "controls/CQVKickButton.h"
#include "controls/CQVXCalibrationControl.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXMeterSelectorControl.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/CQVXSlider.h"
#include "controls/NumberText.h"
#include "effect/Templete.h"
#include "gui/CFontDesc.h"
#include "views/CQVXMeter2.h"

namespace {

using namespace velunor;

constexpr int kTrimHandlePicture = 10001;
constexpr int kProcessPicture = 10002;
constexpr int kCalibrationPicture = 10010;
constexpr int kMeterSelectorPicture = 10015;
constexpr int kStripsPicture = 10025;
constexpr int kManualPicture = 989;
constexpr int kReferencePicture = 10013;
constexpr int32 kTrimHandleTravel = 126;
const CColor kTrimTextColor = MakeCColor(170, 170, 170, 255);
const CColor kHintTextColor = MakeCColor(220, 213, 213, 255);
const CColor kClear = MakeCColor(0, 0, 0, 0);

// Rounds to the nearest whole number: 0.4 gives 0.9, which truncates to 0 (off), while 0.5 gives
// 1.0 (on).
bool isOn(float v) { return static_cast<int>(v + 0.5f) != 0; }

// A control given a value from outside its own gesture (the host, a typed value, another
// control) shows it only once redrawn: setting a value draws nothing.
void showValue(CControl* control, float value) {
    if (!control) return;
    control->setValue(value);
    control->setDirty();
}

// A resource bitmap, or null (with nothing held) when it is missing.
CBitmap* loadBitmap(int id) {
    auto* bitmap = new CBitmap(id);
    if (bitmap->isLoaded()) return bitmap;
    bitmap->forget();
    return nullptr;
}

// Adds `control` to `container` and drops the panel's reference to `bitmap`, which the control
// now holds.
template <typename Control>
Control* place(CViewContainer* container, Control* control, CBitmap* bitmap) {
    container->addView(control);
    // The bitmap is dropped only after the view is added, and a null bitmap is skipped, so
    // controls built without a picture pass through unchanged.
    if (bitmap) bitmap->forget();
    return control;
}

}  // namespace

// A panel that is built but detached, or that was never opened, returns false.
bool CQVXMeterFULLPANEL::isAttached() const { return container_ && frame_ && frame_->isChild(container_); }

velunor::MeterEngine* CQVXMeterFULLPANEL::engine() const {
    // Null until openMeter has set look_, and again after a failed openMeter clears it.
    return effect_ && look_ ? effect_->engine(look_->meter) : nullptr;
}

bool CQVXMeterFULLPANEL::open(CFrame* frame, CBitmap* background) {
    // Returns false before touching frame_ or container_; if either of the two required pictures
    // is missing, whichever did load is released, so a failed open holds nothing.
    if (!frame || !effect_) return false;
    CBitmap* selectorPicture = loadBitmap(kMeterSelectorPicture);
    CBitmap* calibrationPicture = loadBitmap(kCalibrationPicture);
    if (!selectorPicture || !calibrationPicture) {
        if (selectorPicture) selectorPicture->forget();
        if (calibrationPicture) calibrationPicture->forget();
        return false;
    }
    frame_ = frame;
    container_ = new CViewContainer(CRect(0, 0, kWidth, kHeight));
    container_->setBackground(background);

    // In this order: the later ones lie above the earlier ones.
    addMeterSelector(selectorPicture);
    addTrim(background);
    // The two switch buttons can be null when their pictures are missing; every later use checks
    // them.
    processButton_ = addSwitchButton(kProcess, kProcessPicture, CPoint(531, 1));
    addCalibrationSelector(calibrationPicture);
    stripsButton_ = addSwitchButton(kStrips, kStripsPicture, CPoint(574, 1));
    addManualButton();
    addHintLabel();

    // The new controls are filled from the effect at once, so a fresh panel shows the current
    // state.
    loadSharedControls();
    isOpen_ = true;
    return true;
}

void CQVXMeterFULLPANEL::addMeterSelector(CBitmap* picture) {
    const CCoord w = picture->getWidth(), h = picture->getHeight();
    // The selector's picture holds three stacked frames, so the control is one third of its height
    // tall.
    meterSelector_ = place(container_, new CQVXMeterSelectorControl(CRect(195, 144, 195 + w, 144 + h / 3), editor_, picture),
                           picture);
    meterSelector_->setDefaultValue(0.0f);
}

void CQVXMeterFULLPANEL::addTrim(CBitmap* background) {
    // The slider is built only if its handle loads, but the text field is always built, which is
    // why later code uses trimText_ without checking it.
    if (CBitmap* handle = loadBitmap(kTrimHandlePicture)) {
        const CCoord w = handle->getWidth();
        trimSlider_ = place(container_,
                            new CQVXSliderAH(CRect(538, 17, 538 + w, 143), editor_, kTrim, CPoint(0, 0), kTrimHandleTravel,
                                             handle, nullptr, CPoint(0, 0), CSlider::kVertical | CSlider::kBottom),
                            handle);
        trimSlider_->setDefaultValue(0.5f);
        trimSlider_->setFineFactor(0.1f);
    }
    trimText_ = new CMyTextEditAH(CRect(530, 146, 578, 161), editor_, kTrimTextTag, "", background, false);
    trimText_->setFont(kNormalFontVerySmall);
    trimText_->setFontColor(kTrimTextColor);
    container_->addView(trimText_);
}

// Returns null when the picture is missing. The picture has two frames, so the button is half its
// height; a 40-pixel picture gives a 20-pixel button.
CQVXOnOffButtonH* CQVXMeterFULLPANEL::addSwitchButton(int32 tag, int pictureId, const CPoint& at) {
    CBitmap* picture = loadBitmap(pictureId);
    if (!picture) return nullptr;
    const CCoord w = picture->getWidth(), h = picture->getHeight();
    return place(container_, new CQVXOnOffButtonH(CRect(at.x, at.y, at.x + w, at.y + h / 2), editor_, tag, picture),
                 picture);
}

void CQVXMeterFULLPANEL::addCalibrationSelector(CBitmap* picture) {
    const CCoord w = picture->getWidth(), h = picture->getHeight();
    calibrationSelector_ = place(container_,
                                 new CQVXCalibrationControl(CRect(0, 1, w, 1 + h / 3), editor_, kCalibrationMode, picture),
                                 picture);
    calibrationSelector_->setDefaultValue(0.0f);
}

void CQVXMeterFULLPANEL::addManualButton() {
    CBitmap* picture = loadBitmap(kManualPicture);
    if (!picture) return;
    const CCoord w = picture->getWidth();
    // One frame's height, rounded down, serves both as the button's height and as its frame step;
    // a 100-pixel picture gives 33.
    const CCoord frameHeight = std::floor(picture->getHeight() / 3);
    manualButton_ = place(container_,
                          new CQVKickButtonH(CRect(505, 0, 505 + w, frameHeight), editor_, kManualButtonTag, frameHeight,
                                             picture),
                          picture);
}

void CQVXMeterFULLPANEL::addHintLabel() {
    // Added after every shared control so it lies above them; every control built so far then
    // shows its hints here.
    hintLabel_ = new CHelpHintLabel(CRect(304, 0, 496, 14));
    hintLabel_->setFont(kNormalFontVerySmall);
    hintLabel_->setFontColor(kHintTextColor);
    hintLabel_->setBackColor(kClear);
    hintLabel_->setFrameColor(kClear);
    hintLabel_->setHoriAlign(kCenterText);
    container_->addView(hintLabel_);

    if (processButton_) processButton_->setHintLabel(hintLabel_);
    if (manualButton_) manualButton_->setHintLabel(hintLabel_);
    if (trimSlider_) trimSlider_->setHintLabel(hintLabel_);
    trimText_->setHintLabel(hintLabel_);
    if (stripsButton_) stripsButton_->setHintLabel(hintLabel_);
    // Always built, because open fails without the selector picture.
    meterSelector_->setHintLabel(hintLabel_);
}

bool CQVXMeterFULLPANEL::openMeter(CFrame* frame, const MeterLook& meterLook) {
    // Set before the shared part is built because engine(), used by the reference control, needs
    // the look.
    look_ = &meterLook;
    CBitmap* face = loadBitmap(meterLook.facePicture);
    const bool built = CQVXMeterFULLPANEL::open(frame, face);
    if (face) face->forget();  // the container and the trim field hold it
    if (!built) {
        look_ = nullptr;
        return false;
    }
    addMidSideControls(meterLook);
    addHoldSwitch(meterLook);
    addFaces();
    addReferenceControl(meterLook);
    // Built last, after the container and every face control exist.
    backPanel_ = std::make_unique<BackPanel>(effect_, editor_, meterLook.meter);
    backPanel_->open(frame);
    return true;
}

void CQVXMeterFULLPANEL::addMidSideControls(const MeterLook& meterLook) {
    // Read once, so the switch and both captions start in agreement.
    const float midSide = effect_->getParameter(kMidSide);
    if (CBitmap* picture = loadBitmap(meterLook.lrMsPicture)) {
        const CCoord w = picture->getWidth(), h = picture->getHeight();
        lrMsSwitch_ = place(container_, new CQVXOnOffButton(CRect(8, 144, 8 + w, 144 + h / 2), editor_, kMidSide, picture),
                            picture);
        lrMsSwitch_->directionalWheel = true;
        lrMsSwitch_->invertedWheel = true;
        lrMsSwitch_->setValue(midSide);
    }
    // Each caption is 66 pixels wide and sits at x 104 or 369 under its needle; a missing picture
    // leaves that caption null.
    auto caption = [&](int pictureId, CCoord left) -> CMovieBitmap* {
        CBitmap* picture = loadBitmap(pictureId);
        if (!picture) return nullptr;
        auto* bitmap = place(container_,
                             new CMovieBitmap(CRect(left, 146, left + 66, 165), editor_, kMidSideCaptionTag, 2, 19, picture),
                             picture);
        bitmap->setValue(midSide);
        return bitmap;
    };
    leftCaption_ = caption(meterLook.leftCaption, 104);
    rightCaption_ = caption(meterLook.rightCaption, 369);
}

void CQVXMeterFULLPANEL::addHoldSwitch(const MeterLook& meterLook) {
    CBitmap* picture = loadBitmap(meterLook.holdPicture);
    if (!picture) return;
    const CCoord w = picture->getWidth(), h = picture->getHeight();
    holdSwitch_ = place(container_,
                        new CQVXHorizontalSwitch(CRect(442, 144, 442 + w, 144 + h / 3), editor_, kHold, 3, 24, 3, picture),
                        picture);
    holdSwitch_->setMin(0.0f);
    holdSwitch_->setMax(1.0f);
    // The switch's range is fixed to 0 to 1 before the effect's value is set.
    holdSwitch_->setValue(effect_->getParameter(kHold));
}

void CQVXMeterFULLPANEL::addFaces() {
    views_[0] = createFace(CPoint(12, 18));
    views_[1] = createFace(CPoint(277, 18));
    // Rounds twice the hold value: 0.2 gives 0.9, so hold is hidden; 0.25 gives 1.0, so it is
    // shown, as is every value from 0.25 upward.
    const bool showHold = static_cast<int>(effect_->getParameter(kHold) * 2.0f + 0.5f) != 0;
    for (CQVXMeter2* view : views_) {
        // Every view gets the click tag and goes into the container above the captions.
        view->setTag(CQVXMeter2::kClickTag);
        view->showHold = showHold;
        container_->addView(view);
    }
}

void CQVXMeterFULLPANEL::addReferenceControl(const MeterLook& meterLook) {
    CBitmap* picture = loadBitmap(kReferencePicture);
    if (!picture) return;
    // Without an engine, the control starts at the look's default instead of the engine's value.
    velunor::MeterEngine* meter = engine();
    const CCoord w = picture->getWidth(), h = picture->getHeight();
    referenceControl_ = new CFrontReferenceControl(CRect(96, 1, 96 + w, 1 + h / 2), editor_, meterLook.referenceIndex,
                                                   2, h / 2, picture);
    // The control now holds the picture, so the panel drops its own reference here, the same way
    // place does.
    picture->forget();
    referenceControl_->setDefaultValue(meterLook.referenceDefault);
    referenceControl_->setValue(meter ? meter->getParameter(meterLook.referenceIndex) : meterLook.referenceDefault);
    referenceControl_->tuning = meterLook.referenceTuning;
    refreshReferenceText();
    // Outside the container it is held by the panel alone; close puts it back before release.
    if (isOn(effect_->getParameter(kStrips))) container_->addView(referenceControl_);
    referenceControl_->setHintLabel(hintLabel_);
}

// Process being off disables both trim controls; the trim text is the effect's own formatted
// display, not a number built here.
void CQVXMeterFULLPANEL::loadSharedControls() {
    Templete& fx = *effect_;
    const float process = fx.getParameter(kProcess);
    const bool active = isOn(process);
    meterSelector_->setValue(fx.getParameter(kMeter));
    if (trimSlider_) {
        trimSlider_->setValue(fx.getParameter(kTrim));
        trimSlider_->setActive(active);
    }
    char text[64] = {};
    fx.getParameterDisplay(kTrim, text);
    trimText_->setText(text);
    trimText_->setActive(active);
    if (processButton_) processButton_->setValue(process);
    calibrationSelector_->setValue(fx.getParameter(kCalibrationMode));
    if (stripsButton_) stripsButton_->setValue(fx.getParameter(kStrips));
}

void CQVXMeterFULLPANEL::close() {
    if (!isOpen_) return;
    // Cleared first, so parameterChanged, controlChanged and idle return at once from here on.
    isOpen_ = false;
    if (referenceControl_ && !container_->isChild(referenceControl_)) container_->addView(referenceControl_);
    // An attached container is removed from the frame and released with it; a detached one is
    // released directly, since the panel holds it.
    if (frame_ && frame_->isChild(container_))
        frame_->removeView(container_, true);
    else
        container_->forget();
    // The settings side is released separately; its container is not part of this one.
    if (backPanel_) {
        backPanel_->close();
        backPanel_.reset();
    }
    // Every control pointer is cleared, so the accessors return null and a later open starts from
    // nothing.
    container_ = nullptr;
    frame_ = nullptr;
    views_ = {};
    trimSlider_ = nullptr;
    trimText_ = nullptr;
    processButton_ = nullptr;
    lrMsSwitch_ = nullptr;
    leftCaption_ = nullptr;
    rightCaption_ = nullptr;
    holdSwitch_ = nullptr;
    calibrationSelector_ = nullptr;
    meterSelector_ = nullptr;
    stripsButton_ = nullptr;
    manualButton_ = nullptr;
    referenceControl_ = nullptr;
    hintLabel_ = nullptr;
}

void CQVXMeterFULLPANEL::refresh() {
    // Does nothing before open or after close; the container is attached only if it is not already
    // there, so calling this twice inserts it once.
    if (!container_ || !frame_) return;
    if (!frame_->isChild(container_)) frame_->addView(container_);
    loadSharedControls();
    // The whole container is invalidated, so every reloaded control is redrawn, not only the dirty
    // ones.
    container_->invalid();
}

void CQVXMeterFULLPANEL::detach() {
    // Passing false keeps the container alive for a later refresh.
    if (container_ && frame_ && frame_->isChild(container_)) frame_->removeView(container_, false);
}

void CQVXMeterFULLPANEL::showReferenceControl(bool shown) {
    if (!referenceControl_) return;
    // Acts only when the state changes, and never releases the control, so repeated calls with the
    // same value do nothing.
    const bool inside = container_->isChild(referenceControl_);
    if (shown && !inside) {
        container_->addView(referenceControl_);
    } else if (!shown && inside) {
        container_->removeView(referenceControl_, false);
    }
}

void CQVXMeterFULLPANEL::parameterChanged(VstInt32 index, float value) {
    if (!isOpen_) return;
    switch (index) {
    case kProcess:
        // Process also turns the trim controls on or off, and both are marked dirty so the change
        // is drawn.
        showValue(processButton_, value);
        if (trimSlider_) {
            trimSlider_->setActive(isOn(value));
            trimSlider_->setDirty(true);
        }
        trimText_->setActive(isOn(value));
        trimText_->setDirty(true);
        break;
    case kTrim: {
        showValue(trimSlider_, value);
        char text[64] = {};
        // The text comes from the effect's display of the trim, so it matches the effect's
        // formatting.
        effect_->getParameterDisplay(kTrim, text);
        trimText_->setText(text);
        break;
    }
    case kCalibrationMode: showValue(calibrationSelector_, value); break;
    case kMeter: showValue(meterSelector_, value); break;
    case kMidSide:
        // The switch and both captions move together; showValue skips whichever of them was not
        // built.
        for (CControl* c : {static_cast<CControl*>(lrMsSwitch_), static_cast<CControl*>(leftCaption_),
                            static_cast<CControl*>(rightCaption_)})
            showValue(c, value);
        break;
    case kHold: {
        // The same rounding as in addFaces, so 0.25 and above shows the hold marker.
        const bool showHold = static_cast<int>(value * 2.0f + 0.5f) != 0;
        for (CQVXMeter2* view : views_)
            if (view) {
                view->showHold = showHold;
                view->invalidChanges();
            }
        showValue(holdSwitch_, value);
        break;
    }
    case kStrips:
        showValue(stripsButton_, value);
        // The strips switch also moves the reference control in or out of the container.
        showReferenceControl(isOn(value));
        break;
    default: break;
    }
    // Only a shown settings side is kept current.
    if (backPanel_ && backPanel_->isShown()) backPanel_->parameterChanged(index, value);
}

void CQVXMeterFULLPANEL::setTrimFromText() {
    char text[64] = {};
    trimText_->copyText(text, sizeof text);
    const double number = velunor::editor::parseNumberText(text);
    // Maps typed values from -20 to +20 onto 0 to 1: -20 gives 0, 0 gives 0.5, and 6 gives 26
    // times 0.025, which is 0.65; -30 gives -0.25 and is clamped to 0.
    float value = static_cast<float>((number + 20.0) * 0.025);
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // Automated, so the host is told of the change, unlike the panel's other writes.
    effect_->setParameterAutomated(kTrim, value);
}

void CQVXMeterFULLPANEL::controlChanged(CControl* control) {
    if (!isOpen_ || !control) return;
    switch (control->getTag()) {
    case kSaveGlobalCalibration:
        // The selector's middle and the settings side's free spots turn the meter round. Closing
        // the settings stores the shared calibration; opening them does not.
        if (!backPanel_) break;
        if (backPanel_->isShown()) {
            backPanel_->hide();
            effect_->setParameter(kSaveGlobalCalibration, 0.0f);
        } else {
            backPanel_->show();
        }
        break;
    // The button only triggers the clear; its own value is not passed on.
    case kClearHeld: effect_->setParameter(kClearHeld, 0.0f); break;
    case kTrimTextTag:
        // Reacts only to this panel's own trim field.
        if (control == trimText_) setTrimFromText();
        break;
    default: break;
    }
    // Every control is also offered to the settings side, whether it is shown or not.
    if (backPanel_) backPanel_->controlChanged(control);
    // The reference control writes straight to the effect, unautomated, and is redrawn.
    if (look_ && control->getTag() == look_->referenceIndex) {
        effect_->setParameter(control->getTag(), control->getValue());
        control->setDirty(true);
    }
}

void CQVXMeterFULLPANEL::refreshReferenceText() {
    velunor::MeterEngine* meter = engine();
    if (!referenceControl_ || !meter) return;
    // The buffer's size comes from the control, and the engine is told it, so the text fits.
    char text[CFrontReferenceControl::kTextBytes] = {};
    meter->getParameterDisplay(look_->referenceIndex, text, sizeof text);
    referenceControl_->setText(text);
    referenceControl_->setDirty(true);
}

CQVXMeterFULLPANEL::Reading CQVXMeterFULLPANEL::readChannel(velunor::MeterEngine& meter, int channel,
                                                             double phase) const {
    using velunor::MeterValue;
    Reading r{};
    r.level = meter.readDisplayValue(phase, MeterValue::Level, channel);
    const double held = meter.readDisplayValue(phase, MeterValue::Held, channel);
    // The shown held value starts as the current held reading.
    meter.setHeldShown(channel, held);
    // In hold mode 1 the shown value is a running maximum: with a maximum of 0.7, a reading of 0.6
    // shows 0.7, while 0.8 raises the maximum to 0.8 and shows 0.8.
    if (meter.holdMode() == 1) {
        if (held > meter.heldMax(channel))
            meter.setHeldMax(channel, held);
        else
            meter.setHeldShown(channel, meter.heldMax(channel));
    }
    r.held = meter.heldShown(channel);
    // Only the RMS meter has a mean square; the others get 0.
    r.meanSquare = look_->meter == MeterType::RMS ? meter.readDisplayValue(phase, MeterValue::MeanSquare, channel) : 0.0;
    r.led = meter.pollOver(channel);
    return r;
}

void CQVXMeterFULLPANEL::idle(double phase) {
    if (!isOpen_) return;
    velunor::MeterEngine* meter = engine();
    if (!meter) return;
    for (int channel = 0; channel < 2; ++channel) {
        CQVXMeter2* view = views_[static_cast<std::size_t>(channel)];
        if (!view) continue;
        const Reading r = readChannel(*meter, channel, phase);
        showReading(view, r);
        // A non-finite LED reading shows the dark LED rather than being cast to an integer.
        view->ledState = std::isfinite(r.led) ? static_cast<int32>(r.led) : CQVXMeter2::kLedDark;
        view->invalidChanges();
    }
    // Called once per idle, after both channels have been read.
    meter->syncCalibration();
}
