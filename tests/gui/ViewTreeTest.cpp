// The view tree: ownership and reference counts, mouse routing, hover and enter/exit, focus and
// keys, and the dirty-flag redraw, all on an offscreen frame.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

#include "GuiTestSupport.h"
#include "gui/CViewContainer.h"

using namespace guitest;

namespace {

// Records every event it sees as "name:event@x,y", in its parent's coordinates.
class ProbeView : public CView {
public:
    // The view appends each event to `log`, which it holds by reference, so the vector must
    // outlive it; the fixture declares `log` before `frame`, so it is built first and destroyed
    // after TearDown has closed the frame. `downResult` is what onMouseDown hands back, which lets
    // a test make a view decline or refuse moves and up. When `destroyed` is not null, the
    // destructor sets it, so a test can see the moment a container frees the view.
    ProbeView(const CRect& r, std::string name, std::vector<std::string>& log,
              CMouseEventResult downResult = kMouseEventHandled, bool* destroyed = nullptr)
        : CView(r), name_(std::move(name)), log_(log), downResult_(downResult), destroyed_(destroyed) {}
    ~ProbeView() override {
        if (destroyed_) *destroyed_ = true;
    }
    // Counts draws before calling the base draw, so the background is still painted; the idle
    // tests compare these counts before and after each idle.
    void draw(CDrawContext* context) override {
        ++draws;
        CView::draw(context);
    }
    // Only the press answers with the configurable result; every other mouse handler reports
    // handled, so routing tests turn on the press alone.
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState&) override { return note("down", p, downResult_); }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState&) override { return note("up", p, kMouseEventHandled); }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState&) override { return note("moved", p, kMouseEventHandled); }
    CMouseEventResult onMouseEntered(CPoint& p, const CButtonState&) override { return note("entered", p, kMouseEventHandled); }
    CMouseEventResult onMouseExited(CPoint& p, const CButtonState&) override { return note("exited", p, kMouseEventHandled); }
    // The delta goes into the log as streamed, e.g. 1.0f at (20,20) gives "v:wheel1@20,20";
    // returning true makes the frame report the wheel as used.
    bool onWheel(const CPoint& p, const float& d, const CButtonState&) override {
        std::ostringstream s;
        s << name_ << ":wheel" << d << "@" << p.x << "," << p.y;
        log_.push_back(s.str());
        return true;
    }
    using CView::onWheel;
    // The character is logged as a number, so 'x' reads "edit:key120"; returning 1 is what
    // platformOnKeyDown then passes back to the test.
    int32 onKeyDown(VstKeyCode& key) override {
        log_.push_back(name_ + ":key" + std::to_string(key.character));
        return 1;
    }
    // Logged so the focus test can see focus leave this view before the next press is delivered.
    void looseFocus() override { log_.push_back(name_ + ":looseFocus"); }
    int draws = 0;

private:
    // Shared by all the mouse handlers: it writes "name:what@x,y" and passes `result` through
    // unchanged, so each handler's return value is decided by its caller.
    CMouseEventResult note(const char* what, const CPoint& p, CMouseEventResult result) {
        std::ostringstream s;
        s << name_ << ":" << what << "@" << p.x << "," << p.y;
        log_.push_back(s.str());
        return result;
    }
    std::string name_;
    std::vector<std::string>& log_;
    CMouseEventResult downResult_;
    bool* destroyed_;
};

// A 4 x 4 bitmap whose destructor sets the caller's flag, so a test can tell when its last
// reference is released.
class TrackedBitmap : public CBitmap {
public:
    explicit TrackedBitmap(bool& destroyed) : CBitmap(4, 4), destroyed_(destroyed) {}
    ~TrackedBitmap() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// The log without the hover events, for tests about clicks.
std::vector<std::string> clicksOnly(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.find(":entered") == std::string::npos && e.find(":exited") == std::string::npos) out.push_back(e);
    return out;
}

