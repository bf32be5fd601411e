#pragma once
// The editor's native window on Windows: a child of the host's window. Windows hands its messages
// over through the host's own message loop, so nothing here pumps messages; the window answers
// WM_PAINT from the frame's back buffer and never erases, so a redraw never flickers. The window
// takes the keyboard focus only while the frame has a view that types (an edit) and then gives it
// back, so that the host keeps its shortcuts.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/IPlatformFrame.h"
#include "platform/win32/Win32Keys.h"

namespace velunor::platform {

class Win32Frame : public IPlatformFrame {
public:
    // Null when `parent` is not a window or the window cannot be made.
    static std::unique_ptr<Win32Frame> create(IPlatformFrameCallback& callback, const CRect& size, HWND parent);
    ~Win32Frame() override;
    Win32Frame(const Win32Frame&) = delete;
    Win32Frame& operator=(const Win32Frame&) = delete;

    // Messages come through the host's loop: nothing to do.
    void processEvents() override {}
    void present(CDrawContext& backBuffer, const CRect& area) override;
    void presentAreas(CDrawContext& backBuffer, std::span<const CRect> areas) override;
    bool setSize(const CRect& size) override;
    bool takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    // The HWND.
    void* getNativeHandle() const override { return window_; }
    std::unique_ptr<IPlatformTextEdit> createTextEdit(IPlatformTextEditOwner& owner,
                                                      const PlatformTextEditRequest& request) override;

    HWND getWindow() const { return window_; }

private:
    explicit Win32Frame(IPlatformFrameCallback& callback) : callback_(callback) {}
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void mouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    // Premultiplied ARGB of `box` (window pixels) from the picture last shown, `width` x `height`.
    std::vector<std::uint32_t> pictureUnder(const CRect& box, int width, int height) const;

    IPlatformFrameCallback& callback_;
    HWND window_ = nullptr;
    HWND parent_ = nullptr;
    // The back buffer shown last: the frame's own, alive as long as the frame shows it. Forgotten
    // when the size changes, as the frame then makes another.
    CDrawContext* backBuffer_ = nullptr;
    // Set while WM_PAINT runs: presenting then draws on the paint's device context.
    HDC paintDc_ = nullptr;
    HWND focusBefore_ = nullptr;
    bool holdsFocus_ = false;
    bool trackingLeave_ = false;
    // The buttons we saw go down and not yet up, and where the pointer was last: what a capture
    // taken from us in a drag ends.
    int32 buttonsDown_ = 0;
    CPoint lastPoint_;
    CharacterKeys characters_;
    // The face of the running text edit when the control hands its own font over.
    HFONT editFont_ = nullptr;
    // The last text edit's window: the focus coming back from it is handed on.
    HWND editWindow_ = nullptr;
};

}  // namespace velunor::platform
