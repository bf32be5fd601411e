// The plug-in's own controls driven by synthetic mouse and wheel input on an offscreen frame.
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/CAnimKnob4.h"
#include "controls/CFrontReferenceControl.h"
#include "controls/COnOffButtonH.h"
#include "controls/CQVKickButton.h"
#include "controls/CQVXCalibrationControl.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXLatencyControl.h"
#include "controls/CQVXMeterSelectorControl.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/CQVXSlider.h"
#include "controls/SteppedKnobs.h"
#include "controls/StripActiveButton.h"

using namespace controlstest;
using guitest::frameColor;
using guitest::makeFilmStrip;

namespace {

// Builds a film strip of the given size and frame count, appends it as the control's last
// constructor argument and drops the local reference; withStrip<CQVXOnOffButton>(20, 10, 2, rect,
// &listener, 0) calls CQVXOnOffButton(rect, &listener, 0, strip).
template <typename T, typename... Args>
T* withStrip(int w, int h, int frames, Args&&... args) {
    CBitmap* strip = makeFilmStrip(w, h, frames);
    T* control = new T(std::forward<Args>(args)..., strip);
    strip->forget();
    return control;
}

// A strip of many frames, each a colour of its own (the shared test strips tell only a few apart).
guitest::Rgba knobColor(int k) { return {4 * k, 255 - 4 * k, 128, 255}; }
// Stacks the frames vertically in one w by h*frames bitmap and fills frame k with knobColor(k), so
// a sampled pixel names the frame drawn; with h = 10, frame 26 covers rows 260 to 270 in colour
// (104, 151, 128), and the channels stay within 0..255 up to k = 63.
CBitmap* knobStrip(int w, int h, int frames) {
    auto* bitmap = new CBitmap(w, h * frames);
    CDrawContext paint(*bitmap);
    for (int k = 0; k < frames; ++k) {
        const guitest::Rgba c = knobColor(k);
        paint.setFillColor(MakeCColor(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                      static_cast<std::uint8_t>(c.b)));
        paint.drawRect(CRect(0, k * h, w, (k + 1) * h), kDrawFilled);
    }
    return bitmap;
}

}  // namespace

// ---------------------------------------------------------------- hint texts

TEST(HintTexts, EachTagPicksItsText) {
    // Zone indices handed to the meter selector's hint: 0 and 1 stand for the two arrows, 2 for
    // neither.
    const int32 left = 0, right = 1, none = 2;
    // One expected hint per tag, value and optional zone; the pairs show that tag 6 treats 0.5 as
    // off and 0.51 as on, that under tag 3 the text depends on both value and zone, and that zone
    // 2 gives an empty text.
    struct Case {
        int32 tag;
        float value;
        const int32* zone;
        const char* text;
    } cases[] = {
        {0, 0, nullptr, "Activates the Trim and FILTERS"},
        {1, 0, nullptr, "Click PROCESS to activate the Trim"},
        {68, 0, nullptr, "Click PROCESS to activate the Trim"},
        {6, 0.5f, nullptr, "Shows Strips"},
        {6, 0.51f, nullptr, "Hides Strips"},
        {7, 0, nullptr, "Opens FILTERS editor"},
        {7, 1, nullptr, "Closes FILTERS editor"},
        {8, 0, nullptr, "Click PROCESS to activate FILTERS"},
        {14, 0, nullptr, "Click PROCESS to activate FILTERS"},
        {70, 0, nullptr, "Click PROCESS to activate FILTERS"},
        {71, 0, nullptr, "Click PROCESS to activate FILTERS"},
        {15, 0, nullptr, "Opens LABEL editor"},
        {15, 1, nullptr, "Closes LABEL editor"},
        {72, 0, nullptr, "Click and drag to adjust RMS reference level"},
        {83, 0, nullptr, "Click and drag to adjust VU reference level"},
        {93, 0, nullptr, "Click and drag to adjust PPM reference level"},
        {121, 0, nullptr, "Click to open the manual"},
        {3, 0.0f, &left, "Changes current meter to PPMK"},
        {3, 0.5f, &left, "Changes current meter to VUK"},
        {3, 1.0f, &left, "Changes current meter to RMSK"},
        {3, 0.0f, &right, "Changes current meter to RMSK"},
        {3, 0.5f, &right, "Changes current meter to PPMK"},
        {3, 1.0f, &right, "Changes current meter to VUK"},
        {3, 0.5f, &none, ""},
        {2, 0, nullptr, ""},
        {65, 0, nullptr, ""},
        {69, 0, nullptr, ""},
        {-1, 0, nullptr, ""},
    };
    // Each case starts from the text "before" with the dirty flag cleared, so an empty expected
    // text proves the label was overwritten and isDirty proves every call asks for a redraw.
    CHelpHintLabel label(CRect(0, 0, 100, 14));
    for (const Case& c : cases) {
        label.setText("before");
        label.setDirty(false);
        label.setHintText(c.tag, c.value, c.zone);
        EXPECT_STREQ(label.getText(), c.text) << "tag " << c.tag << " value " << c.value;
        EXPECT_TRUE(label.isDirty());
    }
    // A meter index outside 0..2 leaves the text and only asks for a redraw.
    label.setText("kept");
    label.setDirty(false);
    label.setHintText(3, 1.5f, &left);
    EXPECT_STREQ(label.getText(), "kept");
    EXPECT_TRUE(label.isDirty());
}

