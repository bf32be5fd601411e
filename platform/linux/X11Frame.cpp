/*
 * Embeds the editor as an X11 child window inside a host window, on a display connection of its
 * own. build creates the window in the parent's visual. It picks direct XPutImage when the
 * visual's channel masks match the back buffer's 32-bit words, and a cairo xlib surface otherwise;
 * presentAreas copies regions through whichever was picked. The host must keep calling
 * processEvents, which drains pending events and turns them into callback calls. ErrorTrap guards
 * requests that may hit dead windows, and window_ becoming 0 after a DestroyNotify turns later
 * calls into no-ops.
 */
#include "platform/linux/X11Frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>

#include "gui/CDrawContext.h"
#include "gui/VirtualKeys.h"

namespace velunor::platform {
namespace {

// Xlib's default error handler ends the process; the host's process must survive a bad window id
// or a parent that died first. The handler is swapped in only around the calls that may fail.
int gTrappedErrors = 0;
// Counting the error and returning 0 lets Xlib carry on; ErrorTrap::failed reads the count.
int ignoreError(Display*, XErrorEvent*) {
    ++gTrappedErrors;
    return 0;
}

class ErrorTrap {
public:
    // Syncing first delivers errors from earlier requests to the previous handler, so the reset
    // count reflects only requests made inside this trap.
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        gTrappedErrors = 0;
        previous_ = XSetErrorHandler(&ignoreError);
    }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server's answers to everything sent so far.
    bool failed() {
        // XSync makes the server process every queued request, so its errors have reached
        // ignoreError before the count is read.
        XSync(display_, False);
        return gTrappedErrors != 0;
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

// StructureNotifyMask brings DestroyNotify for our own window. Key events are left out here;
// takeKeyboardFocus adds kKeyMask.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask;
// Keys are asked for only while the window holds the keyboard focus. Otherwise a key pressed with
// the pointer over the window travels up to the host's windows, as if ours were not there: a
// window that selects key events keeps them from its ancestors.
constexpr long kKeyMask = KeyPressMask | KeyReleaseMask;

// X wheel buttons: 4 up, 5 down, 6 left, 7 right.
constexpr unsigned int kWheelUp = 4, kWheelDown = 5, kWheelLeft = 6, kWheelRight = 7;
// A button between kWheelUp and kWheelRight is the wheel's.
static_assert(kWheelDown == kWheelUp + 1 && kWheelLeft == kWheelDown + 1 && kWheelRight == kWheelLeft + 1);

// Keypad navigation keys share the codes of the main block, and unmapped keysyms give 0. Function
// keys are offset from F1, so XK_F5 gives VKEY_F1 + 4.
unsigned char virtualKeyOf(KeySym sym) {
    switch (sym) {
        case XK_BackSpace: return VKEY_BACK;
        case XK_Tab: case XK_ISO_Left_Tab: return VKEY_TAB;
        case XK_Clear: return VKEY_CLEAR;
        case XK_Return: return VKEY_RETURN;
        case XK_Pause: return VKEY_PAUSE;
        case XK_Escape: return VKEY_ESCAPE;
        case XK_space: return VKEY_SPACE;
        case XK_End: case XK_KP_End: return VKEY_END;
        case XK_Home: case XK_KP_Home: return VKEY_HOME;
        case XK_Left: case XK_KP_Left: return VKEY_LEFT;
        case XK_Up: case XK_KP_Up: return VKEY_UP;
        case XK_Right: case XK_KP_Right: return VKEY_RIGHT;
        case XK_Down: case XK_KP_Down: return VKEY_DOWN;
        case XK_Page_Up: case XK_KP_Page_Up: return VKEY_PAGEUP;
        case XK_Page_Down: case XK_KP_Page_Down: return VKEY_PAGEDOWN;
        case XK_Select: return VKEY_SELECT;
        case XK_Print: return VKEY_PRINT;
        case XK_KP_Enter: return VKEY_ENTER;
        case XK_Insert: case XK_KP_Insert: return VKEY_INSERT;
        case XK_Delete: case XK_KP_Delete: return VKEY_DELETE;
        case XK_Help: return VKEY_HELP;
        case XK_Num_Lock: return VKEY_NUMLOCK;
        case XK_Scroll_Lock: return VKEY_SCROLL;
        case XK_Shift_L: case XK_Shift_R: return VKEY_SHIFT;
        case XK_Control_L: case XK_Control_R: return VKEY_CONTROL;
        case XK_Alt_L: case XK_Alt_R: return VKEY_ALT;
        default: break;
    }
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<unsigned char>(VKEY_F1 + (sym - XK_F1));
    return 0;
}

// Decodes the first UTF-8 sequence of `text`; 0 when there is none or it is malformed.
std::int32_t firstCodePoint(const char* text, int length) {
    if (length <= 0) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // The lead byte's top bits give the count of continuation bytes. For "é" (0xC3 0xA9), 0xC3 >>
    // 5 is 6, so extra is 1. A stray continuation byte such as 0x80 matches no pattern and gives
    // -1.
    int extra = s[0] < 0x80 ? 0 : (s[0] >> 5) == 6 ? 1 : (s[0] >> 4) == 14 ? 2 : (s[0] >> 3) == 30 ? 3 : -1;
    // A lead byte whose continuation bytes run past length is a truncated sequence.
    if (extra < 0 || extra >= length) return 0;
    // The lead byte keeps 6 - extra bits: 0xC3 & 0x1f is 0x03. The loop then makes (0x03 << 6) |
    // 0x29, which is 0xE9.
    std::int32_t cp = extra == 0 ? s[0] : s[0] & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3f);
    }
    return cp;
}

// Without an input method: the keysyms that carry their code point directly.
std::int32_t codePointOfKeySym(KeySym sym) {
    // Printable Latin-1 keysyms equal their code points; XK_a is 0x61.
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) return static_cast<std::int32_t>(sym);
    // Unicode keysyms are the code point with 0x01000000 added: 0x010020AC gives 0x20AC.
    if ((sym & 0xff000000) == 0x01000000) return static_cast<std::int32_t>(sym & 0x00ffffff);
    return 0;
}

}  // namespace

