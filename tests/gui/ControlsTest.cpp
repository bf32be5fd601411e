// The standard controls driven through an offscreen frame with synthetic mouse and wheel input:
// their values, their edit gestures (which reach the editor by tag), their notifications and the
// film-strip frame each one draws.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiTestSupport.h"
#include "gui/CAnimKnob.h"
#include "gui/CHorizontalSwitch.h"
#include "gui/CKickButton.h"
#include "gui/CMovieBitmap.h"
#include "gui/COnOffButton.h"
#include "gui/CRockerSwitch.h"
#include "gui/CSlider.h"
#include "gui/CTextLabel.h"

using namespace guitest;

namespace {

// Each test gets its own recording listener, its own recording editor and a 300 x 200 offscreen
// frame bound to that editor. Edit gestures therefore appear as "begin N" / "end N" strings in
// editor.calls, and notifications appear in listener.changes. The members are built in declaration
// order, so the editor already exists when the frame initializer takes its address.
struct Controls : ::testing::Test {
    RecordingListener listener;
    RecordingEditor editor;
    CFrame* frame = makeOffscreenFrame(300, 200, &editor);
    // Closing the frame ends every test; the controls handed over through add() are never deleted
    // by the tests themselves and are left to the frame.
    void TearDown() override { frame->close(); }

    // Returns the same pointer, still typed as T, so a test can keep a handle to the control after
    // giving it to the frame.
    template <typename T>
    T* add(T* control) {
        frame->addView(control);
        return control;
    }
    // A press and a release at one point with no move between them; the left button is the
    // default.
    void click(const CPoint& p, int32 buttons = kLButton) {
        frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseUp(p, buttons);
    }
    // Only one move event is sent, so the control sees the end point and none of the positions
    // between.
    void drag(const CPoint& from, const CPoint& to, int32 buttons = kLButton) {
        frame->platformOnMouseDown(from, buttons);
        frame->platformOnMouseMoved(to, buttons);
        frame->platformOnMouseUp(to, buttons);
    }
    // idle() comes first so that dirty views are redrawn into the back buffer; without it the read
    // would show the frame as it was at the last redraw.
    Rgba pixel(int x, int y) {
        frame->idle();
        return pixelAt(frame->getBackBuffer(), x, y);
    }
    // The notified values in arrival order, so a test can compare a whole gesture's sequence at
    // once.
    std::vector<float> values() const {
        std::vector<float> out;
        for (auto& c : listener.changes) out.push_back(c.value);
        return out;
    }
};

}  // namespace

// A bare control that is never added to the frame: its range is 0..1, and its default value is
// 0.5.
TEST_F(Controls, ControlDefaultsAndClamping) {
    CControl control(CRect(0, 0, 10, 10), &listener, 7);
    EXPECT_EQ(control.getValue(), 0.0f);
    EXPECT_EQ(control.getMin(), 0.0f);
    EXPECT_EQ(control.getMax(), 1.0f);
    EXPECT_EQ(control.getDefaultValue(), 0.5f);
    EXPECT_EQ(control.getTag(), 7);
    // Each pair is an input and the value stored for it: anything above the range becomes 1,
    // anything below becomes 0, and NaN is stored as 0.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}}) {
        control.setValue(in);
        EXPECT_EQ(control.getValue(), out) << in;
    }
    EXPECT_TRUE(listener.changes.empty()) << "setValue does not notify";
    EXPECT_FALSE(control.isDirty()) << "setValue does not redraw";
}