// ---------------------------------------------------------------- on/off buttons

using OnOffButtons = ControlsFixture;

TEST_F(OnOffButtons, ClickTogglesAsOneGestureAndDrawsItsFrame) {
    // The button sits at (10,20)-(30,30), so (15,25) is inside; at value 0 it shows frame 0 of its
    // two-frame strip.
    auto* b = add(withStrip<CQVXOnOffButton>(20, 10, 2, CRect(10, 20, 30, 30), &listener, 0));
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(0)));
    // A single click flips the value to 1 and reports once, with the editing flag set, inside a
    // begin/end pair that carries the button's tag 0.
    click(CPoint(15, 25));
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].value, 1.0f);
    EXPECT_TRUE(listener.changes[0].editing);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 0", "end 0"}));
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(1)));
    // Only the left button switches.
    click(CPoint(15, 25), kRButton);
    EXPECT_EQ(b->getValue(), 1.0f);
    // A second left click switches back to 0.
    click(CPoint(15, 25));
    EXPECT_EQ(b->getValue(), 0.0f);
}

TEST_F(OnOffButtons, WheelSwitchesByTheFlags) {
    struct Case {
        bool directional, inverted;
        float start, distance, expected;
    } cases[] = {
        // Plain: any notch toggles, a tiny distance does nothing.
        {false, false, 0, 1, 1},
        {false, false, 1, 1, 0},
        {false, false, 0, -1, 1},
        {false, false, 0, 0.05f, 0},
        // Directional, not inverted: the distance is negated, so down (-) switches on.
        {true, false, 0, -1, 1},
        {true, false, 0, 1, 0},
        {true, false, 1, 1, 0},
        {true, false, 1, -1, 1},
        // Directional and inverted: up switches on, down off.
        {true, true, 0, 1, 1},
        {true, true, 1, -1, 0},
        {true, true, 1, 1, 1},
    };
    // A fresh button with tag 9 is built for each case and removed afterwards, so only the current
    // case's button lies under the pointer.
    for (const Case& c : cases) {
        auto* b = add(withStrip<CQVXOnOffButton>(20, 10, 2, CRect(10, 20, 30, 30), &listener, 9));
        b->directionalWheel = c.directional;
        b->invertedWheel = c.inverted;
        b->setValue(c.start);
        // Cleared after setValue so that only the wheel's own change is counted; a report is
        // expected just when the value actually changed.
        listener.changes.clear();
        wheel(CPoint(15, 25), c.distance);
        EXPECT_EQ(b->getValue(), c.expected) << c.directional << c.inverted << " " << c.start << " " << c.distance;
        EXPECT_EQ(listener.changes.size(), c.start != c.expected ? 1u : 0u);
        frame->removeView(b);
    }
}

TEST_F(OnOffButtons, HintButtonsFollowTheirState) {
    // Tag 6 takes its hint from the button's state: hovering while off gives "Shows Strips", and
    // both the click and the wheel refresh the text as the value flips.
    auto* strips = add(withStrip<CQVXOnOffButtonH>(20, 10, 2, CRect(10, 20, 30, 30), &listener, 6));
    strips->setHintLabel(hints);
    hover(CPoint(15, 25));
    EXPECT_EQ(hint(), "Shows Strips");
    click(CPoint(15, 25));
    EXPECT_EQ(hint(), "Hides Strips");
    wheel(CPoint(15, 25), 1);
    EXPECT_EQ(hint(), "Shows Strips");
    // Hovering outside the button clears the hint.
    hover(CPoint(100, 100));
    EXPECT_EQ(hint(), "");

    // The library's button with a hint does not refresh it after a click.
    auto* open = add(withStrip<COnOffButtonH>(20, 10, 2, CRect(40, 20, 60, 30), &listener, 7));
    open->setHintLabel(hints);
    hover(CPoint(45, 25));
    EXPECT_EQ(hint(), "Opens FILTERS editor");
    // The click switches the library button to 1, yet the hint stays the text shown for 0.
    click(CPoint(45, 25));
    EXPECT_EQ(open->getValue(), 1.0f);
    EXPECT_EQ(hint(), "Opens FILTERS editor");
}

