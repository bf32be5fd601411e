/*
 * Runs the host's window on X11 through Xlib. open connects to the display, creates a plain black
 * window, asks the window manager to report close requests as messages, and waits up to five
 * seconds for the window to be mapped so that nativeHandle can be given to an editor that builds
 * its window inside ours. Every other method uses the connection and window held in Native, so
 * they expect open to have succeeded. processEvents drains the queue and reports a close request.
 * click and enterText inject input through XTest when the server has it, and otherwise send
 * synthetic events straight to the target window. saveScreenshot copies the on-screen part of the
 * window into a PNG through cairo.
 */
#include "tools/velunor-host/HostWindow.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "tools/hosting/ProcessResources.h"

namespace velunor::hostcli {

// The Xlib state of one window: its connection, its id, the atom a window manager uses for close
// requests, and whether the server offers XTest.
struct HostWindow::Native {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteAtom = 0;
    bool hasXTest = false;
};

namespace {

// How long the window manager (if any) may take to show the window.
constexpr auto kMapTimeout = std::chrono::seconds(5);

// The deepest window under a point of `top`, and the point in its coordinates.
Window windowAt(Display* display, Window top, int& x, int& y) {
    Window current = top;
    for (;;) {
        int cx = 0, cy = 0;
        Window child = 0;
        // Translating from a window to itself leaves the coordinates unchanged and reports in
        // `child` the direct child under the point; a zero child means nothing lies deeper, so
        // `current` is the answer.
        if (!XTranslateCoordinates(display, current, current, x, y, &cx, &cy, &child) || child == 0) return current;
        int childX = 0, childY = 0;
        Window ignored = 0;
        // The second translation moves the point into the child's own coordinates: a child placed
        // at (20,10) sees the point (100,50) as (80,40).
        XTranslateCoordinates(display, current, child, x, y, &childX, &childY, &ignored);
        current = child;
        x = childX;
        y = childY;
    }
}

// Builds a Button1 press or release; on release the state carries Button1Mask, since X reports the
// button state as it was just before the event.
void sendButton(Display* display, Window target, int x, int y, bool press) {
    XEvent event{};
    XButtonEvent& b = event.xbutton;
    b.type = press ? ButtonPress : ButtonRelease;
    b.display = display;
    b.window = target;
    b.root = DefaultRootWindow(display);
    b.x = x;
    b.y = y;
    b.button = Button1;
    b.state = press ? 0 : Button1Mask;
    b.same_screen = True;
    b.time = CurrentTime;
    // Propagation is on, and the mask picks the clients that selected press or release events on
    // the target.
    XSendEvent(display, target, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
}

// Builds a key press or release; `state` carries the modifiers, so a shifted symbol arrives with
// ShiftMask without a separate Shift event.
void sendKey(Display* display, Window target, KeyCode code, unsigned int state, bool press) {
    XEvent event{};
    XKeyEvent& k = event.xkey;
    k.type = press ? KeyPress : KeyRelease;
    k.display = display;
    k.window = target;
    k.root = DefaultRootWindow(display);
    k.keycode = code;
    k.state = state;
    k.same_screen = True;
    k.time = CurrentTime;
    XSendEvent(display, target, True, press ? KeyPressMask : KeyReleaseMask, &event);
}

}  // namespace

HostWindow::HostWindow() : native_(std::make_unique<Native>()) {}

// On any failure this returns false with `error` set; a display that was opened stays open and the
// destructor closes it.
bool HostWindow::open(int width, int height, const std::string& title, std::string& error) {
    native_->display = XOpenDisplay(nullptr);
    if (!native_->display) {
        error = "cannot open the X display (is DISPLAY set? without a screen, run under xvfb-run)";
        return false;
    }
    width_ = width;
    height_ = height;
    const int screen = DefaultScreen(native_->display);
    native_->window = XCreateSimpleWindow(native_->display, RootWindow(native_->display, screen), 0, 0,
                                          static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                          BlackPixel(native_->display, screen), BlackPixel(native_->display, screen));
    if (!native_->window) {
        error = "cannot create the host window";
        return false;
    }
    XStoreName(native_->display, native_->window, title.c_str());
    // Registering WM_DELETE_WINDOW makes a window manager send a ClientMessage for a close instead
    // of cutting the connection; processEvents looks for it.
    native_->deleteAtom = XInternAtom(native_->display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {native_->deleteAtom};
    XSetWMProtocols(native_->display, native_->window, protocols, 1);
    // StructureNotifyMask is needed for the MapNotify that the loop below waits for.
    XSelectInput(native_->display, native_->window, StructureNotifyMask);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The answer decides which input path click and enterText take.
    native_->hasXTest = XTestQueryExtension(native_->display, &eventBase, &errorBase, &major, &minor);
    XMapRaised(native_->display, native_->window);
    // The editor's window is made inside ours: ours must be on screen first.
    const auto deadline = std::chrono::steady_clock::now() + kMapTimeout;
    for (;;) {
        XEvent event;
        // The check does not block, so the loop polls every 5 ms until MapNotify arrives or the
        // deadline passes.
        if (XCheckTypedWindowEvent(native_->display, native_->window, MapNotify, &event)) break;
        if (std::chrono::steady_clock::now() > deadline) {
            error = "the host window was not shown within 5 s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Without a display nothing was created; the window is destroyed before its connection is closed.
HostWindow::~HostWindow() {
    if (!native_->display) return;
    if (native_->window) XDestroyWindow(native_->display, native_->window);
    XCloseDisplay(native_->display);
}

void* HostWindow::nativeHandle() const {
    // The window id is widened to a pointer-sized integer and handed out as the opaque handle.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(native_->window));
}

void HostWindow::resize(int width, int height) {
    // Non-positive sizes and an unchanged size are ignored; the flush sends the request now rather
    // than on the next read of the queue.
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    XResizeWindow(native_->display, native_->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(native_->display);
}

// Reads every event already queued without blocking, discards them, and answers false if any of
// them was a close request.
bool HostWindow::processEvents() {
    bool open = true;
    while (XPending(native_->display) > 0) {
        XEvent event;
        XNextEvent(native_->display, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == native_->deleteAtom)
            open = false;
    }
    return open;
}

// x and y are in this window's coordinates. With XTest the real pointer is moved to the matching
// root point and pressed there, so the server delivers the click to whatever window lies on top,
// the embedded editor included.
void HostWindow::click(int x, int y) {
    if (native_->hasXTest) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(native_->display, native_->window, DefaultRootWindow(native_->display), x, y, &rootX,
                              &rootY, &child);
        XTestFakeMotionEvent(native_->display, DefaultScreen(native_->display), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(native_->display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(native_->display, Button1, False, CurrentTime);
    } else {
        // Without XTest the press and release go straight to the deepest window under the point,
        // in that window's coordinates.
        int tx = x, ty = y;
        const Window target = windowAt(native_->display, native_->window, tx, ty);
        sendButton(native_->display, target, tx, ty, true);
        sendButton(native_->display, target, tx, ty, false);
    }
    XFlush(native_->display);
}

// Types each printable ASCII byte of `text`, then Return. Other bytes, including those of
// non-ASCII UTF-8 characters, are skipped.
void HostWindow::enterText(const std::string& text) {
    Window focus = 0;
    int revert = 0;
    // The focus is read once; the fallback path sends nothing when it is None or PointerRoot.
    XGetInputFocus(native_->display, &focus, &revert);
    const KeyCode shift = XKeysymToKeycode(native_->display, XK_Shift_L);
    auto key = [&](KeySym sym) {
        const KeyCode code = XKeysymToKeycode(native_->display, sym);
        if (code == 0) return;  // not on this keyboard
        // The symbol sits on the shifted level of its key ('A', '?').
        const bool shifted = XkbKeycodeToKeysym(native_->display, code, 0, 0) != sym;
        if (native_->hasXTest) {
            // Shift is held around the key's press and release, then let go.
            if (shifted) XTestFakeKeyEvent(native_->display, shift, True, CurrentTime);
            XTestFakeKeyEvent(native_->display, code, True, CurrentTime);
            XTestFakeKeyEvent(native_->display, code, False, CurrentTime);
            if (shifted) XTestFakeKeyEvent(native_->display, shift, False, CurrentTime);
        } else if (focus != None && focus != PointerRoot) {
            const unsigned int state = shifted ? ShiftMask : 0;
            sendKey(native_->display, focus, code, state, true);
            sendKey(native_->display, focus, code, state, false);
        }
    };
    // Printable ASCII characters are their own keysyms.
    for (unsigned char c : text)
        if (c >= 0x20 && c < 0x7f) key(static_cast<KeySym>(c));
    // Return is sent even when `text` is empty.
    key(XK_Return);
    XFlush(native_->display);
}

// Labelled counts: direct child windows of ours, plus the process's descriptors and sockets from
// ProcessResources, the sockets shown as X connections.
std::vector<std::pair<std::string, long>> HostWindow::handleCounts() {
    const hosting::ProcessResources now = hosting::ProcessResources::now();
    return {{"child windows", childWindows()}, {"descriptors", now.descriptors}, {"X connections", now.sockets}};
}

void HostWindow::sync() { XSync(native_->display, False); }

// XSync first, so the server has handled every request this connection has queued before the tree
// is read; only direct children are counted, and a failed query gives 0.
int HostWindow::childWindows() {
    XSync(native_->display, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(native_->display, native_->window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return static_cast<int>(count);
}

// Needs a TrueColor visual, because colours are taken from each pixel's bits through the visual's
// masks.
bool HostWindow::saveScreenshot(const std::string& path, std::string& error) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(native_->display, native_->window, &attributes) || !attributes.visual ||
        attributes.visual->c_class != TrueColor) {
        error = "the display has no true-colour visual for a screenshot (under Xvfb give the screen a depth "
                "of 24, e.g. xvfb-run -s '-screen 0 1280x1024x24')";
        return false;
    }
    // The server hands out only what lies on the screen: read that part, the rest stays black.
    int rootX = 0, rootY = 0;
    Window child = 0;
    // The window's origin in root coordinates decides which part of it lies on the screen.
    XTranslateCoordinates(native_->display, native_->window, attributes.root, 0, 0, &rootX, &rootY, &child);
    // For a window of width 400 at rootX -100 on a 1280-wide screen, columns 100 to 399 are read.
    // At rootX 1000, right is min(400, 280) = 280.
    const int left = std::max(0, -rootX), top = std::max(0, -rootY);
    const int right = std::min(width_, WidthOfScreen(attributes.screen) - rootX);
    const int bottom = std::min(height_, HeightOfScreen(attributes.screen) - rootY);

    // The surface spans the whole window; the deleter frees it on every return path.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "no memory for the screenshot";
        return false;
    }
    // Flushing before writing the pixels directly, and marking the surface dirty afterwards, keeps
    // cairo in step with the direct writes.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // When nothing is on the screen, no pixels are read and the PNG is all black.
    if (right > left && bottom > top) {
        XImage* image = XGetImage(native_->display, native_->window, left, top, static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
        if (!image) {
            error = "cannot read the window's pixels";
            return false;
        }
        // The visual's masks say where each colour lies in a pixel; scale each to eight bits.
        auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
            // A mask of 0xf800 gives shift 11 and max 31, so a full value of 31 becomes 31 * 255 /
            // 31 = 255; an 8-bit mask such as 0xff0000 keeps its value.
            if (!mask) return 0;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const unsigned long max = mask >> shift;
            return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
        };
        for (int y = top; y < bottom; ++y) {
            // In CAIRO_FORMAT_RGB24 each pixel is a 32-bit word with red in bits 16 to 23, green
            // in 8 to 15, blue in 0 to 7, and the top byte unused.
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = left; x < right; ++x) {
                // The image starts at (left, top) of the window, so its coordinates are shifted
                // back by that much.
                const unsigned long p = XGetPixel(image, x - left, y - top);
                row[x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                         channel(p, image->blue_mask);
            }
        }
        XDestroyImage(image);
    }
    cairo_surface_mark_dirty(surface.get());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace velunor::hostcli