std::unique_ptr<X11Frame> X11Frame::create(IPlatformFrameCallback& callback, const CRect& size,
                                           unsigned long parent) {
    // A zero parent is refused before any display connection is opened.
    if (!parent) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    // The frame owns the display from here on. When build fails, destroying the frame closes the
    // display.
    std::unique_ptr<X11Frame> frame(new X11Frame(callback, display));
    if (!frame->build(size, parent)) return nullptr;
    return frame;
}

X11Frame::X11Frame(IPlatformFrameCallback& callback, Display* display) : callback_(callback), display_(display) {}

bool X11Frame::build(const CRect& size, unsigned long parent) {
    // X refuses zero-sized windows, so each side is at least 1.
    width_ = std::max(1, static_cast<int>(size.getWidth()));
    height_ = std::max(1, static_cast<int>(size.getHeight()));
    ErrorTrap trap(display_);
    XWindowAttributes parentAttributes{};
    // A bad or vanished parent id shows up either as a 0 return or as a trapped error.
    if (!XGetWindowAttributes(display_, parent, &parentAttributes) || trap.failed()) return false;

    XSetWindowAttributes attributes{};
    // No background: the server must not clear the window before we paint it.
    attributes.background_pixmap = None;
    // NorthWest bit gravity keeps the old contents at the top-left on a resize, so only the newly
    // uncovered area needs painting.
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    // The window takes the parent's visual, depth and colormap, so it matches whatever the host
    // chose.
    attributes.colormap = parentAttributes.colormap;
    parent_ = parent;
    window_ = XCreateWindow(display_, parent, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                            parentAttributes.depth, InputOutput, parentAttributes.visual,
                            CWBackPixmap | CWBitGravity | CWEventMask | CWColormap, &attributes);
    // failed() syncs, so an error from XCreateWindow is known here. window_ is cleared so the
    // destructor does not destroy a window that was never made.
    if (trap.failed()) {
        window_ = 0;
        return false;
    }
    Visual* visual = parentAttributes.visual;
    visual_ = visual;
    depth_ = parentAttributes.depth;
    // When the red, green and blue masks sit at bits 16, 8 and 0 of a 24- or 32-bit visual, the
    // back buffer's words go to the server as they are. Any other layout goes through cairo, which
    // converts.
    const bool sameLayout = (depth_ == 24 || depth_ == 32) && visual->red_mask == 0xff0000 &&
                            visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    if (sameLayout) gc_ = XCreateGC(display_, window_, 0, nullptr);
    else windowSurface_ = cairo_xlib_surface_create(display_, window_, visual, width_, height_);

    // An input method is optional. Without one, inputContext_ stays null and handleKey reads keys
    // with XLookupString alone.
    inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (inputMethod_) {
        inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                                  window_, XNFocusWindow, window_, nullptr);
    }
    // The requests are flushed because nothing on this connection reads events until processEvents
    // runs.
    XMapWindow(display_, window_);
    XFlush(display_);
    return true;
}