TEST_F(OnOffButtons, InactiveStripButtonIgnoresInputAndAsksForProcess) {
    // A three-frame strip; the pixel checks show frame 0 for off, frame 1 for on while inactive
    // and frame 2 for on while active.
    auto* b = add(withStrip<StripActiveButton>(20, 10, 3, CRect(10, 20, 30, 30), &listener, 9));
    b->setHintLabel(hints);
    b->setValue(1);
    b->active = 0;
    // active is set as a plain field, so setDirty is needed before the new state shows in the
    // drawing.
    b->setDirty();
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(1)));  // on, dimmed
    hover(CPoint(15, 25));
    EXPECT_EQ(hint(), "Click PROCESS to activate FILTERS");
    // While inactive, neither the click nor the wheel changes the value, reports, or opens a
    // gesture.
    click(CPoint(15, 25));
    wheel(CPoint(15, 25), 1);
    EXPECT_EQ(b->getValue(), 1.0f);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(editor.calls.empty());

    b->active = 1;
    b->setDirty();
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(2)));  // on, lit
    // Hovering away and back makes the button re-evaluate its hint under the new state.
    hover(CPoint(100, 100));
    hover(CPoint(15, 25));
    EXPECT_EQ(hint(), "");  // active: hovering clears
    click(CPoint(15, 25));
    EXPECT_EQ(b->getValue(), 0.0f);
    EXPECT_EQ(hint(), "");  // and a click shows no hint either
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(0)));
}

// ---------------------------------------------------------------- kick button

using KickButtons = ControlsFixture;

TEST_F(KickButtons, PressReportsOnceReleaseReportsNothing) {
    CBitmap* strip = makeFilmStrip(20, 10, 3);
    // Three frames: 0 idle, 1 hovered, 2 pressed, as the pixel checks below show; tag 121 gives
    // the manual hint.
    auto* b = add(new CQVKickButtonH(CRect(10, 20, 30, 30), &listener, 121, 10, strip));
    strip->forget();
    b->setHintLabel(hints);
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(0)));
    hover(CPoint(15, 25));
    EXPECT_EQ(hint(), "Click to open the manual");
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(1)));
    press(CPoint(15, 25));
    EXPECT_TRUE(guitest::near(pixel(15, 25), frameColor(2)));
    // The pointer is released away from the button: the press has already reported value 1,
    // nothing more arrives, the value falls back to 0 and the button is no longer pressed.
    move(CPoint(100, 100));
    release(CPoint(100, 100));
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].value, 1.0f);
    EXPECT_EQ(b->getValue(), 0.0f);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(hint(), "");
}

// With doubleClickOnly set, a plain left press is ignored, a left double click reports 1, Control
// with it reports 0.5, and a right double click is ignored.
TEST_F(KickButtons, DoubleClickOnly) {
    CBitmap* strip = makeFilmStrip(20, 10, 3);
    auto* b = add(new CQVKickButton(CRect(10, 20, 30, 30), &listener, 5, 10, strip));
    strip->forget();
    b->doubleClickOnly = true;
    struct Case {
        int32 buttons;
        std::size_t reports;
        float value;
    } cases[] = {
        {kLButton, 0, 0},
        {kLButton | kDoubleClick, 1, 1},
        {kLButton | kDoubleClick | kControl, 1, 0.5f},
        {kRButton | kDoubleClick, 0, 0},
    };
    for (const Case& c : cases) {
        listener.changes.clear();
        press(CPoint(15, 25), c.buttons);
        ASSERT_EQ(listener.changes.size(), c.reports) << c.buttons;
        if (c.reports) {
            EXPECT_EQ(listener.changes[0].value, c.value);
        }
        // Each press is released so that the next case starts from an unpressed button.
        release(CPoint(15, 25));
    }
}

// ---------------------------------------------------------------- slider

class TrimSlider : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The front panels' trim: vertical, 1 at the top, a 19-pixel handle in a travel range of 126.
        CBitmap* handle = makeFilmStrip(20, 19, 1);
        // Tag 1; the rect (538,17)-(558,143) is 126 pixels tall, the same as the travel range
        // passed in.
        slider = add(new CQVXSliderAH(CRect(538, 17, 558, 143), &listener, 1, CPoint(0, 0), 126, handle, nullptr,
                                      CPoint(0, 0), CSlider::kVertical | CSlider::kBottom));
        handle->forget();
        // With Shift, movement is scaled by the fine factor 0.1; a double click goes to the
        // default 0.5.
        slider->setFineFactor(0.1f);
        slider->setDefaultValue(0.5f);
        slider->setHintLabel(hints);
        slider->setValue(0.5f);
        slider->setDirty();
    }
    // The handle's top for the current value, by the slider's own drawing rule.
    CCoord handleTop() const { return slider->getHandleRect().top; }
    CQVXSliderAH* slider = nullptr;
};

