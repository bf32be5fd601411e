// The Windows frame's messages as the frame's callback hears them, in the coordinates, units and
// button states the X11 frame reports; its keyboard focus taken and given back; its window class
// gone with its last window.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "controls/QVXCoreTextFont.h"
#include "gui/CFontDesc.h"
#include "gui/VirtualKeys.h"
#include "platform/win32/ModuleInstance.h"
#include "platform/win32/Win32Frame.h"
#include "platform/win32/Win32PlatformFactory.h"
#include "tests/windows/TestWindows.h"

namespace velunor::platform {
namespace {

struct Heard {
    std::string what;
    CPoint where;
    int32 buttons = 0;
    float distance = 0;
    VstKeyCode key{};
};

class Recorder : public IPlatformFrameCallback {
public:
    CMouseEventResult platformOnMouseDown(CPoint where, const CButtonState& b) override {
        return log("down", where, b), kMouseEventHandled;
    }
    CMouseEventResult platformOnMouseUp(CPoint where, const CButtonState& b) override {
        return log("up", where, b), kMouseEventHandled;
    }
    CMouseEventResult platformOnMouseMoved(CPoint where, const CButtonState& b) override {
        return log("moved", where, b), kMouseEventHandled;
    }
    CMouseEventResult platformOnMouseExited(CPoint where, const CButtonState& b) override {
        return log("exited", where, b), kMouseEventHandled;
    }
    bool platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                              const CButtonState& b) override {
        log(axis == kMouseWheelAxisY ? "wheel y" : "wheel x", where, b);
        heard.back().distance = distance;
        return true;
    }
    int32 platformOnKeyDown(VstKeyCode& key) override {
        log("key down", {}, 0);
        heard.back().key = key;
        return 1;
    }
    int32 platformOnKeyUp(VstKeyCode& key) override {
        log("key up", {}, 0);
        heard.back().key = key;
        return 1;
    }
    void platformOnExpose(const CRect&) override {}
    void platformOnFocusChanged(bool hasFocus) override { log(hasFocus ? "focus" : "no focus", {}, 0); }
    void log(const char* what, CPoint where, int32 buttons) { heard.push_back({what, where, buttons}); }

    std::vector<Heard> heard;
};

void pump() { wintest::pumpMessages(); }
HWND makeHost(int x) { return wintest::makeTopLevelWindow(L"VelunorFrameInputHost", DefWindowProcW, x); }

class Win32FrameInput : public ::testing::Test {
protected:
    void SetUp() override {
        host = makeHost(100);
        ASSERT_NE(host, nullptr);
        frame = Win32Frame::create(callback, CRect(0, 0, 586, 195), host);
        ASSERT_NE(frame, nullptr);
        window = frame->getWindow();
        pump();
        callback.heard.clear();
    }
    void TearDown() override {
        frame.reset();
        DestroyWindow(host);
        pump();
    }
    const Heard& last() const { return callback.heard.back(); }

    Recorder callback;
    HWND host = nullptr;
    std::unique_ptr<Win32Frame> frame;
    HWND window = nullptr;
};

TEST_F(Win32FrameInput, ButtonsClicksAndDoubleClicksCarryTheirButtonAndModifiers) {
    const struct {
        UINT message;
        WPARAM keys;
        const char* what;
        int32 buttons;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, "down", kLButton},
        {WM_LBUTTONUP, 0, "up", kLButton},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, "down", kRButton | kShift},
        {WM_RBUTTONUP, MK_SHIFT, "up", kRButton | kShift},
        {WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, "down", kMButton | kControl},
        {WM_MBUTTONUP, MK_CONTROL, "up", kMButton | kControl},
        // Released while the left button is still held: the released one only, as on X11.
        {WM_RBUTTONUP, MK_LBUTTON, "up", kRButton},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, "down", kLButton | kDoubleClick},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, "moved", kLButton | kShift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SendMessageW(window, c.message, c.keys, MAKELPARAM(202, 156));
        EXPECT_EQ(last().what, c.what);
        EXPECT_EQ(last().where, CPoint(202, 156));
        EXPECT_EQ(last().buttons, c.buttons);
    }
}