// Release runs in dependency order: the cairo surface and GC before the window, the input context
// before its input method, and the display last. The window is destroyed under a trap, and
// failed() syncs so that any error arrives while the ignoring handler is still installed.
X11Frame::~X11Frame() {
    if (windowSurface_) {
        cairo_surface_finish(windowSurface_);
        cairo_surface_destroy(windowSurface_);
    }
    if (gc_) XFreeGC(display_, gc_);
    if (inputContext_) XDestroyIC(inputContext_);
    if (inputMethod_) XCloseIM(inputMethod_);
    if (window_) {
        // The host may have destroyed its window, and ours with it, already.
        ErrorTrap trap(display_);
        XDestroyWindow(display_, window_);
        trap.failed();
    }
    XCloseDisplay(display_);
}

// The window id travels back as a pointer, mirroring createFrame.
void* X11Frame::getNativeHandle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_)); }

void X11Frame::processEvents() {
    if (!window_) return;
    // XPending reads what has arrived and never waits.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // The input method sees every event first; events it consumes never reach handleEvent.
        if (XFilterEvent(&event, None)) continue;
        handleEvent(event);
        // A DestroyNotify for our window ends the loop at once.
        if (!window_) break;
    }
}

void X11Frame::present(CDrawContext& backBuffer, const CRect& area) {
    // One rectangle is passed as a span of length one.
    presentAreas(backBuffer, std::span<const CRect>(&area, 1));
}

void X11Frame::presentAreas(CDrawContext& backBuffer, std::span<const CRect> areas) {
    if (!window_ || areas.empty()) return;
    const ArgbPixels pixels = backBuffer.getPixels();
    // An empty back buffer leaves the window as it is.
    if (pixels.empty()) return;
    // XImage and cairo take the pixels writable; neither writes them.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data));
    if (gc_) {
        const int w = pixels.width, h = pixels.height;
        // The XImage wraps the back buffer's memory with its stride, 32 bits per pixel, without a
        // copy.
        XImage* image = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                     reinterpret_cast<char*>(data), static_cast<unsigned>(w), static_cast<unsigned>(h),
                                     32, pixels.strideBytes);
        if (!image) return;
        // The pixels are native-endian 32-bit words; Xlib converts them for the server.
        image->byte_order = (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? LSBFirst : MSBFirst;
        for (const CRect& area : areas) {
            CRect part = area;
            // Areas are clipped to both the buffer and the window. With a 200×100 buffer and a
            // 250×100 window, (-5,10,300,50) becomes (0,10,200,50).
            part.bound(CRect(0, 0, std::min(w, width_), std::min(h, height_)));
            if (part.isEmpty()) continue;
            // Fractional edges widen outward: a left of 10.5 and a right of 20.2 send columns 10
            // through 20, a width of 11.
            const int x = static_cast<int>(std::floor(part.left)), y = static_cast<int>(std::floor(part.top));
            XPutImage(display_, window_, gc_, image, x, y, x, y, static_cast<unsigned>(std::ceil(part.right) - x),
                      static_cast<unsigned>(std::ceil(part.bottom) - y));
        }
        image->data = nullptr;  // the pixels stay the back buffer's
        XDestroyImage(image);
    } else if (windowSurface_) {
        // cairo's SOURCE operator replaces the window's pixels, alpha included, instead of
        // blending. All areas are filled as one path, clipped by the surface size that setSize
        // keeps current.
        cairo_surface_t* source = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixels.width,
                                                                      pixels.height, pixels.strideBytes);
        cairo_t* cr = cairo_create(windowSurface_);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source, 0, 0);
        for (const CRect& area : areas) cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(source);
        // cairo's drawing is pushed into Xlib's queue before the XFlush below sends it.
        cairo_surface_flush(windowSurface_);
    }
    XFlush(display_);
}

