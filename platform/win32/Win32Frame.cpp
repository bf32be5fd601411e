#include "platform/win32/Win32Frame.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/CDrawContext.h"
#include "platform/win32/ModuleInstance.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32TextEdit.h"

namespace velunor::platform {
namespace {

constexpr const wchar_t* kClassName = L"QVXVelunorFrame";
// Posted to ourselves when the keyboard came back from our text edit: handed on once the edit's
// closing has run its course.
constexpr UINT kHandFocusOn = WM_USER + 1;

// The class is registered with the first frame of the module and goes with its last, so that an
// unloaded DLL leaves no class behind that points into it. Frames live on the thread of the
// host's windows, one thread for all of them.
int gFrames = 0;

bool registerClass() {
    if (gFrames++ > 0) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No CS_HREDRAW/CS_VREDRAW: a new size repaints only what it uncovers.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = moduleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    --gFrames;
    return false;
}

void unregisterClass() {
    if (--gFrames == 0) UnregisterClassW(kClassName, moduleInstance());
}

int32 heldModifiers() {
    int32 state = 0;
    if (GetKeyState(VK_SHIFT) < 0) state |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) state |= kControl;
    if (GetKeyState(VK_MENU) < 0) state |= kAlt;
    return state;
}

// The buttons and modifiers a mouse message's wParam names (Alt is not among them).
int32 buttonState(WPARAM wParam) {
    int32 state = 0;
    if (wParam & MK_LBUTTON) state |= kLButton;
    if (wParam & MK_MBUTTON) state |= kMButton;
    if (wParam & MK_RBUTTON) state |= kRButton;
    if (wParam & MK_SHIFT) state |= kShift;
    if (wParam & MK_CONTROL) state |= kControl;
    if (GetKeyState(VK_MENU) < 0) state |= kAlt;
    return state;
}

CPoint clientPoint(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

std::unique_ptr<Win32Frame> Win32Frame::create(IPlatformFrameCallback& callback, const CRect& size, HWND parent) {
    if (!parent || !IsWindow(parent) || !registerClass()) return nullptr;
    std::unique_ptr<Win32Frame> frame(new Win32Frame(callback));
    frame->parent_ = parent;
    const int width = std::max(1, static_cast<int>(size.getWidth()));
    const int height = std::max(1, static_cast<int>(size.getHeight()));
    // Children clipped out: an open text edit is never painted over by the picture.
    frame->window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                     0, 0, width, height, parent, nullptr, moduleInstance(), nullptr);
    // The half-made frame's destructor gives its count of the class back.
    if (!frame->window_) return nullptr;
    SetWindowLongPtrW(frame->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame.get()));
    SetWindowLongPtrW(frame->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Frame::windowProc));
    return frame;
}

