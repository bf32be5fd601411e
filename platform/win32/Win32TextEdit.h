#pragma once
// The text edit on Windows: an EDIT child window of the frame's window, opened with all its text
// selected and the keyboard focus. Its window procedure is replaced so that Return and Tab accept,
// Escape cancels and losing the focus accepts; the parent's is replaced while the edit runs so
// that the edit's colours and typing reach us (WM_CTLCOLOREDIT, EN_CHANGE). Closing puts both
// procedures back, destroys the window and frees its font and brush, whether the edit ended or its
// owner let it go first.
//
// One edit runs at a time in the process: the window procedures can reach it only through the
// process-wide active edit. Everything here runs on the thread that owns the parent window.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/IPlatformTextEdit.h"

namespace velunor::platform {

class Win32TextEdit final : public IPlatformTextEdit {
public:
    // What the edit shows under its text, `width` x `height` pixels of premultiplied ARGB
    // (0xAARRGGBB), rows from the top; asked again whenever the edit repaints, so that it follows
    // the frame's picture. Empty: the system's window colour.
    using Background = std::function<std::vector<std::uint32_t>(int width, int height)>;

    // Opens over `request.box` (client pixels of `parent`). `ownFont`, when given, is the control's
    // own font (kept by its owner) and replaces the face made from the request's name and size.
    // A running edit ends first, as if it lost the focus. Null when the window cannot be made.
    static std::unique_ptr<Win32TextEdit> open(HWND parent, const PlatformTextEditRequest& request,
                                               IPlatformTextEditOwner& owner, HFONT ownFont = nullptr,
                                               Background background = {});
    ~Win32TextEdit() override;
    Win32TextEdit(const Win32TextEdit&) = delete;
    Win32TextEdit& operator=(const Win32TextEdit&) = delete;

    // The window's text while it is open, the text it ended with afterwards.
    std::string getText() const override;

    bool isOpen() const { return edit_ != nullptr; }
    HWND getWindow() const { return edit_; }
    // The face made for the edit and the brush of its background, freed on closing.
    HFONT getFont() const { return font_; }
    HBRUSH getBrush() const { return brush_; }

    static Win32TextEdit* active() { return active_; }

private:
    Win32TextEdit(HWND parent, IPlatformTextEditOwner& owner, COLORREF textColor, Background background);
    bool create(const PlatformTextEditRequest& request, HFONT ownFont);
    // Closes, then tells the owner, who may delete this edit: nothing touches it afterwards.
    void end(TextEditEnd how);
    void close();
    std::string windowText() const;
    void rebuildBrush();
    void releaseBrush();

    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND parent_;
    IPlatformTextEditOwner& owner_;
    COLORREF textColor_;
    Background background_;
    HWND edit_ = nullptr;
    WNDPROC previousEditProc_ = nullptr;
    WNDPROC previousParentProc_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    HBITMAP brushBitmap_ = nullptr;
    std::string endText_;
    // Set while closing: the procedures pass everything on.
    bool closing_ = false;

    static Win32TextEdit* active_;
};

}  // namespace velunor::platform
