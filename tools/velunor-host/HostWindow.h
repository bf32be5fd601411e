#pragma once
// The host's own top-level window, the parent a plug-in's editor opens in: it follows the
// editor's size requests, sends clicks to window coordinates and types into the focused window
// through the system's own input path, as a user would, and saves what it shows as a PNG.
// HostWindowX11.cpp builds it on X11, HostWindowWin32.cpp on Win32.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velunor::hostcli {

class HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // False with a message in `error` when there is no display or the window cannot be made.
    bool open(int width, int height, const std::string& title, std::string& error);

    // The native window (an X11 window id or an HWND), for effEditOpen.
    void* nativeHandle() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The size of the area the editor fills (the client area on Windows).
    void resize(int width, int height);
    // Handles what the system sent; false once the user closed the window.
    bool processEvents();
    // A left click at window coordinates.
    void click(int x, int y);
    // Types the text into the window that has the keyboard focus, then presses Return.
    void enterText(const std::string& text);
    // Waits until what was asked of the window system has been done, ours and (roughly) the editor's.
    void sync();
    // How many windows the editor (or anyone) made inside ours.
    int childWindows();
    // What the process holds that an editor left open would leak, by name: windows, and on
    // Windows GDI and USER objects; to compare before and after the editor opened and closed.
    std::vector<std::pair<std::string, long>> handleCounts();
    // The window's pixels, children included.
    bool saveScreenshot(const std::string& path, std::string& error);
#ifdef _WIN32
    // The visible top-level windows of this process on any thread, one line each: class, title,
    // and the texts of its child windows, which for a message box are its text and its buttons.
    // Boxes a plug-in shows on threads of its own are seen here and nowhere else.
    std::vector<std::string> describeProcessWindows();
#endif

private:
    struct Native;
    std::unique_ptr<Native> native_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace velunor::hostcli