// Every test gets a fresh 200 x 100 offscreen frame. TearDown closes it unless a test already
// closed it and set the pointer to null.
struct ViewTree : ::testing::Test {
    std::vector<std::string> log;
    CFrame* frame = makeOffscreenFrame(200, 100);
    void TearDown() override {
        if (frame) frame->close();
    }
};

}  // namespace

TEST_F(ViewTree, ContainersOwnTheirViewsAndReleaseThemOnRequest) {
    bool keptDestroyed = false, releasedDestroyed = false, closedDestroyed = false;
    auto* kept = new ProbeView(CRect(0, 0, 10, 10), "kept", log, kMouseEventHandled, &keptDestroyed);
    auto* released = new ProbeView(CRect(0, 0, 10, 10), "released", log, kMouseEventHandled, &releasedDestroyed);
    auto* closed = new ProbeView(CRect(0, 0, 10, 10), "closed", log, kMouseEventHandled, &closedDestroyed);
    frame->addView(kept);
    frame->addView(released);
    frame->addView(closed);
    // The count stays at 1 after addView: the frame now holds the reference the creator had.
    EXPECT_EQ(kept->getNbReference(), 1) << "addView takes over the creator's reference";
    EXPECT_EQ(frame->getNbViews(), 3);
    EXPECT_EQ(frame->getView(0), kept) << "children keep their order";

    // Passing false detaches the view without releasing it, so the test still owns that single
    // reference and must forget it itself.
    EXPECT_TRUE(frame->removeView(kept, false));
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_FALSE(kept->isAttached());
    EXPECT_TRUE(frame->removeView(released, true));
    EXPECT_TRUE(releasedDestroyed);
    // The view was freed by the earlier removal, so only its pointer value is compared here.
    EXPECT_FALSE(frame->removeView(released, true)) << "a view that is no child is not removed twice";

    frame->close();
    // Nulled so that TearDown does not close the frame a second time.
    frame = nullptr;
    EXPECT_TRUE(closedDestroyed) << "closing the frame releases every view";
    EXPECT_FALSE(keptDestroyed);
    kept->forget();
    EXPECT_TRUE(keptDestroyed);
}

namespace {

// A frame that says when it is freed.
class TrackedFrame : public CFrame {
public:
    // Opens itself with no parent, as makeOffscreenFrame does, so the test needs no window.
    explicit TrackedFrame(bool& destroyed) : CFrame(CRect(0, 0, 200, 100), nullptr), destroyed_(destroyed) {
        open(nullptr);
    }
    ~TrackedFrame() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// Closes its frame from the handler named by `when`, as an editor closed by the host from inside
// a parameter change does, and notes whether the frame was still there when the handler ended.
class ClosingView : public CView {
public:
    // `frameDestroyed` refers to the test's flag, which TrackedFrame's destructor sets; it is read
    // right after close() returns.
    ClosingView(const CRect& r, std::string when, const bool& frameDestroyed)
        : CView(r), when_(std::move(when)), frameDestroyed_(frameDestroyed) {}
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override { return handled("down"); }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return handled("up"); }
    CMouseEventResult onMouseMoved(CPoint&, const CButtonState&) override { return handled("moved"); }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override { return handled("exited"); }
    // The comma expression runs `handled` for its effect and then returns true, as the wheel and
    // key handlers must.
    bool onWheel(const CPoint&, const float&, const CButtonState&) override { return handled("wheel"), true; }
    using CView::onWheel;
    int32 onKeyDown(VstKeyCode&) override { return handled("key down"), 1; }
    int32 onKeyUp(VstKeyCode&) override { return handled("key up"), 1; }
    void looseFocus() override { handled("focus lost"); }

    bool closed = false;
    bool frameLivedThroughTheHandler = false;

private:
    // Only the handler whose name equals `when_` acts, and only once: `closed` stops a later event
    // in the same sequence from closing the frame again.
    CMouseEventResult handled(const char* what) {
        if (when_ != what || closed) return kMouseEventHandled;
        closed = true;
        getFrame()->close();
        frameLivedThroughTheHandler = !frameDestroyed_;
        return kMouseEventHandled;
    }
    std::string when_;
    const bool& frameDestroyed_;
};

}  // namespace