TEST_F(Win32FrameInput, APressCapturesTheMouseUntilTheLastButtonIsReleased) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), window);
    SendMessageW(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageW(window, WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), window);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), nullptr);
}

// Alt+Tab or a dialog takes the capture in the middle of a drag: no button-up will come, so the
// frame hears one now, where the pointer was last, and a knob stops following the pointer.
TEST_F(Win32FrameInput, ACaptureTakenDuringADragEndsTheDragAtTheLastPoint) {
    HWND other = makeHost(150);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 40));
    SetCapture(other);
    EXPECT_EQ(last().what, "up");
    EXPECT_EQ(last().where, CPoint(30, 40));
    EXPECT_EQ(last().buttons & kMouseButtonMask, kLButton);
    // Once only: the capture going elsewhere again, or back and away, ends nothing more.
    const std::size_t heard = callback.heard.size();
    ReleaseCapture();
    SetCapture(window);
    ReleaseCapture();
    EXPECT_EQ(callback.heard.size(), heard);
    // An ordinary release of our own capture is no lost drag either.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(12, 10));
    EXPECT_EQ(last().what, "up");
    EXPECT_EQ(last().where, CPoint(12, 10));
    EXPECT_EQ(callback.heard.size(), heard + 2);
    DestroyWindow(other);
}

TEST_F(Win32FrameInput, TheWheelComesInNotchesAtClientCoordinatesWithTheSignsOfX11) {
    POINT screen{40, 30};
    ClientToScreen(window, &screen);
    const struct {
        UINT message;
        short delta;
        const char* what;
        float distance;
    } cases[] = {
        {WM_MOUSEWHEEL, WHEEL_DELTA, "wheel y", 1.0f},          // away from the user: up
        {WM_MOUSEWHEEL, -2 * WHEEL_DELTA, "wheel y", -2.0f},    // two notches towards
        {WM_MOUSEWHEEL, WHEEL_DELTA / 2, "wheel y", 0.5f},      // a fine-grained wheel's half notch
        {WM_MOUSEHWHEEL, WHEEL_DELTA, "wheel x", 1.0f},         // to the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SendMessageW(window, c.message, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(c.delta)), MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(last().what, c.what);
        EXPECT_EQ(last().where, CPoint(40, 30));
        EXPECT_EQ(last().distance, c.distance);
        EXPECT_EQ(last().buttons, kShift);
    }
}

TEST_F(Win32FrameInput, KeysAndCharactersBecomeVstKeyCodes) {
    SendMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(last().what, "key down");
    EXPECT_EQ(last().key.virt, VKEY_RETURN);
    SendMessageW(window, WM_KEYUP, VK_ESCAPE, 1);
    EXPECT_EQ(last().what, "key up");
    EXPECT_EQ(last().key.virt, VKEY_ESCAPE);
    SendMessageW(window, WM_CHAR, L'7', 1);
    EXPECT_EQ(last().what, "key down");
    EXPECT_EQ(last().key.character, '7');
    EXPECT_EQ(last().key.virt, 0);
    // A letter's key names no VST key: only its character is told.
    const std::size_t before = callback.heard.size();
    SendMessageW(window, WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(callback.heard.size(), before);
    EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(Win32FrameInput, TheFocusGoesBackToTheWindowThatHadItUnlessItMovedOn) {
    HWND other = makeHost(150);
    SetFocus(host);
    callback.heard.clear();
    ASSERT_TRUE(frame->takeKeyboardFocus());
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(last().what, "focus");
    frame->releaseKeyboardFocus();
    EXPECT_EQ(GetFocus(), host);
    EXPECT_EQ(last().what, "no focus");

    // Moved on by the user: it stays where it went.
    ASSERT_TRUE(frame->takeKeyboardFocus());
    SetFocus(other);
    EXPECT_EQ(last().what, "no focus");
    frame->releaseKeyboardFocus();
    EXPECT_EQ(GetFocus(), other);
    DestroyWindow(other);
}

struct EditOwner : IPlatformTextEditOwner {
    void platformTextEditChanged(const std::string&) override {}
    void platformTextEditEnded(TextEditEnd, const std::string&) override {}
    void platformTextEditDrawBackground(CDrawContext&) override {}
};

// The track label types in the private font, read from its file: the edit's face is the one the
// file holds, by the name GDI knows it by, not the description's stand-in name.
TEST_F(Win32FrameInput, TheNativeEditTypesInTheControlsOwnFontFromItsFile) {
    installWin32Platform();
    QVXCoreTextFont own("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 38, kNormalFace);
    ASSERT_NE(own.getPainter(), nullptr);
    EditOwner owner;
    PlatformTextEditRequest request;
    request.box = CRect(10, 10, 300, 50);
    request.text = "Overheads";
    request.fontName = "doesn't matter";
    request.fontSize = 38;
    request.ownFont = &own;
    auto edit = frame->createTextEdit(owner, request);
    ASSERT_NE(edit, nullptr);
    const HWND editWindow = GetWindow(window, GW_CHILD);
    ASSERT_NE(editWindow, nullptr);
    LOGFONTW face{};
    ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(editWindow, WM_GETFONT, 0, 0)), sizeof face, &face), 0);
    EXPECT_EQ(std::wstring(face.lfFaceName), L"Liberation Sans");
    EXPECT_EQ(face.lfHeight, -38);
    edit.reset();
    EXPECT_FALSE(IsWindow(editWindow));
}

