/*
 * Runs a one-line EDIT child window over a box of the frame's window and reports its result to an
 * owner. open ends any running edit first. create then builds the font and window, records the
 * object in active_, and subclasses first the edit and then the parent. The static editProc and
 * parentProc reach the object only through active_. Every ending goes through end, which saves the
 * text, calls close to restore both procedures and free the GDI objects, and only then notifies
 * the owner, who may delete the object. The destructor also calls close, and closing_ turns any
 * later close into a no-op.
 */
#include "platform/win32/Win32TextEdit.h"

#include <cmath>
#include <cstring>

#include "platform/win32/Utf16.h"

namespace velunor::platform {

// Null whenever no edit is open; close clears it only if it still points to the closing object.
Win32TextEdit* Win32TextEdit::active_ = nullptr;

namespace {

// Rounds to the nearest pixel, with halves going away from zero: 10.5 becomes 11 and 10.4 becomes
// 10.
LONG pixels(CCoord v) { return static_cast<LONG>(std::lround(v)); }

}  // namespace

std::unique_ptr<Win32TextEdit> Win32TextEdit::open(HWND parent, const PlatformTextEditRequest& request,
                                                   IPlatformTextEditOwner& owner, HFONT ownFont,
                                                   Background background) {
    if (!parent || !IsWindow(parent)) return nullptr;
    // The owner of the old edit is told before the new one exists, and it may delete the old edit
    // there.
    if (active_) active_->end(TextEditEnd::kFocusLost);
    const COLORREF color = RGB(request.textColor.red, request.textColor.green, request.textColor.blue);
    std::unique_ptr<Win32TextEdit> edit(new Win32TextEdit(parent, owner, color, std::move(background)));
    // On failure create has already run close, so the destructor's own close returns at once when
    // the unique_ptr deletes the object.
    if (!edit->create(request, ownFont)) return nullptr;
    return edit;
}

Win32TextEdit::Win32TextEdit(HWND parent, IPlatformTextEditOwner& owner, COLORREF textColor, Background background)
    : parent_(parent), owner_(owner), textColor_(textColor), background_(std::move(background)) {}

Win32TextEdit::~Win32TextEdit() { close(); }

bool Win32TextEdit::create(const PlatformTextEditRequest& request, HFONT ownFont) {
    const LONG x = pixels(request.box.left);
    const LONG y = pixels(request.box.top);
    // At least one pixel each way. For example, left 10.4 and right 10.6 give x 10, right 11 and
    // width 1, and a box with right < left is also clamped to 1.
    width_ = std::max(1L, pixels(request.box.right) - x);
    height_ = std::max(1L, pixels(request.box.bottom) - y);

    LOGFONTW face{};
    // A negative lfHeight asks for the character height rather than the cell height, so a fontSize
    // of 12 becomes -12.
    face.lfHeight = -static_cast<LONG>(request.fontSize);
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = ANSI_CHARSET;
    face.lfOutPrecision = OUT_STRING_PRECIS;
    face.lfClipPrecision = CLIP_STROKE_PRECIS;
    face.lfQuality = DEFAULT_QUALITY;
    face.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const std::wstring name = toUtf16Replacing(request.fontName);
    // Copies at most 31 characters; the zeroed LOGFONTW supplies the terminator, and longer names
    // are cut.
    name.copy(face.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&face);

    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (request.align == TextEditAlign::kCenter) style |= ES_CENTER;
    else if (request.align == TextEditAlign::kRight) style |= ES_RIGHT;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent_, GWLP_HINSTANCE));
    edit_ = CreateWindowExW(0, L"EDIT", toUtf16Replacing(request.text).c_str(), style, x, y, width_, height_,
                            parent_, nullptr, instance, nullptr);
    // close frees the font already made and, because of closing_, leaves the object inert for the
    // caller's deletion.
    if (!edit_) {
        close();
        return false;
    }
    // Set before the subclassing, so editProc finds this object from the first message it
    // receives.
    active_ = this;
    previousEditProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32TextEdit::editProc)));
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Selects everything (0 to -1), so typing replaces the old text.
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    // Zero margins make the text start at the box's edges.
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    SendMessageW(edit_, EM_SETLIMITTEXT, static_cast<WPARAM>(request.maxCharacters), 0);
    SetFocus(edit_);
    previousParentProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32TextEdit::parentProc)));
    // The request's font stays in font_ and is still freed on close, even though ownFont is what
    // the control shows.
    if (ownFont) SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(ownFont), FALSE);
    return true;
}