// The window's events reach the frame from the host's message loop, not only from inside idle: a
// handler that closes the editor leaves the frame alive until the event that led to it returns.
TEST(FrameClosedFromAHandler, LivesUntilThePlatformEventReturnsThenGoes) {
    const CPoint on(20, 20);
    // Each entry drives the sequence its handler needs: "up" and "moved" need a press first,
    // "exited" needs a hover move so the frame has a mouse view, and the key and focus events rely
    // on the focus view set below. The point (20,20) lies inside the view's (10,10,40,40).
    const std::function<void(CFrame&)> events[] = {
        [&](CFrame& f) { f.platformOnMouseDown(on, kLButton); },
        [&](CFrame& f) { f.platformOnMouseDown(on, kLButton), f.platformOnMouseUp(on, kLButton); },
        [&](CFrame& f) { f.platformOnMouseDown(on, kLButton), f.platformOnMouseMoved(CPoint(25, 20), kLButton); },
        [&](CFrame& f) { f.platformOnMouseMoved(on, 0), f.platformOnMouseExited(CPoint(300, 20), 0); },
        [&](CFrame& f) { f.platformOnMouseWheel(on, kMouseWheelAxisY, 1.0f, 0); },
        [&](CFrame& f) {
            VstKeyCode key{'a', 0, 0};
            f.platformOnKeyDown(key);
        },
        [&](CFrame& f) {
            VstKeyCode key{'a', 0, 0};
            f.platformOnKeyUp(key);
        },
        [&](CFrame& f) { f.platformOnFocusChanged(false); },
    };
    // Must stay in the same order as `events`, since index i pairs an event with the handler name
    // the view waits for.
    const char* names[] = {"down", "up", "moved", "exited", "wheel", "key down", "key up", "focus lost"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        bool destroyed = false;
        auto* frame = new TrackedFrame(destroyed);
        auto* view = new ClosingView(CRect(10, 10, 40, 40), names[i], destroyed);
        // The extra reference keeps the view readable after the frame has freed its own; the
        // forget at the end of the loop drops it.
        view->remember();  // read after the frame has released it
        frame->addView(view);
        frame->setFocusView(view);
        events[i](*frame);
        EXPECT_TRUE(view->closed);
        EXPECT_TRUE(view->frameLivedThroughTheHandler);
        EXPECT_TRUE(destroyed) << "gone once the event has returned";
        view->forget();
    }
}

TEST_F(ViewTree, ViewsHoldTheirBitmapsUntilTheyAreFreed) {
    bool destroyed = false;
    CBitmap* bitmap = new TrackedBitmap(destroyed);
    auto* a = new CView(CRect(0, 0, 4, 4));
    auto* b = new CView(CRect(4, 0, 8, 4));
    a->setBackground(bitmap);
    b->setBackground(bitmap);
    // Three references: the creator's and one from each view.
    EXPECT_EQ(bitmap->getNbReference(), 3);
    // After the test's reference goes, the two views hold the bitmap; removing `a` (default
    // removal) leaves one and removing `b` frees it.
    bitmap->forget();
    frame->addView(a);
    frame->addView(b);
    frame->removeView(a);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(bitmap->getNbReference(), 1);
    frame->removeView(b);
    EXPECT_TRUE(destroyed);
}