// The handle travels 126 - 19 = 107 pixels, so from 0 a 107-pixel drag up reaches 1; with Shift
// the fine factor 0.1 stretches that to 1070 pixels, and 535 of them give 0.5.
TEST_F(TrimSlider, FullSweepIs107PixelsAnd1070WithShift) {
    slider->setValue(0);
    // Five pixels below the handle's top, so the press lands on the 19-pixel handle.
    const CCoord grab = handleTop() + 5;
    press(CPoint(545, grab));
    // Moves one pixel at a time, as a real drag would.
    for (int dy = 1; dy <= 107; ++dy) move(CPoint(545, grab - dy));
    EXPECT_NEAR(slider->getValue(), 1.0f, 1e-5f);
    release(CPoint(545, grab - 107));
    EXPECT_FALSE(slider->isDragging());

    slider->setValue(0);
    press(CPoint(545, handleTop() + 5), kLButton | kShift);
    CCoord y = handleTop() + 5;
    for (int i = 0; i < 535; ++i) move(CPoint(545, --y), kLButton | kShift);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-3f);
    release(CPoint(545, y));
    // The recorded gesture calls open with a begin and close with an end, both for tag 1.
    EXPECT_EQ(editor.calls.front(), "begin 1");
    EXPECT_EQ(editor.calls.back(), "end 1");
}

// The press at top+40 misses the handle; the expectations show that moves up to top+10 neither
// change the value nor report.
TEST_F(TrimSlider, PressBesideTheHandleWaitsForThePointerToPassIt) {
    slider->setValue(0.5f);
    const CCoord top = handleTop();
    press(CPoint(545, top + 40));  // below the handle
    move(CPoint(545, top + 30));
    EXPECT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(listener.changes.empty());
    move(CPoint(545, top + 10));  // last position still beside it: nothing yet
    EXPECT_EQ(slider->getValue(), 0.5f);
    release(CPoint(545, top + 10));
}

TEST_F(TrimSlider, DoubleClickSetsTheDefaultAndWheelSteps) {
    slider->setValue(0.9f);
    // Two pixels below the handle top, a double click jumps to the default 0.5 and reports once.
    press(CPoint(545, handleTop() + 2), kLButton | kDoubleClick);
    EXPECT_EQ(slider->getValue(), 0.5f);
    ASSERT_EQ(listener.changes.size(), 1u);
    // From the cases: a notch of 1 moves 0.025, a distance of -3 moves only -0.025, a distance of
    // 0.05 moves a twentieth of a step (0.00125), and Shift divides each step by ten (0.0025,
    // 0.000125).
    struct Case {
        float distance;
        int32 buttons;
        float expected;
    } cases[] = {
        {1, 0, 0.525f}, {-3, 0, 0.475f}, {1, kShift, 0.5025f}, {0.05f, 0, 0.50125f}, {-0.05f, kShift, 0.499875f},
    };
    for (const Case& c : cases) {
        slider->setValue(0.5f);
        wheel(CPoint(545, 50), c.distance, c.buttons);
        EXPECT_NEAR(slider->getValue(), c.expected, 1e-6f) << c.distance << " " << c.buttons;
    }
    // At the top end, the wheel up is clamped: the value stays 1 and nothing is reported.
    slider->setValue(1.0f);
    listener.changes.clear();
    wheel(CPoint(545, 50), 1);
    EXPECT_EQ(slider->getValue(), 1.0f);
    EXPECT_TRUE(listener.changes.empty());
}

TEST_F(TrimSlider, InactiveIgnoresInputIsHalfOpaqueAndAsksForProcess) {
    // Sampled five pixels into the handle, before and after active is switched off.
    const guitest::Rgba lit = pixel(545, static_cast<int>(handleTop()) + 5);
    slider->active = 0;
    slider->setDirty();
    const guitest::Rgba dimmed = pixel(545, static_cast<int>(handleTop()) + 5);
    // Over the frame's black background, half opacity halves every channel.
    EXPECT_NEAR(dimmed.r, lit.r / 2, 2);
    EXPECT_NEAR(dimmed.g, lit.g / 2, 2);

    hover(CPoint(545, 30));
    EXPECT_EQ(hint(), "Click PROCESS to activate the Trim");
    // Drag, wheel and double click are all tried while inactive; none changes the value from 0.5,
    // reports, or opens a gesture.
    press(CPoint(545, handleTop() + 5));
    move(CPoint(545, handleTop() - 20));
    release(CPoint(545, handleTop() - 20));
    wheel(CPoint(545, 30), 1);
    click(CPoint(545, 30), kLButton | kDoubleClick);
    EXPECT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(editor.calls.empty());

    // Once active again, hovering away and back leaves the hint empty.
    slider->active = 1;
    hover(CPoint(100, 100));
    EXPECT_EQ(hint(), "");
    hover(CPoint(545, 30));
    EXPECT_EQ(hint(), "");
}

// ---------------------------------------------------------------- knobs

