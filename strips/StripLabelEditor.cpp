/*
 * Builds and drives the label strip. newBackground picks the artwork, and build adds the show
 * button to both forms, then either a caption (closed) or the LAG TIME control and the track-name
 * tape (open). setParameter copies effect values onto whichever of those controls exist, and
 * valueChanged sends gestures back to the effect. close clears the control pointers after the base
 * class has closed the strip.
 */
#include "strips/StripLabelEditor.h"

#include <algorithm>

#include "controls/COnOffButtonH.h"
#include "controls/CQVXLatencyControl.h"
#include "controls/CQVXTapeLabel.h"
#include "effect/ParameterTable.h"
#include "effect/Templete.h"
#include "gui/CMovieBitmap.h"
#include "resources/LabelTape.h"
#include "strips/StripArtwork.h"

namespace {

using namespace velunor;

constexpr int kShowButtonBitmap = 10025;
constexpr int kLagTimeBitmap = 34001;
constexpr int kCaptionBitmap = 10100;

// A wheel notch moves LAG TIME by about 10 ms, a tenth of that with Shift.
constexpr velunor::editor::PointerTuning kLagTimeWheel{1.0f / 99.9f, 0.1f};
constexpr CColor kTapeFrameColor{127, 127, 127, 255};

}  // namespace

CBitmap* StripLabelEditor::newBackground(StripForm form, velunor::MeterType meter) {
    // The open form's id is 34000 plus 100 per meter number, so meter number 2 gets 34200; the
    // closed form's id comes from closedBackgroundId.
    return loadBackground(form == StripForm::open ? 34000 + 100 * velunor::meterNumber(meter) : closedBackgroundId(meter));
}

bool StripLabelEditor::build(CFrame* frame, CBitmap* background, StripForm form) {
    // A failed base open builds nothing and reports false; the show button added next is the one
    // control both forms get.
    if (!open(frame, background, form == StripForm::open ? kOpenHeight : kClosedHeight)) return false;
    {
        const StripArtwork art(kShowButtonBitmap);
        // The button is half the artwork's height, one of two stacked states: a 40-pixel-tall
        // bitmap gives a 20-pixel button.
        showButton_ = add(new COnOffButtonH(CRect(574, 0, 574 + art.width(), art.height() / 2), editor_,
                                            kShowLabel, art.get()),
                          kShowLabel);
    }
    if (form == StripForm::closed) {
        const StripArtwork art(kCaptionBitmap);
        // A one-frame movie bitmap whose frame is the whole artwork, added with -1 rather than a
        // parameter index; setValue(0) shows that single frame.
        caption_ = add(new CMovieBitmap(CRect(506, 2, 506 + art.width(), 2 + art.height()), editor_, kStripCaptionTag,
                                        1, art.height(), art.get()),
                       -1);
        caption_->setValue(0.0f);
        // Returning here leaves lagTime_ and trackLabel_ null in the closed form, which is why
        // setParameter and idle test them before use.
        return true;
    }
    {
        // Taller than the strip: the container clips it.
        const StripArtwork art(kLagTimeBitmap);
        auto* lag = new CQVXLatencyControl(CRect(541, 1, 541 + art.width(), 1 + art.height()), editor_, kLagTime,
                                           art.get());
        // doubleClicked starts clear; valueChanged reads it as a one-shot request to take the
        // host's output latency instead of the dragged value.
        lag->doubleClicked = false;
        lag->tuning = kLagTimeWheel;
        lagTime_ = add(lag, kLagTime);
    }
    // The same rectangle the tape test in PrivateFontTest gives its label on this strip's artwork.
    auto* label = new CQVXTapeLabel(CRect(17, 1, 523, 35), editor_, background);
    const auto& tape = strip::kLabelTape;
    label->setTapeRect(CRect(tape.left, tape.top, tape.right, tape.bottom));
    // The text starts from the effect's label, the source setParameter rereads on kLabelChanged.
    label->setText(effect_->label());
    label->setFrameColor(kTapeFrameColor);
    trackLabel_ = add(label, -1);
    return true;
}

void StripLabelEditor::setParameter(int32 index, float value) {
    // Each branch checks its pointer, since the holder passes every parameter to all six strips,
    // including closed ones that never built these controls.
    if (index == kShowLabel && showButton_) {
        showButton_->setValue(value);
        showButton_->setDirty();
    } else if (index == kLagTime && lagTime_) {
        lagTime_->setValue(value);
        lagTime_->setDirty();
    } else if (index == kLabelChanged && trackLabel_) {
        trackLabel_->setText(effect_->label());
    }
}

void StripLabelEditor::valueChanged(CControl* control) {
    if (!control) return;
    if (control == lagTime_) {
        float value = lagTime_->getValue();
        // A double click drops the dragged value for the host's output latency in LagTime's scale:
        // 0.256 s times 1000/999 is about 0.2563, and any latency of 0.999 s or more clamps to 1.
        if (lagTime_->doubleClicked) {
            lagTime_->doubleClicked = false;
            const double lag = effect_->hostOutputLatency() * kLagTimePerSecond;
            value = static_cast<float>(std::clamp(lag, 0.0, 1.0));
        }
        effect_->setParameterAutomated(kLagTime, value);
        lagTime_->invalid();
    } else if (control == trackLabel_) {
        // One byte past kTrackLabelLength and zero-filled, so a name cut to 38 characters still
        // ends in a terminator.
        char text[kTrackLabelLength + 1] = {};
        trackLabel_->copyText(text, sizeof text);
        effect_->setLabel(text);
        // The 0.0f is only a signal: setParameter answers kLabelChanged by rereading
        // effect_->label(), not by using the value.
        effect_->setParameterAutomated(kLabelChanged, 0.0f);
    }
}

void StripLabelEditor::idle() {
    // Only the open form has a track label to animate.
    if (trackLabel_) trackLabel_->idle();
}

void StripLabelEditor::close() {
    // The base close runs first; the pointers are cleared after it so later broadcasts to this
    // strip find nothing to touch.
    StripEditor::close();
    showButton_ = nullptr;
    lagTime_ = nullptr;
    trackLabel_ = nullptr;
    caption_ = nullptr;
}