bool X11Frame::setSize(const CRect& size) {
    if (!window_) return false;
    width_ = std::max(1, static_cast<int>(size.getWidth()));
    height_ = std::max(1, static_cast<int>(size.getHeight()));
    XResizeWindow(display_, window_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    // An xlib window surface does not follow the window's size by itself, so cairo is told the new
    // size.
    if (windowSurface_) cairo_xlib_surface_set_size(windowSurface_, width_, height_);
    XFlush(display_);
    return true;
}

bool X11Frame::takeKeyboardFocus() {
    if (!window_) return false;
    ErrorTrap trap(display_);  // fails while the window is not viewable
    // Key events are selected only now, following the reason given at kKeyMask.
    XSelectInput(display_, window_, kEventMask | kKeyMask);
    Window focus = None;
    int revertTo = RevertToParent;
    XGetInputFocus(display_, &focus, &revertTo);
    // The previous holder is recorded only on the first take, and never when it is our own window,
    // so repeated calls keep the window to give focus back to.
    if (!holdsFocus_ && focus != window_) {
        focusBefore_ = focus;
        focusBeforeRevertTo_ = revertTo;
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    // holdsFocus_ is true only when no error came from the select, query or set.
    holdsFocus_ = !trap.failed();
    return holdsFocus_;
}

void X11Frame::releaseKeyboardFocus() {
    if (!window_) return;
    // Key events are deselected even without focus held, so keys again reach the host's windows.
    XSelectInput(display_, window_, kEventMask);
    if (!holdsFocus_) return;
    holdsFocus_ = false;
    Window focus = None;
    int revertTo = RevertToParent;
    XGetInputFocus(display_, &focus, &revertTo);
    // Given back only while we still hold it: a click into the host has taken it already.
    if (focus == window_) {
        // The window that had it may be gone; the host's window then takes it.
        if (!setFocus(focusBefore_, focusBeforeRevertTo_)) setFocus(parent_, RevertToParent);
    }
    XFlush(display_);
}

// Returns false when the server reports an error, for example because the window no longer exists.
bool X11Frame::setFocus(unsigned long window, int revertTo) {
    ErrorTrap trap(display_);
    XSetInputFocus(display_, window, revertTo, CurrentTime);
    return !trap.failed();
}

// Mod1 is read as Alt; the other modifier and button bits are ignored.
int32 X11Frame::buttonState(unsigned int xState) const {
    int32 state = 0;
    if (xState & Button1Mask) state |= kLButton;
    if (xState & Button2Mask) state |= kMButton;
    if (xState & Button3Mask) state |= kRButton;
    if (xState & ShiftMask) state |= kShift;
    if (xState & ControlMask) state |= kControl;
    if (xState & Mod1Mask) state |= kAlt;
    return state;
}

void X11Frame::handleEvent(XEvent& event) {
    switch (event.type) {
        case Expose: {
            CRect r(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                    event.xexpose.y + event.xexpose.height);
            // Expose rectangles accumulate until count says none follow, then one call gets their
            // union. For example, (0,0,10,10) with count 1 followed by (20,0,30,10) with count 0
            // gives one call for (0,0,30,10).
            exposed_.unite(r);
            if (event.xexpose.count == 0) {
                CRect area = exposed_;
                exposed_ = CRect();
                callback_.platformOnExpose(area);
            }
            break;
        }
        case ButtonPress: handleButton(event, true); break;
        case ButtonRelease: handleButton(event, false); break;
        case MotionNotify:
            callback_.platformOnMouseMoved(CPoint(event.xmotion.x, event.xmotion.y), buttonState(event.xmotion.state));
            break;
        // Entering is reported as a move, so the editor learns the pointer's position on entry.
        case EnterNotify:
            callback_.platformOnMouseMoved(CPoint(event.xcrossing.x, event.xcrossing.y),
                                           buttonState(event.xcrossing.state));
            break;
        case LeaveNotify:
            // Grabs moving the pointer in and out are not the pointer leaving.
            if (event.xcrossing.mode == NotifyNormal)
                callback_.platformOnMouseExited(CPoint(event.xcrossing.x, event.xcrossing.y),
                                                buttonState(event.xcrossing.state));
            break;
        case KeyPress: handleKey(event, true); break;
        case KeyRelease: handleKey(event, false); break;
        case FocusIn:
            if (inputContext_) XSetICFocus(inputContext_);
            callback_.platformOnFocusChanged(true);
            break;
        case FocusOut:
            if (inputContext_) XUnsetICFocus(inputContext_);
            // A keyboard grab (a window manager's switcher) or the pointer moving is no real loss.
            if (event.xfocus.mode != NotifyGrab && event.xfocus.detail != NotifyPointer)
                callback_.platformOnFocusChanged(false);
            break;
        case MappingNotify:
            // The keyboard layout changed: look keys up in the new one.
            if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
            break;
        // Only our own window's destruction counts. Zeroing window_ stops processEvents and makes
        // the other methods return early, and the destructor then skips XDestroyWindow.
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) window_ = 0;
            break;
        default: break;
    }
}

void X11Frame::handleButton(XEvent& xevent, bool press) {
    const XButtonEvent& event = xevent.xbutton;
    const CPoint where(event.x, event.y);
    int32 state = buttonState(event.state);
    // X reports each wheel step as a press followed by a release, so only the press is passed on.
    // Up and right count +1, down and left count -1, and the mouse-button bits are removed from
    // the state.
    if (event.button >= kWheelUp && event.button <= kWheelRight) {
        if (!press) return;
        const CMouseWheelAxis axis = event.button <= kWheelDown ? kMouseWheelAxisY : kMouseWheelAxisX;
        const float distance = (event.button == kWheelUp || event.button == kWheelRight) ? 1.0f : -1.0f;
        callback_.platformOnMouseWheel(where, axis, distance, state & ~kMouseButtonMask);
        return;
    }
    // Buttons past the third (8, 9 and so on) are dropped.
    const int32 bit = event.button == Button1 ? kLButton : event.button == Button2 ? kMButton
                    : event.button == Button3 ? kRButton : 0;
    if (!bit) return;
    if (!press) {
        // The state holds the buttons before this release.
        callback_.platformOnMouseUp(where, (state & ~kMouseButtonMask) | bit);
        return;
    }
    state |= bit;
    // A second press of the same button, within the time and distance limits, is a double click
    // unless the previous press already was one. Presses 1 to 4 therefore give plain, double,
    // plain, double.
    const bool isDouble = !lastPressWasDouble_ && event.button == lastPressButton_ &&
                          event.time - lastPressTime_ <= kDoubleClickTimeMs &&
                          std::abs(event.x - lastPressX_) <= kDoubleClickDistance &&
                          std::abs(event.y - lastPressY_) <= kDoubleClickDistance;
    if (isDouble) state |= kDoubleClick;
    lastPressWasDouble_ = isDouble;
    lastPressTime_ = event.time;
    lastPressX_ = event.x;
    lastPressY_ = event.y;
    lastPressButton_ = event.button;
    callback_.platformOnMouseDown(where, state);
}

void X11Frame::handleKey(XEvent& xevent, bool press) {
    XKeyEvent& event = xevent.xkey;
    char text[32] = {0};
    KeySym sym = NoSymbol;
    int length = 0;
    std::int32_t codePoint = 0;
    if (press && inputContext_) {
        Status status = 0;
        // One byte is kept free for the terminator. An overflow or no lookup yields no text.
        // Chars-only clears sym so that XLookupString below supplies the keysym, and both statuses
        // take the code point from the UTF-8 text.
        length = Xutf8LookupString(inputContext_, &event, text, sizeof text - 1, &sym, &status);
        if (status == XBufferOverflow || status == XLookupNone) length = 0;
        if (status == XLookupChars || status == XLookupBoth) codePoint = firstCodePoint(text, length);
        if (status == XLookupChars) sym = NoSymbol;
    }
    // Key releases, frames without an input context and chars-only lookups all get their keysym
    // here. The keysym's own code point is used only when the input method gave none.
    if (sym == NoSymbol) {
        length = XLookupString(&event, text, sizeof text - 1, &sym, nullptr);
        if (!codePoint) codePoint = codePointOfKeySym(sym);
    }
    VstKeyCode key{};
    key.virt = virtualKeyOf(sym);
    // Keys that type nothing (arrows, Return, Escape...) carry only their virtual code.
    key.character = (key.virt && key.virt != VKEY_SPACE) ? 0 : codePoint;
    if (event.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (event.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    if (event.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
    // A key with neither a virtual code nor a character, Caps_Lock for one, is not reported.
    if (!key.virt && !key.character) return;
    if (press) callback_.platformOnKeyDown(key);
    else callback_.platformOnKeyUp(key);
}

}  // namespace velunor::platform