TEST_F(Controls, OnOffButtonTogglesBetweenBeginAndEndEditAndDrawsItsHalf) {
    // A 20-pixel-wide strip of two frames, each 10 high; frame k is filled with frameColor(k).
    CBitmap* strip = makeFilmStrip(20, 10, 2);
    auto* button = add(new COnOffButton(CRect(10, 10, 30, 20), &listener, 4, strip));
    // The button keeps its own reference to the strip (the copy test counts them), so the test
    // drops its own reference at once.
    strip->forget();
    EXPECT_EQ(pixel(15, 15), frameColor(0));

    // The toggle happens on the press itself, and the return value tells the frame that no move or
    // up event is needed. Begin and end edit both happen inside this one call.
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(15, 15), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].value, 1.0f);
    EXPECT_TRUE(listener.changes[0].editing) << "notified inside the edit gesture";
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 4", "end 4"}));
    EXPECT_EQ(pixel(15, 15), frameColor(1)) << "on draws the lower half";
    EXPECT_FALSE(button->isEditing());

    // A right press is refused. The left click that follows toggles the button back to 0, and
    // values() shows only two changes, so the right press notified nothing.
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(15, 15), kRButton), kMouseEventNotHandled);
    click(CPoint(15, 15));
    EXPECT_EQ(values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(pixel(15, 15), frameColor(0));
}

TEST_F(Controls, KickButtonIsMaxOnlyWhilePressedOverIt) {
    CBitmap* strip = makeFilmStrip(20, 10, 2);
    auto* kick = add(new CKickButton(CRect(10, 10, 30, 20), &listener, 121, 10, strip));
    strip->forget();
    // While the pointer is held down over the button, the value is 1 and an edit is open.
    frame->platformOnMouseDown(CPoint(15, 15), kLButton);
    EXPECT_TRUE(kick->isEditing());
    EXPECT_EQ(kick->getValue(), 1.0f);
    EXPECT_EQ(pixel(15, 15), frameColor(1));
    frame->platformOnMouseMoved(CPoint(50, 50), kLButton);
    EXPECT_EQ(kick->getValue(), 0.0f) << "dragged off, it lets go";
    // Moving back over the button restores 1, the third notification; the release then drops the
    // value to 0. Four notifications share a single begin/end pair.
    frame->platformOnMouseMoved(CPoint(16, 15), kLButton);
    frame->platformOnMouseUp(CPoint(16, 15), kLButton);
    EXPECT_EQ(values(), (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 121", "end 121"}));
    EXPECT_EQ(pixel(15, 15), frameColor(0));
}

TEST_F(Controls, SliderPlacesItsHandleOnItsTravelForEachStyle) {
    // Background 110 x 20; handle 10 x 20; range 110 leaves 100 pixels of travel.
    struct Case {
        int32 style;
        float value;
        CCoord handleLeft, handleTop;
    };
    const Case cases[] = {
        {CSlider::kHorizontal | CSlider::kLeft, 0.0f, 5, 0},   // style 9: minimum at the left
        {CSlider::kHorizontal | CSlider::kLeft, 0.5f, 55, 0},
        {CSlider::kHorizontal | CSlider::kLeft, 0.333f, 38, 0},  // floor, not round
        {CSlider::kHorizontal | CSlider::kRight, 0.0f, 105, 0},
        {CSlider::kVertical | CSlider::kBottom, 0.0f, 0, 105},
        {CSlider::kVertical | CSlider::kBottom, 1.0f, 0, 5},
        {CSlider::kVertical | CSlider::kTop, 0.25f, 0, 30},
    };
    CBitmap* handleH = makeFilmStrip(10, 20, 1);
    CBitmap* handleV = makeFilmStrip(20, 10, 1);
    // A fresh slider on the stack for each case, never added to a frame; only its geometry is
    // checked.
    for (const Case& c : cases) {
        const bool horizontal = c.style & CSlider::kHorizontal;
        // The CPoint of 5 along the slider's axis moves the start of travel 5 pixels in, which is
        // where the 5 in each expected position comes from.
        CSlider slider(horizontal ? CRect(0, 0, 120, 20) : CRect(0, 0, 20, 120), &listener, 1,
                       horizontal ? CPoint(5, 0) : CPoint(0, 5), 110, horizontal ? handleH : handleV, nullptr,
                       CPoint(0, 0), c.style);
        slider.setValue(c.value);
        EXPECT_EQ(slider.getTravel(), 100);
        EXPECT_EQ(slider.getHandleRect().getTopLeft(), CPoint(c.handleLeft, c.handleTop))
            << "style " << c.style << " value " << c.value;
    }
    // The handles are released only after the loop, because each case's slider uses them.
    handleH->forget();
    handleV->forget();
}

TEST_F(Controls, SliderFollowsADragKeepsTheGripAndStepsOnTheWheel) {
    // The slider is placed at x 100..220, so every handle position is shifted by 100 against the
    // previous test.
    CBitmap* handle = makeFilmStrip(10, 20, 1);
    auto* slider = add(new CSlider(CRect(100, 50, 220, 70), &listener, 2, CPoint(5, 0), 110, handle, nullptr,
                                   CPoint(0, 0), CSlider::kHorizontal | CSlider::kLeft));
    handle->forget();
    // The handle spans x 105..115 at value 0; grab it 3 pixels in and move 50 to the right.
    frame->platformOnMouseDown(CPoint(108, 60), kLButton);
    EXPECT_EQ(slider->getValue(), 0.0f) << "grabbing the handle does not move it";
    EXPECT_TRUE(slider->isEditing());
    // 50 of the 100 pixels of travel gives 0.5. The 3-pixel grip is kept, so the handle's left
    // edge goes to 155 and not to the pointer's position.
    frame->platformOnMouseMoved(CPoint(158, 60), kLButton);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    frame->platformOnMouseMoved(CPoint(400, 60), kLButton);
    EXPECT_EQ(slider->getValue(), 1.0f) << "clamped at the end of the travel";
    frame->platformOnMouseUp(CPoint(400, 60), kLButton);
    EXPECT_FALSE(slider->isEditing());
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 2", "end 2"}));
    // At 1.0 the handle starts at 100 + 5 + 100 = 205, so x 210 lies inside it.
    EXPECT_EQ(pixel(210, 60), frameColor(0)) << "redrawn at the far end";

    // Cleared so that the count checked below covers only the wheel events.
    listener.changes.clear();
    // One notch down on the Y axis steps by 0.1 (1.0 to 0.9). With Shift held it steps by 0.01
    // (0.9 to 0.89).
    frame->platformOnMouseWheel(CPoint(150, 60), kMouseWheelAxisY, -1.0f, 0);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.9f);
    frame->platformOnMouseWheel(CPoint(150, 60), kMouseWheelAxisY, -1.0f, kShift);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.89f) << "Shift steps finer";
    frame->platformOnMouseWheel(CPoint(150, 60), kMouseWheelAxisX, -1.0f, 0);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.89f) << "the horizontal wheel does not reach controls";
    // Only the two Y-axis wheel events notified.
    EXPECT_EQ(listener.changes.size(), 2u);

    slider->setDefaultValue(0.25f);
    click(CPoint(150, 60), kLButton | kControl);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f) << "Control-click restores the default";
}