TEST_F(ViewTree, MouseReachesTheTopmostViewInItsParentsCoordinates) {
    // The container sits at (50,20), so frame points are shifted by (-50,-20) before they reach
    // its children.
    auto* inner = new CViewContainer(CRect(50, 20, 150, 80));
    auto* bottom = new ProbeView(CRect(10, 10, 40, 40), "bottom", log);
    auto* top = new ProbeView(CRect(10, 10, 40, 40), "top", log);
    inner->addView(bottom);
    // Added last, `top` is searched first and so receives the press although `bottom` has the same
    // rectangle.
    inner->addView(top);
    frame->addView(inner);

    // (60, 30) in the frame is (10, 10) in the container: the top-left corner is inside.
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(60, 30), kLButton), kMouseEventHandled);
    // During the held gesture the moves go to the pressed view: (70,35) becomes (20,15) in the
    // container.
    frame->platformOnMouseMoved(CPoint(70, 35), kLButton);
    frame->platformOnMouseUp(CPoint(71, 36), kLButton);
    EXPECT_EQ(clicksOnly(log), (std::vector<std::string>{"top:down@10,10", "top:moved@20,15", "top:up@21,16"}));

    log.clear();
    // The right and bottom edges lie outside (half-open rectangles).
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(90, 60), kLButton), kMouseEventNotHandled);
    EXPECT_TRUE(log.empty());

    // Hiding `top` lets the press at (10,10) reach `bottom`; afterwards `top` is shown again but
    // refuses the mouse, and the next press goes to `bottom` too.
    top->setVisible(false);
    frame->platformOnMouseDown(CPoint(60, 30), kLButton);
    frame->platformOnMouseUp(CPoint(60, 30), kLButton);
    top->setVisible(true);
    top->setMouseEnabled(false);
    frame->platformOnMouseDown(CPoint(61, 30), kLButton);
    frame->platformOnMouseUp(CPoint(61, 30), kLButton);
    EXPECT_EQ(clicksOnly(log), (std::vector<std::string>{"bottom:down@10,10", "bottom:up@10,10", "bottom:down@11,10",
                                             "bottom:up@11,10"}))
        << "hidden and mouse-disabled views are skipped";
}

TEST_F(ViewTree, AnOpaqueViewThatDeclinesEndsTheSearchATransparentOneDoesNot) {
    auto* below = new ProbeView(CRect(0, 0, 50, 50), "below", log);
    auto* above = new ProbeView(CRect(0, 0, 50, 50), "above", log, kMouseEventNotHandled);
    frame->addView(below);
    frame->addView(above);
    // `above` declines and is opaque, so the search stops there and the frame reports the press as
    // not handled.
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(5, 5), kLButton), kMouseEventNotHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"above:down@5,5"}));

    log.clear();
    // A transparent view that declines lets the search carry on to the view beneath it.
    above->setTransparency(true);
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(5, 5), kLButton), kMouseEventHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"above:down@5,5", "below:down@5,5"}));
}

TEST_F(ViewTree, AViewThatNeedsNoMovesGetsNeitherMovesNorUp) {
    // With this result the frame holds no gesture, so the following move is treated as hover and
    // the up finds no pressed view.
    auto* view = new ProbeView(CRect(0, 0, 50, 50), "v", log, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->addView(view);
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(5, 5), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->platformOnMouseMoved(CPoint(6, 6), kLButton);
    frame->platformOnMouseUp(CPoint(6, 6), kLButton);
    // Without a held gesture the pointer's moves are hover moves to the view under it, which
    // starts with an enter.
    EXPECT_EQ(log, (std::vector<std::string>{"v:down@5,5", "v:entered@6,6", "v:moved@6,6"}));
}

TEST_F(ViewTree, HoverMovesAndEnterExitFollowThePointer) {
    auto* inner = new CViewContainer(CRect(100, 0, 200, 100));
    auto* a = new ProbeView(CRect(0, 0, 50, 50), "a", log);
    auto* b = new ProbeView(CRect(10, 10, 30, 30), "b", log);
    frame->addView(a);
    inner->addView(b);
    frame->addView(inner);

    // `a` lies directly in the frame, so its events are in frame coordinates. `b` is at
    // (110,10)-(130,30) in the frame, so (115,15) reaches it as (15,15), and the exit at (300,15)
    // reaches it as (200,15).
    frame->platformOnMouseMoved(CPoint(5, 5), 0);
    frame->platformOnMouseMoved(CPoint(6, 5), 0);
    frame->platformOnMouseMoved(CPoint(115, 15), 0);
    frame->platformOnMouseExited(CPoint(300, 15), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:entered@5,5", "a:moved@5,5", "a:moved@6,5", "a:exited@115,15",
                                             "b:entered@15,15", "b:moved@15,15", "b:exited@200,15"}));
    EXPECT_EQ(frame->getMouseView(), nullptr);

    frame->platformOnMouseMoved(CPoint(5, 5), 0);
    // Removal clears the frame's mouse view, so no exited event is sent later to a freed view.
    frame->removeView(a);
    EXPECT_EQ(frame->getMouseView(), nullptr) << "a removed view is forgotten, not exited later";
}