std::string Win32TextEdit::windowText() const {
    // Allocates length + 1 for the terminator, then trims to the count actually copied.
    const int length = GetWindowTextLengthW(edit_);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(edit_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return toUtf8(text);
}

std::string Win32TextEdit::getText() const { return edit_ ? windowText() : endText_; }

void Win32TextEdit::end(TextEditEnd how) {
    // The text must be read while the window still exists, because close destroys it.
    endText_ = windowText();
    close();
    // The owner is told last because it may delete this object, and nothing here runs afterwards.
    owner_.platformTextEditEnded(how, endText_);
}

void Win32TextEdit::close() {
    // closing_ is never reset, so every close after the first returns here.
    if (closing_) return;
    closing_ = true;
    if (edit_) {
        // Focus is tested before the window is destroyed, while it can still be compared with
        // edit_.
        const bool hadFocus = GetFocus() == edit_;
        // Put back only what is still ours: whoever replaced a procedure after us keeps theirs.
        if (GetWindowLongPtrW(edit_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Win32TextEdit::editProc))
            SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousEditProc_));
        // The keyboard goes back to the frame's window, unless the user has taken it elsewhere.
        if (hadFocus) SetFocus(parent_);
        DestroyWindow(edit_);
        edit_ = nullptr;
    }
    // A null previous procedure means the parent was never subclassed, for example when
    // CreateWindowExW failed.
    if (previousParentProc_ &&
        GetWindowLongPtrW(parent_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Win32TextEdit::parentProc))
        SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousParentProc_));
    previousParentProc_ = nullptr;
    if (font_) DeleteObject(font_);
    font_ = nullptr;
    releaseBrush();
    if (active_ == this) active_ = nullptr;
}

void Win32TextEdit::releaseBrush() {
    if (brush_) DeleteObject(brush_);
    if (brushBitmap_) DeleteObject(brushBitmap_);
    brush_ = nullptr;
    brushBitmap_ = nullptr;
}

// Called on every WM_CTLCOLOREDIT, so the brush follows the frame's current picture; the old brush
// is freed first.
void Win32TextEdit::rebuildBrush() {
    releaseBrush();
    if (!background_) return;
    const std::vector<std::uint32_t> argb = background_(width_, height_);
    // The callback must return exactly width x height pixels (2000 for 100 x 20); otherwise no
    // brush is made and the system colour is used.
    if (argb.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    brushBitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!brushBitmap_ || !bits) {
        releaseBrush();
        return;
    }
    // A 32-bit DIB holds each pixel as B, G, R, X in memory: 0x00RRGGBB as a little-endian word.
    std::memcpy(bits, argb.data(), argb.size() * sizeof argb[0]);
    brush_ = CreatePatternBrush(brushBitmap_);
    if (!brush_) releaseBrush();
}

// Messages for any window other than the active edit fall back to DefWindowProcW.
LRESULT CALLBACK Win32TextEdit::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32TextEdit* self = active_;
    if (!self || self->edit_ != window) return DefWindowProcW(window, message, wParam, lParam);
    if (!self->closing_) {
        switch (message) {
            // Asks for every key, so a host that treats its window as a dialog still delivers
            // Return, Tab and Escape here.
            case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
            case WM_KEYDOWN:
                if (wParam == VK_RETURN || wParam == VK_TAB) {
                    // Returns without touching self, because the owner may have deleted it inside
                    // end; the key never reaches the EDIT control.
                    self->end(wParam == VK_RETURN ? TextEditEnd::kReturn : TextEditEnd::kTab);
                    return 0;
                }
                if (wParam == VK_ESCAPE) {
                    self->end(TextEditEnd::kEscape);
                    return 0;
                }
                break;
            // Focus loss accepts the text, and the message is not passed on.
            case WM_KILLFOCUS: self->end(TextEditEnd::kFocusLost); return 0;
            default: break;
        }
    }
    // While closing, and for every message not handled above, the saved original procedure runs.
    return CallWindowProcW(self->previousEditProc_, window, message, wParam, lParam);
}

// Handles only the subclassed parent; other windows get DefWindowProcW.
LRESULT CALLBACK Win32TextEdit::parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32TextEdit* self = active_;
    if (!self || self->parent_ != window) return DefWindowProcW(window, message, wParam, lParam);
    // Ending the edit may delete it: what is passed on afterwards goes to the procedure it kept.
    const WNDPROC previous = self->previousParentProc_;
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    if (!self->closing_) {
        // For these two messages lParam is the sending child's window, so notifications from other
        // controls pass through unchanged.
        const bool fromEdit = self->edit_ && reinterpret_cast<HWND>(lParam) == self->edit_;
        switch (message) {
            case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
            case WM_CTLCOLOREDIT:
                if (!fromEdit) break;
                {
                    const auto dc = reinterpret_cast<HDC>(wParam);
                    self->rebuildBrush();
                    SetTextColor(dc, self->textColor_);
                    // Transparent mode lets the text draw over the returned pattern brush, which
                    // paints the edit's background.
                    SetBkMode(dc, TRANSPARENT);
                    return reinterpret_cast<LRESULT>(self->brush_ ? self->brush_ : GetSysColorBrush(COLOR_WINDOW));
                }
            case WM_COMMAND:
                if (!fromEdit) break;
                // The owner receives the whole current text after each change.
                if (HIWORD(wParam) == EN_CHANGE) self->owner_.platformTextEditChanged(self->windowText());
                else if (HIWORD(wParam) == EN_KILLFOCUS) self->end(TextEditEnd::kFocusLost);
                break;
            default: break;
        }
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace velunor::platform