TEST_F(Controls, KnobInLinearModeSweepsItsRangeOverTwoHundredPixels) {
    // The knob reads its mode from the editor, so the mode has to be set before the press.
    editor.knobMode = kLinearMode;
    auto* knob = add(new CKnob(CRect(0, 0, 40, 40), &listener, 9, nullptr, nullptr));
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);
    EXPECT_EQ(knob->getValue(), 0.0f) << "a linear press does not jump";
    // In linear mode, 200 pixels sweep the whole range. 100 pixels up gives 0.5, then 50 pixels
    // right adds 0.25.
    frame->platformOnMouseMoved(CPoint(20, -80), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f) << "up increases";
    frame->platformOnMouseMoved(CPoint(70, -80), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f) << "right increases";
    // Shift mid-drag continues from the current value and needs ten times the distance.
    frame->platformOnMouseMoved(CPoint(70, -80), kLButton | kShift);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    // 200 more pixels up with Shift adds only 0.1 (0.75 to 0.85).
    frame->platformOnMouseMoved(CPoint(70, -280), kLButton | kShift);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.85f);
    frame->platformOnMouseUp(CPoint(70, -280), kLButton | kShift);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 9", "end 9"}));
    // The three moves that changed the value each notified. The press did not notify, and the
    // Shift move with no position change did not either.
    EXPECT_EQ(listener.changes.size(), 3u);
}