Win32Frame::~Win32Frame() {
    // The host may have destroyed its window, and ours with it, already.
    if (window_ && IsWindow(window_)) {
        releaseKeyboardFocus();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (editFont_) DeleteObject(editFont_);
    unregisterClass();
}

LRESULT CALLBACK Win32Frame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (frame) return frame->handle(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A callback may close the editor, and with it this frame (a host that closes it from inside
// audioMasterAutomate): after one, nothing here touches a member, and what goes on to
// DefWindowProcW names the window by the message's own handle.
LRESULT Win32Frame::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;  // the picture covers every pixel
    case WM_PAINT: paint(); return 0;
    case WM_LBUTTONDOWN: case WM_MBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_RBUTTONDBLCLK:
    case WM_LBUTTONUP: case WM_MBUTTONUP: case WM_RBUTTONUP:
        mouseButton(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (!trackingLeave_) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
            trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        lastPoint_ = clientPoint(lParam);
        callback_.platformOnMouseMoved(clientPoint(lParam), buttonState(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Taken by another window (Alt+Tab, a dialog) while buttons are down: no button-up will
        // reach us, so the drag ends here, where the pointer was last.
        if (reinterpret_cast<HWND>(lParam) != window_ && buttonsDown_) {
            const int32 buttons = buttonsDown_ | heldModifiers();
            buttonsDown_ = 0;
            callback_.platformOnMouseUp(lastPoint_, buttons);
        }
        return 0;
    case WM_MOUSELEAVE: {
        trackingLeave_ = false;
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(window_, &at);
        callback_.platformOnMouseExited(CPoint(at.x, at.y), heldModifiers());
        return 0;
    }
    case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL: {
        // Wheel positions come in screen coordinates; distances in notches, away from the user
        // and to the right positive, as X11's buttons 4 and 7.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window_, &at);
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        const CMouseWheelAxis axis = message == WM_MOUSEWHEEL ? kMouseWheelAxisY : kMouseWheelAxisX;
        const int32 modifiers = buttonState(GET_KEYSTATE_WPARAM(wParam)) & ~kMouseButtonMask;
        if (callback_.platformOnMouseWheel(CPoint(at.x, at.y), axis, distance, modifiers)) return 0;
        break;  // unused: the host's window scrolls
    }
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: {
        const bool extended = (lParam & (1 << 24)) != 0;
        if (auto key = keyOfKeyMessage(static_cast<unsigned>(wParam), extended, heldVstModifiers())) {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if ((down ? callback_.platformOnKeyDown(*key) : callback_.platformOnKeyUp(*key)) == 1) return 0;
        }
        break;  // Alt+F4 and the host's menu keys go on
    }
    case WM_CHAR: case WM_SYSCHAR:
        if (auto key = characters_.onChar(static_cast<wchar_t>(wParam), heldVstModifiers())) {
            if (callback_.platformOnKeyDown(*key) == 1) return 0;
        }
        if (message == WM_SYSCHAR) break;
        return 0;
    case WM_GETDLGCODE:
        // Hosts that run the editor in a dialog would take Tab, Return and the arrows otherwise.
        return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
        // The native edit gives the keyboard to its parent as it closes. No view of ours types
        // then: it goes on to whoever had it before the edit, or the host's shortcuts stay dead.
        if (!holdsFocus_ && wParam && reinterpret_cast<HWND>(wParam) == editWindow_)
            PostMessageW(window_, kHandFocusOn, 0, 0);
        callback_.platformOnFocusChanged(true);
        return 0;
    case kHandFocusOn:
        if (!holdsFocus_ && GetFocus() == window_)
            SetFocus(focusBefore_ && IsWindow(focusBefore_) ? focusBefore_ : parent_);
        return 0;
    case WM_KILLFOCUS:
        // The native text edit, our own child, taking the keys is no loss of the frame's.
        if (!(wParam && IsChild(window_, reinterpret_cast<HWND>(wParam)))) {
            holdsFocus_ = false;
            callback_.platformOnFocusChanged(false);
        }
        return 0;
    case WM_NCDESTROY:
        window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Frame::paint() {
    PAINTSTRUCT ps{};
    paintDc_ = BeginPaint(window_, &ps);
    if (paintDc_) {
        const RECT& r = ps.rcPaint;
        if (r.right > r.left && r.bottom > r.top) callback_.platformOnExpose(CRect(r.left, r.top, r.right, r.bottom));
    }
    EndPaint(window_, &ps);
    paintDc_ = nullptr;
}

void Win32Frame::mouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
    const int32 bit = (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_LBUTTONUP) ? kLButton
                      : (message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK || message == WM_MBUTTONUP)
                          ? kMButton
                          : kRButton;
    const bool up = message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
    const int32 state = buttonState(wParam);
    lastPoint_ = clientPoint(lParam);
    if (up) {
        // Before the capture goes: its going is then no lost drag.
        buttonsDown_ = state & kMouseButtonMask;
        // The buttons still held keep the capture; the last one lets it go.
        if (!(state & kMouseButtonMask) && GetCapture() == window_) ReleaseCapture();
        callback_.platformOnMouseUp(clientPoint(lParam), (state & ~kMouseButtonMask) | bit);
        return;
    }
    buttonsDown_ = (state | bit) & kMouseButtonMask;
    SetCapture(window_);
    const bool isDouble = message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    callback_.platformOnMouseDown(clientPoint(lParam), state | bit | (isDouble ? kDoubleClick : 0));
}

void Win32Frame::present(CDrawContext& backBuffer, const CRect& area) {
    presentAreas(backBuffer, std::span<const CRect>(&area, 1));
}

void Win32Frame::presentAreas(CDrawContext& backBuffer, std::span<const CRect> areas) {
    backBuffer_ = &backBuffer;
    if (!window_ || areas.empty()) return;
    const ArgbPixels pixels = backBuffer.getPixels();
    if (pixels.empty()) return;
    RECT client{};
    GetClientRect(window_, &client);
    const HDC dc = paintDc_ ? paintDc_ : GetDC(window_);
    if (!dc) return;
    for (const CRect& area : areas) {
        CRect part = area;
        part.bound(CRect(0, 0, std::min<LONG>(pixels.width, client.right), std::min<LONG>(pixels.height, client.bottom)));
        if (part.isEmpty()) continue;
        const int x = static_cast<int>(std::floor(part.left)), y = static_cast<int>(std::floor(part.top));
        const int w = static_cast<int>(std::ceil(part.right)) - x, h = static_cast<int>(std::ceil(part.bottom)) - y;
        // The rows of the area alone, as a top-down picture of their own: no source offsets to read
        // one way for top-down and the other for bottom-up pictures.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = pixels.strideBytes / 4;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), x, 0, 0, static_cast<UINT>(h),
                          pixels.row(y), &info, DIB_RGB_COLORS);
    }
    if (!paintDc_) {
        ReleaseDC(window_, dc);
        // What was just shown is up to date: a paint already queued for it would only repeat it.
        for (const CRect& area : areas) {
            RECT r{static_cast<LONG>(std::floor(area.left)), static_cast<LONG>(std::floor(area.top)),
                   static_cast<LONG>(std::ceil(area.right)), static_cast<LONG>(std::ceil(area.bottom))};
            ValidateRect(window_, &r);
        }
    }
}

bool Win32Frame::setSize(const CRect& size) {
    if (!window_) return false;
    backBuffer_ = nullptr;  // the frame makes a new one
    const int width = std::max(1, static_cast<int>(size.getWidth()));
    const int height = std::max(1, static_cast<int>(size.getHeight()));
    return SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool Win32Frame::takeKeyboardFocus() {
    if (!window_) return false;
    const HWND focus = GetFocus();
    if (!holdsFocus_ && focus != window_) focusBefore_ = focus;
    SetFocus(window_);
    holdsFocus_ = GetFocus() == window_;
    return holdsFocus_;
}

void Win32Frame::releaseKeyboardFocus() {
    if (!window_ || !holdsFocus_) return;
    holdsFocus_ = false;
    // Given back only while we still hold it: a click into the host has taken it already. The
    // window that had it may be gone; the host's window then takes it.
    if (GetFocus() != window_) return;
    SetFocus(focusBefore_ && IsWindow(focusBefore_) ? focusBefore_ : parent_);
}

std::vector<std::uint32_t> Win32Frame::pictureUnder(const CRect& box, int width, int height) const {
    if (!backBuffer_ || width <= 0 || height <= 0) return {};
    const ArgbPixels pixels = backBuffer_->getPixels();
    if (pixels.empty()) return {};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int left = static_cast<int>(std::floor(box.left)), top = static_cast<int>(std::floor(box.top));
    // A box reaching past the picture repeats its edge.
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.row(std::clamp(top + y, 0, pixels.height - 1));
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                row[std::clamp(left + x, 0, pixels.width - 1)];
    }
    return out;
}

std::unique_ptr<IPlatformTextEdit> Win32Frame::createTextEdit(IPlatformTextEditOwner& owner,
                                                              const PlatformTextEditRequest& request) {
    if (!window_) return nullptr;
    // The control's own font by the name GDI knows it by: a font file is loaded into GDI as well.
    HFONT font = nullptr;
    const std::string family = request.ownFont ? request.ownFont->getFamilyName() : std::string();
    if (!family.empty()) {
        LOGFONTW face{};
        face.lfHeight = -static_cast<LONG>(std::lround(request.fontSize));
        face.lfCharSet = DEFAULT_CHARSET;
        face.lfQuality = CLEARTYPE_QUALITY;
        const std::wstring name = toUtf16Replacing(family);
        name.copy(face.lfFaceName, LF_FACESIZE - 1);
        font = CreateFontIndirectW(&face);
    }
    // Where the keyboard goes back to when the edit ends, unless a typing view holds it already.
    const HWND focus = GetFocus();
    if (!holdsFocus_ && focus != window_ && !(focus && IsChild(window_, focus))) focusBefore_ = focus;
    const CRect box = request.box;
    auto edit = Win32TextEdit::open(window_, request, owner, font,
                                    [this, box](int width, int height) { return pictureUnder(box, width, height); });
    // The face of the edit before is no longer in use: opening this one ended that one.
    if (editFont_) DeleteObject(editFont_);
    editFont_ = font;
    editWindow_ = edit ? edit->getWindow() : nullptr;
    return edit;
}

}  // namespace velunor::platform