class Knobs : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // 51 frames of 10 pixels, each in a colour of its own; tag 83, default 0.25.
        CBitmap* strip = knobStrip(20, 10, 51);
        knob = add(new CAnimKnob4(CRect(10, 20, 30, 30), &listener, 83, 51, 10, strip));
        strip->forget();
        knob->setDefaultValue(0.25f);
    }
    CAnimKnob4* knob = nullptr;
};

// 1000 pixels of drag cover the full range, and up and right count alike: 500 up gives 0.5, and
// 500 to the right adds the other 0.5.
TEST_F(Knobs, ThousandPixelsUpSweepTheRangeAndShiftMidwayDoesNotJump) {
    press(CPoint(20, 25));
    move(CPoint(20, 25 - 500));
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    move(CPoint(20 + 500, 25 - 500));  // right counts as much as up
    EXPECT_NEAR(knob->getValue(), 1.0f, 1e-5f);
    release(CPoint(520, -475));

    knob->setValue(0);
    press(CPoint(20, 25));
    move(CPoint(20, 25 - 250));
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-5f);
    // Pressing Shift without moving keeps 0.25, so the drag is re-based when the modifier changes;
    // with Shift held, 1250 pixels add only 0.25, which is 5000 pixels per full range.
    move(CPoint(20, 25 - 250), kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-5f);  // no jump when Shift comes
    move(CPoint(20, 25 - 250 - 1250), kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-4f);  // five times the distance
    move(CPoint(20, 25 - 250 - 1250), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-4f);  // nor when it goes
    release(CPoint(20, 0));
}

TEST_F(Knobs, ControlClickAndDoubleClickSetTheDefault) {
    // Control-click and double click both jump from 0.9 to the default 0.25 and report once.
    for (int32 buttons : {kLButton | kControl, kLButton | kDoubleClick}) {
        knob->setValue(0.9f);
        listener.changes.clear();
        press(CPoint(20, 25), buttons);
        EXPECT_EQ(knob->getValue(), 0.25f);
        EXPECT_EQ(listener.changes.size(), 1u);
    }
    // No listener, no drag.
    knob->setListener(nullptr);
    knob->setValue(0.5f);
    press(CPoint(20, 25));
    move(CPoint(20, 0));
    EXPECT_EQ(knob->getValue(), 0.5f);
}

TEST_F(Knobs, WheelAndFrames) {
    // One notch moves 0.01 and one with Shift moves 0.001: 0.5 + 0.01 = 0.51, then 0.51 - 0.001 =
    // 0.509.
    knob->setValue(0.5f);
    wheel(CPoint(20, 25), 1);
    EXPECT_NEAR(knob->getValue(), 0.51f, 1e-6f);
    wheel(CPoint(20, 25), -1, kShift);
    EXPECT_NEAR(knob->getValue(), 0.509f, 1e-6f);
    knob->setValue(0);
    knob->setDirty();
    // Value 0 draws frame 0.
    EXPECT_TRUE(guitest::near(pixel(20, 25), knobColor(0)));
    knob->setValue(0.51f);  // frame trunc(50 x 0.51 + 0.5) = 26
    knob->setDirty();
    EXPECT_TRUE(guitest::near(pixel(20, 25), knobColor(26)));
}