TEST_F(Controls, KnobInCircularModeFollowsThePointersAngle) {
    // The fixture's editor is fresh, so this knob uses the editor's default mode.
    auto* knob = add(new CKnob(CRect(0, 0, 40, 40), &listener, 9, nullptr, nullptr));
    struct Case {
        CPoint where;
        float value;
    };
    // The arc runs clockwise from lower left (225 degrees) to lower right (-45 degrees); below
    // the centre, in the gap, the nearer end wins (straight down is a tie, taken by the start).
    for (const Case& c : {Case{{2, 38}, 0.0f}, Case{{20, 0}, 0.5f}, Case{{39, 20}, 225.0f / 270.0f},
                          Case{{38, 38}, 1.0f}, Case{{20, 39}, 0.0f}}) {
        frame->platformOnMouseDown(c.where, kLButton);
        frame->platformOnMouseUp(c.where, kLButton);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5) << c.where.x << "," << c.where.y;
    }
    // x 20 is the centre column, and y 3 lies 3 pixels below the top edge.
    EXPECT_NEAR(knob->valueToPoint(0.5f).x, 20, 1e-4);
    EXPECT_NEAR(knob->valueToPoint(0.5f).y, 3, 1e-4) << "the handle's tip, inset from the edge";
}

TEST_F(Controls, FilmStripControlsDrawTheRoundedFrameOfTheirValue) {
    struct Case {
        float value;
        int frame;
    };
    // Five frames: frame = int(v * 4 + 0.5).
    const Case cases[] = {{0.0f, 0}, {0.12f, 0}, {0.13f, 1}, {0.5f, 2}, {0.874f, 3}, {0.876f, 4}, {1.0f, 4}};
    // A 10 x 50 strip of five frames, shared by all four controls.
    CBitmap* strip = makeFilmStrip(10, 10, 5);
    auto* anim = add(new CAnimKnob(CRect(0, 0, 10, 10), &listener, 1, 5, 10, strip));
    // This knob is given no frame count, yet it finds 5 from the strip, as the next check asserts.
    auto* animByHeight = add(new CAnimKnob(CRect(20, 0, 30, 10), &listener, 1, strip));
    auto* movie = add(new CMovieBitmap(CRect(40, 0, 50, 10), &listener, 1, 5, 10, strip));
    auto* sw = add(new CHorizontalSwitch(CRect(60, 0, 70, 10), &listener, 1, strip));
    strip->forget();
    EXPECT_EQ(animByHeight->getNumSubPixmaps(), 5);
    for (const Case& c : cases) {
        for (CControl* control : std::initializer_list<CControl*>{anim, animByHeight, movie, sw}) {
            control->setValue(c.value);
            // setValue does not mark a control dirty, so setDirty is needed here, or idle() would
            // not repaint the control.
            control->setDirty();
        }
        frame->idle();
        for (int x : {5, 25, 45, 65})
            EXPECT_EQ(pixelAt(frame->getBackBuffer(), x, 5), frameColor(c.frame)) << "value " << c.value << " x " << x;
    }
}