TEST(Win32FrameClass, GoesWithTheLastFrameAndABadParentGetsNoFrame) {
    Recorder callback;
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    EXPECT_EQ(Win32Frame::create(callback, CRect(0, 0, 10, 10), nullptr), nullptr);
    EXPECT_EQ(Win32Frame::create(callback, CRect(0, 0, 10, 10), reinterpret_cast<HWND>(0x1234)), nullptr);
    HWND host = makeHost(100);
    auto first = Win32Frame::create(callback, CRect(0, 0, 10, 10), host);
    auto second = Win32Frame::create(callback, CRect(0, 0, 10, 10), host);
    ASSERT_TRUE(first && second);
    first.reset();
    EXPECT_TRUE(GetClassInfoExW(moduleInstance(), L"QVXVelunorFrame", &info));
    second.reset();
    EXPECT_FALSE(GetClassInfoExW(moduleInstance(), L"QVXVelunorFrame", &info));
    // The host closed first, taking our window with it: the frame still goes quietly.
    auto orphan = Win32Frame::create(callback, CRect(0, 0, 10, 10), host);
    ASSERT_NE(orphan, nullptr);
    DestroyWindow(host);
    EXPECT_EQ(orphan->getNativeHandle(), nullptr);
    orphan.reset();
    EXPECT_FALSE(GetClassInfoExW(moduleInstance(), L"QVXVelunorFrame", &info));
}

// Refuses every window made on this thread while it lives: CreateWindowExW fails on a good parent.
class RefuseWindows {
public:
    RefuseWindows() : hook_(SetWindowsHookExW(WH_CBT, &refuse, nullptr, GetCurrentThreadId())) {}
    ~RefuseWindows() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    explicit operator bool() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
        return code == HCBT_CREATEWND ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

TEST(Win32FrameClass, AWindowThatCannotBeMadeLeavesTheClassToTheFramesThatLive) {
    Recorder callback;
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    HWND host = makeHost(100);
    auto first = Win32Frame::create(callback, CRect(0, 0, 10, 10), host);
    ASSERT_NE(first, nullptr);
    {
        RefuseWindows refuse;
        ASSERT_TRUE(refuse);
        EXPECT_EQ(Win32Frame::create(callback, CRect(0, 0, 10, 10), host), nullptr);
    }
    // Counted once: the class stays while a frame lives, goes with the last one, and comes back.
    auto second = Win32Frame::create(callback, CRect(0, 0, 10, 10), host);
    ASSERT_NE(second, nullptr);
    first.reset();
    EXPECT_TRUE(GetClassInfoExW(moduleInstance(), L"QVXVelunorFrame", &info));
    second.reset();
    EXPECT_FALSE(GetClassInfoExW(moduleInstance(), L"QVXVelunorFrame", &info));
    DestroyWindow(host);
}

}  // namespace
}  // namespace velunor::platform