// Each stepped knob maps a value to a frame through its frameFor function, checked here directly;
// CVuBackLitKnob spans frames 15 to 35 in steps of 5 per quarter, so 0.12 still gives 15, and
// CVuLedRefKnob gives 0 for a value below the range.
TEST(SteppedKnobs, FrameTables) {
    struct Case {
        int32 (*frameFor)(float);
        float value;
        int32 frame;
    } cases[] = {
        {CVuBackLitKnob::frameFor, 0.0f, 15}, {CVuBackLitKnob::frameFor, 0.25f, 20},
        {CVuBackLitKnob::frameFor, 0.5f, 25}, {CVuBackLitKnob::frameFor, 0.75f, 30},
        {CVuBackLitKnob::frameFor, 1.0f, 35}, {CVuBackLitKnob::frameFor, 0.12f, 15},
        {CVuLedRefKnob::frameFor, 0.0f, 5},   {CVuLedRefKnob::frameFor, 1 / 3.0f, 19},
        {CVuLedRefKnob::frameFor, 2 / 3.0f, 31}, {CVuLedRefKnob::frameFor, 1.0f, 45},
        {CVuLedRefKnob::frameFor, -0.1f, 0},
        {CVuOverLedKnob::frameFor, 0.0f, 2},  {CVuOverLedKnob::frameFor, 4 / 9.0f, 22},
        {CVuOverLedKnob::frameFor, 8 / 9.0f, 43}, {CVuOverLedKnob::frameFor, 1.0f, 48},
        {CRmsOverLedKnob::frameFor, 8 / 9.0f, 44}, {CRmsOverLedKnob::frameFor, 1.0f, 47},
        {CRmsOverLedKnob::frameFor, 1 / 9.0f, 6},
        {CRmsLedRefKnob::frameFor, 0.0f, 0},  {CRmsLedRefKnob::frameFor, 1 / 6.0f, 8},
        {CRmsLedRefKnob::frameFor, 0.5f, 25}, {CRmsLedRefKnob::frameFor, 1.0f, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(c.frameFor(c.value), c.frame) << c.value;
    // The PPM knobs are the VU ones.
    EXPECT_EQ(&CPpmOverLedKnob::frameFor, &CVuOverLedKnob::frameFor);
    EXPECT_EQ(&CPpmLedRefKnob::frameFor, &CVuLedRefKnob::frameFor);
}

// The same 51-frame strip; the colour drawn shows that the frameFor table picks the frame, not the
// plain value-to-frame rule.
TEST_F(Knobs, SteppedKnobDrawsTheFrameOfItsStep) {
    CBitmap* strip = knobStrip(20, 10, 51);
    auto* backlit = add(new CVuBackLitKnob(CRect(40, 20, 60, 30), &listener, 88, 51, 10, strip));
    strip->forget();
    backlit->setValue(0.5f);
    backlit->setDirty();
    EXPECT_TRUE(guitest::near(pixel(50, 25), knobColor(25)));
    backlit->setValue(0.0f);  // step 0 is frame 15, not frame 0
    backlit->setDirty();
    EXPECT_TRUE(guitest::near(pixel(50, 25), knobColor(15)));
}

TEST_F(Knobs, FrontReferenceControlShowsItsTextAndHint) {
    CBitmap* face = makeFilmStrip(133, 11, 2);
    // Tag 83 gives the VU reference hint.
    auto* ref = add(new CFrontReferenceControl(CRect(96, 40, 229, 51), &listener, 83, 51, 11, face));
    face->forget();
    ref->setHintLabel(hints);
    // A text that is too long is cut to kTextBytes - 1 characters.
    ref->setText("Reference level of thirty bytes and more");
    EXPECT_EQ(std::string(ref->getText()).size(), CFrontReferenceControl::kTextBytes - 1);
    ref->setText("-18 dBFS");
    // idle lets the frame redraw into its back buffer before the pixels are read.
    frame->idle();
    bool textDrawn = false;
    // Scans from 81 pixels into the control toward its right edge for a pixel with red above 150,
    // which is taken as drawn text.
    for (int x = 96 + 81; x < 227 && !textDrawn; ++x)
        for (int y = 40; y < 51 && !textDrawn; ++y)
            textDrawn = guitest::pixelAt(frame->getBackBuffer(), x, y).r > 150;
    EXPECT_TRUE(textDrawn);
    hover(CPoint(150, 45));
    EXPECT_EQ(hint(), "Click and drag to adjust VU reference level");
    hover(CPoint(150, 100));
    EXPECT_EQ(hint(), "");
}

// ---------------------------------------------------------------- lag time

class LagTime : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // A 28 by 40 control at (100,100) with tag 16; its centre is at x 114, y 120.
        lag = add(withStrip<CQVXLatencyControl>(28, 40, 3, CRect(100, 100, 128, 140), &listener, 16));
        // One wheel notch moves 1/99.9 = 10/999 of the range, which is 10 ms on the scale used
        // below, where the value 100/999 reads as 100 ms.
        lag->tuning.wheelStep = 1 / 99.9f;
        lag->setDefaultValue(0);
    }
    CQVXLatencyControl* lag = nullptr;
};

// The upper arrow (y 105, 114) adds and the lower arrow (126, 130) subtracts, 10 ms or 1 ms with
// Shift; y 120, between them, only starts a drag, and x 124 is still within 10 pixels of the
// centre x 114.
TEST_F(LagTime, ArrowsStepTenOrOneMillisecond) {
    struct Case {
        CPoint where;
        int32 buttons;
        int32 expectedMs;
    } cases[] = {
        {CPoint(114, 105), kLButton, 110},          {CPoint(114, 114), kLButton | kShift, 101},
        {CPoint(114, 130), kLButton, 90},           {CPoint(114, 126), kLButton | kShift, 99},
        {CPoint(124, 105), kLButton, 110},          // within 10 pixels of the centre (114)
        {CPoint(114, 120), kLButton, 100},          // between the arrows: a drag starts
    };
    for (const Case& c : cases) {
        lag->setValue(100 / 999.0f);
        listener.changes.clear();
        press(c.where, c.buttons);
        release(c.where);
        EXPECT_EQ(lag->getMilliseconds(), c.expectedMs) << c.where.x << "," << c.where.y;
        // A report arrives only when the milliseconds changed.
        EXPECT_EQ(listener.changes.size(), c.expectedMs != 100 ? 1u : 0u);
    }
}