TEST_F(Controls, HorizontalSwitchSelectsTheCellUnderThePointerAndFollowsADrag) {
    CBitmap* strip = makeFilmStrip(40, 10, 4);
    // A 40-pixel-wide switch with four positions, so each cell is 10 pixels wide; the value is
    // cell / 3.
    auto* sw = add(new CHorizontalSwitch(CRect(100, 0, 140, 10), &listener, 5, 4, 10, 4, strip));
    strip->forget();
    frame->platformOnMouseDown(CPoint(125, 5), kLButton);  // cell int(25 / 10) = 2
    EXPECT_FLOAT_EQ(sw->getValue(), 2.0f / 3.0f);
    // x 101 lies in cell 0. A drag past the right edge clamps to cell 3, which gives the value 1.
    frame->platformOnMouseMoved(CPoint(101, 5), kLButton);
    EXPECT_EQ(sw->getValue(), 0.0f);
    frame->platformOnMouseMoved(CPoint(180, 5), kLButton);
    EXPECT_EQ(sw->getValue(), 1.0f) << "beyond the right edge: the last position";
    frame->platformOnMouseUp(CPoint(180, 5), kLButton);
    EXPECT_EQ(values(), (std::vector<float>{2.0f / 3.0f, 0.0f, 1.0f}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 5", "end 5"}));
    // The value 1 shows the last frame, frame 3.
    EXPECT_EQ(pixel(120, 5), frameColor(3));
}

// The three frames stand for the values -1, 0 and 1. The rest value is 0, shown as frame 1.
TEST_F(Controls, RockerSwitchGoesToAnEndWhilePressedAndBackToRest) {
    CBitmap* strip = makeFilmStrip(20, 10, 3);
    auto* rocker = add(new CRockerSwitch(CRect(0, 0, 20, 10), &listener, 6, 10, strip));
    strip->forget();
    EXPECT_EQ(rocker->getValue(), 0.0f);
    // The left half of the control pushes the rocker to -1 (frame 0) for as long as the button is
    // held; the release returns it to 0.
    frame->platformOnMouseDown(CPoint(2, 5), kLButton);
    EXPECT_EQ(rocker->getValue(), -1.0f);
    EXPECT_EQ(pixel(10, 5), frameColor(0));
    frame->platformOnMouseUp(CPoint(2, 5), kLButton);
    EXPECT_EQ(pixel(10, 5), frameColor(1));
    // The click on the right half adds 1 then 0, and the wheel notch down adds -1 then 0, which
    // gives the six values checked below.
    click(CPoint(15, 5));
    frame->platformOnMouseWheel(CPoint(15, 5), kMouseWheelAxisY, -1.0f, 0);
    EXPECT_EQ(values(), (std::vector<float>{-1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f}));
}

TEST_F(Controls, ADisplayOnlyControlTakesNoClicks) {
    CBitmap* strip = makeFilmStrip(10, 10, 2);
    // A CMovieBitmap only displays its value, so the frame reports the press as not handled.
    add(new CMovieBitmap(CRect(0, 0, 10, 10), &listener, 1, 2, 10, strip));
    strip->forget();
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(5, 5), kLButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.changes.empty());
}

TEST_F(Controls, CopiesKeepTheirSettingsAndTheirOwnBitmapReferences) {
    CBitmap* strip = makeFilmStrip(10, 10, 2);
    // After this construction the strip has two references: the test's and the button's.
    COnOffButton original(CRect(0, 0, 10, 10), &listener, 4, strip);
    original.setValue(1.0f);
    CView* copy = original.newCopy();
    // The copy adds a third reference. Forgetting the copy brings the count back to 2, and the
    // final forget leaves only the original's.
    EXPECT_EQ(strip->getNbReference(), 3);
    auto* button = dynamic_cast<COnOffButton*>(copy);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 4);
    EXPECT_EQ(button->getValue(), 1.0f);
    // isTypeOf matches the class's own name and the names of its bases, here CControl and
    // CBaseObject, but not an unrelated class.
    EXPECT_TRUE(button->isTypeOf("COnOffButton"));
    EXPECT_TRUE(button->isTypeOf("CControl"));
    EXPECT_TRUE(button->isTypeOf("CBaseObject"));
    EXPECT_FALSE(button->isTypeOf("CSlider"));
    copy->forget();
    EXPECT_EQ(strip->getNbReference(), 2);
    strip->forget();
}