TEST_F(ViewTree, TheVerticalWheelReachesTheViewUnderThePointerTheHorizontalDoesNot) {
    frame->addView(new ProbeView(CRect(10, 10, 50, 50), "v", log));
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(20, 20), kMouseWheelAxisY, 1.0f, 0));
    // Only the vertical axis is passed to views, and at (60,20) no view lies under the pointer, so
    // both calls return false.
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(20, 20), kMouseWheelAxisX, 1.0f, 0));
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(60, 20), kMouseWheelAxisY, -1.0f, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"v:wheel1@20,20"}));
}

TEST_F(ViewTree, KeysGoToTheFocusViewUntilAClickElsewhere) {
    auto* edit = new ProbeView(CRect(0, 0, 50, 20), "edit", log);
    auto* other = new ProbeView(CRect(0, 50, 50, 70), "other", log, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->addView(edit);
    frame->addView(other);
    VstKeyCode key{'x', 0, 0};
    // With no focus view the frame returns -1.
    EXPECT_EQ(frame->platformOnKeyDown(key), -1) << "without a focus view no key is used";
    frame->setFocusView(edit);
    EXPECT_EQ(frame->platformOnKeyDown(key), 1);
    frame->platformOnMouseDown(CPoint(10, 10), kLButton);  // inside: focus stays
    frame->platformOnMouseUp(CPoint(10, 10), kLButton);
    EXPECT_EQ(frame->getFocusView(), edit);
    // Pressing outside the focus view makes it lose focus first, so "edit:looseFocus" comes before
    // "other:down".
    frame->platformOnMouseDown(CPoint(10, 60), kLButton);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(clicksOnly(log), (std::vector<std::string>{"edit:key120", "edit:down@10,10", "edit:up@10,10",
                                             "edit:looseFocus", "other:down@10,60"}));
}

TEST_F(ViewTree, IdleRedrawsOnlyDirtyViewsAndInvalidatedAreas) {
    auto* a = new ProbeView(CRect(0, 0, 20, 20), "a", log);
    auto* b = new ProbeView(CRect(100, 0, 120, 20), "b", log);
    frame->addView(a);
    frame->addView(b);
    // The first idle draws every view; the counts taken after it are the baseline for the rest of
    // the test.
    frame->idle();
    const int aDraws = a->draws, bDraws = b->draws;
    frame->idle();
    EXPECT_EQ(a->draws, aDraws) << "nothing is dirty";

    // Only a flag is set, so any thread may do it.
    std::thread([a] { a->setDirty(); }).join();
    EXPECT_TRUE(frame->isDirty());
    frame->idle();
    EXPECT_EQ(a->draws, aDraws + 1);
    EXPECT_EQ(b->draws, bDraws);
    EXPECT_FALSE(a->isDirty());
    frame->idle();
    EXPECT_EQ(a->draws, aDraws + 1);

    // Invalidating draws nothing at once: twice in one gesture is one draw, at the next idle.
    b->invalid();
    b->invalid();
    EXPECT_EQ(b->draws, bDraws);
    frame->idle();
    EXPECT_EQ(b->draws, bDraws + 1);
    // Set dirty while hidden, `b` still gets no draw at the next idle.
    b->setVisible(false);
    b->setDirty();
    frame->idle();
    EXPECT_EQ(b->draws, bDraws + 1) << "hidden views are not drawn, not even as they hide";
}

// A view that an area drew only in part is still drawn whole when its own redraw comes; a view
// taken out leaves its area to whatever lies under it.
TEST_F(ViewTree, PartialRedrawsKeepDirtyViewsDirtyAndRemovedViewsLeaveNothingBehind) {
    // `under` is 100 x 20 and `over` covers x 40 to 60 and y 0 to 40, so (50,30) lies only in
    // `over` and shows its frame 0.
    CBitmap* wide = makeFilmStrip(100, 20, 2);
    auto* under = new CView(CRect(0, 0, 100, 20));
    under->setBackground(wide);
    auto* over = new CView(CRect(40, 0, 60, 40));
    CBitmap* small = makeFilmStrip(20, 40, 2);
    over->setBackground(small);
    small->forget();
    frame->addView(under);
    frame->addView(over);
    frame->idle();
    ASSERT_EQ(pixelAt(frame->getBackBuffer(), 50, 30), frameColor(0));

    // The view underneath changes and waits for its redraw while the one on top is invalidated
    // and so draws the underneath view's middle in passing.
    CBitmap* changed = makeFilmStrip(100, 20, 2);
    {
        // Paints the whole 100 x 40 strip blue, both frames, so any part of `under` drawn from the
        // new bitmap reads (0,0,255).
        CDrawContext paint(*changed);
        paint.setFillColor(MakeCColor(0, 0, 255));
        paint.drawRect(CRect(0, 0, 100, 40), kDrawFilled);
    }
    under->setBackground(changed);
    changed->forget();
    // Dropped only now, because `under` held this bitmap until its background was replaced.
    wide->forget();
    over->invalid();
    frame->idle();
    // (5,5) lies outside the invalidated area of `over`, so blue there means `under` was redrawn
    // whole and not only where it overlaps `over`.
    EXPECT_EQ(pixelAt(frame->getBackBuffer(), 5, 5), (Rgba{0, 0, 255, 255})) << "the whole view, not the part";

    frame->removeView(over);
    frame->idle();
    // Below y 20 nothing lies under the removed view, so the frame's black background shows.
    EXPECT_EQ(pixelAt(frame->getBackBuffer(), 50, 30), (Rgba{0, 0, 0, 255})) << "the frame's background";
    EXPECT_EQ(pixelAt(frame->getBackBuffer(), 50, 10), (Rgba{0, 0, 255, 255})) << "the view that was underneath";
}

TEST_F(ViewTree, DrawingIsClippedToEachViewAndNestedContainersDrawAtTheirOffset) {
    // Children of the container are offset by (50,10): the child's (10,10,30,30) covers (60,20) to
    // (80,40) in the frame.
    auto* inner = new CViewContainer(CRect(50, 10, 150, 90));
    inner->setBackgroundColor(MakeCColor(0, 0, 255));
    CBitmap* strip = makeFilmStrip(200, 200, 1);  // larger than the view it fills
    auto* view = new CView(CRect(10, 10, 30, 30));
    view->setBackground(strip);
    strip->forget();
    inner->addView(view);
    frame->addView(inner);
    frame->idle();
    const ArgbPixels s = frame->getBackBuffer();
    EXPECT_EQ(pixelAt(s, 60, 20), frameColor(0)) << "the child's corner, at container (50,10) + (10,10)";
    EXPECT_EQ(pixelAt(s, 79, 39), frameColor(0));
    // (80,40) is just past the child's half-open rectangle but still inside the container, so its
    // blue background shows there even though the 200 x 200 bitmap is far larger than the child.
    EXPECT_EQ(pixelAt(s, 80, 40), (Rgba{0, 0, 255, 255})) << "the bitmap is cut at the view's edge";
    EXPECT_EQ(pixelAt(s, 45, 20), (Rgba{0, 0, 0, 255})) << "outside the container: the frame's background";
}