// Dragging 5 pixels up adds 10 ms; the next 10 pixels with Shift add 1 ms.
TEST_F(LagTime, DragUpFivePixelsAddsTenMsAndDoubleClickRaisesTheFlag) {
    lag->setValue(0);
    press(CPoint(104, 120));
    move(CPoint(104, 115));
    EXPECT_EQ(lag->getMilliseconds(), 10);
    move(CPoint(104, 105), kLButton | kShift);
    EXPECT_EQ(lag->getMilliseconds(), 11);
    release(CPoint(104, 105));

    lag->setValue(0.3f);
    // A double click raises doubleClicked and returns the value to the default 0.
    press(CPoint(104, 120), kLButton | kDoubleClick);
    EXPECT_TRUE(lag->doubleClicked);
    EXPECT_EQ(lag->getValue(), 0.0f);

    lag->setValue(0.5f);
    // 0.5 is 499.5 ms on this scale; one notch adds 10 ms, and getMilliseconds gives 510.
    wheel(CPoint(110, 120), 1);
    EXPECT_EQ(lag->getMilliseconds(), 510);
}

// ---------------------------------------------------------------- calibration selector

using Calibration = ControlsFixture;

TEST_F(Calibration, ZonesAndWheel) {
    // A 40-pixel-wide, three-frame selector with tag 2.
    auto* cal = add(withStrip<CQVXCalibrationControl>(40, 12, 3, CRect(0, 40, 40, 52), &listener, 2));
    // From the cases: x 0 to 13 selects 0, 14 to 25 selects 0.5 and 26 to 37 selects 1; the click
    // at 39 leaves 0.5 as it was.
    struct Case {
        CCoord x;
        float start, expected;
    } cases[] = {{0, 1, 0}, {13, 1, 0}, {14, 0, 0.5f}, {25, 0, 0.5f}, {26, 0, 1}, {37, 0, 1}, {39, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        cal->setValue(c.start);
        listener.changes.clear();
        click(CPoint(c.x, 45));
        EXPECT_EQ(cal->getValue(), c.expected) << c.x;
        EXPECT_EQ(listener.changes.size(), 1u);  // always told
    }
    EXPECT_TRUE(editor.calls.empty());  // and not as a gesture
    cal->setValue(1);
    cal->setDirty();
    // Value 1 shows frame 2.
    EXPECT_TRUE(guitest::near(pixel(5, 45), frameColor(2)));
    // The wheel stops at the top end and steps down by 0.5 per notch.
    wheel(CPoint(5, 45), 1);
    EXPECT_EQ(cal->getValue(), 1.0f);
    wheel(CPoint(5, 45), -1);
    EXPECT_EQ(cal->getValue(), 0.5f);
    cal->setValue(0.3f);
    wheel(CPoint(5, 45), 0.05f);  // no notch: only quantised
    EXPECT_EQ(cal->getValue(), 0.5f);
}

// ---------------------------------------------------------------- meter selector

class MeterSelector : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // No tag is passed; the reports below carry tag 3, and the selector's back-panel button
        // has tag 65.
        selector = add(withStrip<CQVXMeterSelectorControl>(150, 24, 3, CRect(195, 144, 345, 168), &listener));
        selector->setHintLabel(hints);
    }
    CQVXMeterSelectorControl* selector = nullptr;
};

// The arrows wrap: from 0 the left arrow (x 200) goes to 1, and from 1 the right arrow (x 340)
// goes to 0; each click is reported once with tag 3 and without a gesture.
TEST_F(MeterSelector, ArrowsWrapAndNameTheMeterTheySelect) {
    struct Case {
        float start;
        CCoord x;
        const char* hintBefore;
        float expected;
    } cases[] = {
        {0.0f, 200, "Changes current meter to PPMK", 1.0f}, {0.0f, 340, "Changes current meter to RMSK", 0.5f},
        {1.0f, 340, "Changes current meter to VUK", 0.0f},  {0.5f, 215, "Changes current meter to VUK", 0.0f},
        {0.5f, 325, "Changes current meter to PPMK", 1.0f},
    };
    for (const Case& c : cases) {
        selector->setValue(c.start);
        hover(CPoint(c.x, 150));
        // Before the click, the hint names the meter that the click will select.
        EXPECT_EQ(hint(), c.hintBefore);
        listener.changes.clear();
        click(CPoint(c.x, 150));
        EXPECT_EQ(selector->getValue(), c.expected);
        ASSERT_EQ(listener.changes.size(), 1u);
        EXPECT_EQ(listener.changes[0].tag, 3);
    }
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(MeterSelector, MiddleClickReportsTheBackPanelButtonOnly) {
    selector->setValue(0.5f);
    // A click in the middle (x 270) reports the back-panel button with value 1 and leaves the
    // selector's own value alone.
    click(CPoint(270, 150));
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].tag, 65);
    EXPECT_EQ(listener.changes[0].control, selector->getBackPanelButton());
    EXPECT_EQ(listener.changes[0].value, 1.0f);
    EXPECT_EQ(selector->getValue(), 0.5f);
}

// Hovering the left arrow gives zone 0 and frame 1, the right arrow frame 2, and the middle no
// hint; leaving downward to y 190 gives zone 2, clears the hint and returns to frame 0.
TEST_F(MeterSelector, HoverLightsTheArrowAndLeavingClearsIt) {
    hover(CPoint(200, 150));
    EXPECT_EQ(selector->getHoverZone(), 0);
    EXPECT_TRUE(guitest::near(pixel(270, 150), frameColor(1)));
    hover(CPoint(340, 150));
    EXPECT_TRUE(guitest::near(pixel(270, 150), frameColor(2)));
    hover(CPoint(270, 150));
    EXPECT_EQ(hint(), "");
    hover(CPoint(340, 150));
    hover(CPoint(270, 190));
    EXPECT_EQ(selector->getHoverZone(), 2);
    EXPECT_EQ(hint(), "");
    EXPECT_TRUE(guitest::near(pixel(270, 150), frameColor(0)));
}

// Unlike the arrows, the wheel does not wrap: it stops at 0 and at 1, and a notch past the end
// reports nothing.
TEST_F(MeterSelector, WheelStopsAtTheEnds) {
    selector->setValue(0);
    wheel(CPoint(270, 150), -1);
    EXPECT_EQ(selector->getValue(), 0.0f);
    wheel(CPoint(270, 150), 1);
    wheel(CPoint(270, 150), 1);
    EXPECT_EQ(selector->getValue(), 1.0f);
    listener.changes.clear();
    wheel(CPoint(270, 150), 1);
    EXPECT_EQ(selector->getValue(), 1.0f);
    EXPECT_TRUE(listener.changes.empty());
}

// ---------------------------------------------------------------- horizontal switch

using Switches = ControlsFixture;

TEST_F(Switches, WheelStepsOnePositionAndInactiveIgnores) {
    // Three positions, 0, 0.5 and 1, with tag 10.
    auto* sw = add(withStrip<CQVXHorizontalSwitchAH>(30, 10, 3, CRect(10, 60, 40, 70), &listener, 10));
    sw->setHintLabel(hints);
    // A notch steps one position, a distance of 0.05 does not move it, and the wheel stops at 1.
    wheel(CPoint(15, 65), 1);
    EXPECT_EQ(sw->getValue(), 0.5f);
    wheel(CPoint(15, 65), 0.05f);
    EXPECT_EQ(sw->getValue(), 0.5f);
    wheel(CPoint(15, 65), 1);
    wheel(CPoint(15, 65), 1);
    EXPECT_EQ(sw->getValue(), 1.0f);
    // A click at x 12, near the left edge, selects position 0.
    click(CPoint(12, 65));
    EXPECT_EQ(sw->getValue(), 0.0f);

    // While inactive, hovering shows the PROCESS hint and neither a click nor the wheel changes
    // the value.
    sw->active = 0;
    hover(CPoint(100, 100));
    hover(CPoint(15, 65));
    EXPECT_EQ(hint(), "Click PROCESS to activate FILTERS");
    click(CPoint(35, 65));
    wheel(CPoint(15, 65), 1);
    EXPECT_EQ(sw->getValue(), 0.0f);
}

// ---------------------------------------------------------------- copies

TEST(ControlCopies, CarryTheirOwnFieldsAndClassNames) {
    guitest::RecordingListener listener;
    CBitmap* strip = makeFilmStrip(20, 10, 2);
    // The button's fields are set away from their defaults, so the test can see whether the copy
    // keeps them.
    CQVXOnOffButtonAH button(CRect(0, 0, 20, 10), &listener, 9, strip);
    button.directionalWheel = true;
    button.active = 0;
    // newCopy returns a CView, which the test releases with forget.
    CView* copy = button.newCopy();
    auto* b = dynamic_cast<CQVXOnOffButtonAH*>(copy);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->directionalWheel);
    EXPECT_EQ(b->active, 0);
    // isTypeOf answers true for the class and for each base up to CControl, but false for an
    // unrelated class.
    EXPECT_TRUE(copy->isTypeOf("CQVXOnOffButtonAH"));
    EXPECT_TRUE(copy->isTypeOf("CQVXOnOffButton"));
    EXPECT_TRUE(copy->isTypeOf("CControl"));
    EXPECT_FALSE(copy->isTypeOf("CSlider"));
    copy->forget();

    CQVXMeterSelectorControl selector(CRect(0, 0, 150, 24), &listener, strip);
    CView* selectorCopy = selector.newCopy();
    auto* s = dynamic_cast<CQVXMeterSelectorControl*>(selectorCopy);
    ASSERT_NE(s, nullptr);
    // The copy has a back-panel button of its own, with tag 65, not the original's.
    EXPECT_NE(s->getBackPanelButton(), selector.getBackPanelButton());
    EXPECT_EQ(s->getBackPanelButton()->getTag(), 65);
    selectorCopy->forget();
    // The strip is released last, after both controls that used it.
    strip->forget();
}
