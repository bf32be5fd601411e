#include "tools/velunor-host/HostWindow.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/DrawBackend.h"
#include "platform/win32/Utf16.h"
#include "tools/velunor-host/GdiHandleTable.h"

namespace velunor::hostcli {

struct HostWindow::Native {
    HWND window = nullptr;
    bool closed = false;
};

namespace {

constexpr wchar_t kClassName[] = L"VelunorHostWindow";
// A window a user can move and close but not stretch: the editor decides its size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Where the window opens: on the screen, so that every pixel of it can be read back.
constexpr int kLeft = 40, kTop = 40;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // The command's loop ends and closes the editor before the window goes.
        if (auto* closed = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA))) *closed = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The outer size of a window of our style whose client area is width x height.
SIZE outerSize(int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

// Enumeration callbacks (stdcall on i386, so no lambdas): one more window in the count.
BOOL CALLBACK countWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

struct ProcessWindows {
    DWORD process = GetCurrentProcessId();
    long count = 0;
};

BOOL CALLBACK countTopLevelWindow(HWND window, LPARAM data) {
    auto& windows = *reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows.process) return TRUE;
    ++windows.count;
    EnumChildWindows(window, countWindow, reinterpret_cast<LPARAM>(&windows.count));
    return TRUE;
}

// Windows (top-level and every descendant) that belong to this process, on any thread.
long windowsOfProcess() {
    ProcessWindows windows;
    EnumWindows(countTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.count;
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::toUtf8(text);
}

std::string windowClass(HWND window) {
    wchar_t name[256] = {};
    return platform::toUtf8(std::wstring_view(name, static_cast<std::size_t>(GetClassNameW(window, name, 256))));
}

BOOL CALLBACK describeChild(HWND child, LPARAM texts) {
    // Only the direct children: a message box's text and buttons, not what controls hold inside.
    std::string text = windowText(child);
    if (GetParent(child) == GetAncestor(child, GA_ROOT) && !text.empty())
        reinterpret_cast<std::vector<std::string>*>(texts)->push_back(windowClass(child) + " \"" + text + "\"");
    return TRUE;
}

struct DescribedWindows {
    DWORD process = GetCurrentProcessId();
    std::vector<std::string> lines;
};

BOOL CALLBACK describeTopLevelWindow(HWND window, LPARAM data) {
    auto& windows = *reinterpret_cast<DescribedWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows.process || !IsWindowVisible(window)) return TRUE;
    std::string line = windowClass(window) + " \"" + windowText(window) + "\"";
    std::vector<std::string> children;
    EnumChildWindows(window, describeChild, reinterpret_cast<LPARAM>(&children));
    for (std::size_t i = 0; i < children.size(); ++i) line += (i == 0 ? ": " : ", ") + children[i];
    windows.lines.push_back(line);
    return TRUE;
}

void sendInputs(INPUT* inputs, UINT count) { SendInput(count, inputs, sizeof(INPUT)); }

INPUT keyInput(WORD virtualKey, WORD scanCode, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

HostWindow::HostWindow() : native_(std::make_unique<Native>()) {}

HostWindow::~HostWindow() {
    if (native_->window) DestroyWindow(native_->window);
}

bool HostWindow::open(int width, int height, const std::string& title, std::string& error) {
    if (!registerClass()) {
        error = "cannot register the host window's class";
        return false;
    }
    width_ = width;
    height_ = height;
    const SIZE outer = outerSize(width, height);
    native_->window = CreateWindowExW(0, kClassName, platform::toUtf16Replacing(title).c_str(), kStyle, kLeft, kTop,
                                      outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!native_->window) {
        error = "cannot create the host window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    SetWindowLongPtrW(native_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&native_->closed));
    ShowWindow(native_->window, SW_SHOWNORMAL);
    UpdateWindow(native_->window);
    SetForegroundWindow(native_->window);
    processEvents();
    return true;
}

void* HostWindow::nativeHandle() const { return native_->window; }

void HostWindow::resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    const SIZE outer = outerSize(width, height);
    SetWindowPos(native_->window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HostWindow::processEvents() {
    MSG message;
    // Every window of this thread: ours, the editor's and the edit fields it opens.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) native_->closed = true;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return !native_->closed;
}

void HostWindow::click(int x, int y) {
    // Input goes to the foreground window's thread; activating ours again would move the
    // keyboard focus to it, so only when it lost the foreground.
    if (GetForegroundWindow() != native_->window) SetForegroundWindow(native_->window);
    POINT p{x, y};
    ClientToScreen(native_->window, &p);
    // Absolute positions are in 1/65536 of the screen; Windows rounds them down to a pixel.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3]{};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = static_cast<LONG>((p.x * 65536LL + screenWidth - 1) / screenWidth);
    inputs[0].mi.dy = static_cast<LONG>((p.y * 65536LL + screenHeight - 1) / screenHeight);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    sendInputs(inputs, 3);
}

void HostWindow::enterText(const std::string& text) {
    // Each UTF-16 unit as a character of its own (VK_PACKET), whatever the keyboard layout.
    for (wchar_t unit : platform::toUtf16Replacing(text)) {
        INPUT pair[2] = {keyInput(0, unit, KEYEVENTF_UNICODE), keyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
        sendInputs(pair, 2);
    }
    const auto returnScan = static_cast<WORD>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
    INPUT enter[2] = {keyInput(VK_RETURN, returnScan, 0), keyInput(VK_RETURN, returnScan, KEYEVENTF_KEYUP)};
    sendInputs(enter, 2);
}

void HostWindow::sync() {
    processEvents();
    RedrawWindow(native_->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

int HostWindow::childWindows() {
    long count = 0;
    EnumChildWindows(native_->window, countWindow, reinterpret_cast<LPARAM>(&count));
    return static_cast<int>(count);
}

std::vector<std::pair<std::string, long>> HostWindow::handleCounts() {
    const HANDLE process = GetCurrentProcess();
    return {{"GDI objects", static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS))},
            {"USER objects", static_cast<long>(GetGuiResources(process, GR_USEROBJECTS))},
            {"windows", windowsOfProcess()},
            {"GDI handle table", gdiHandleTableEntries()}};
}

std::vector<std::string> HostWindow::describeProcessWindows() {
    DescribedWindows windows;
    EnumWindows(describeTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.lines;
}

bool HostWindow::saveScreenshot(const std::string& path, std::string& error) {
    if (!platform::toUtf16(path)) {
        error = "the file name '" + path + "' is not UTF-8";
        return false;
    }
    // The window's surface as the screen shows it, children included (no DCX_CLIPCHILDREN).
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDc = GetDCEx(native_->window, nullptr, DCX_CACHE);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memoryDc && picture) {
        HGDIOBJ previous = SelectObject(memoryDc, picture);
        copied = BitBlt(memoryDc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        SelectObject(memoryDc, previous);
    }
    if (memoryDc) DeleteDC(memoryDc);
    ReleaseDC(native_->window, windowDc);
    if (!copied) {
        if (picture) DeleteObject(picture);
        error = "cannot read the window's pixels";
        return false;
    }

    // A window's pixels are opaque; BitBlt leaves their fourth byte undefined.
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); i < n; ++i)
        pixels[i] |= 0xff000000u;
    const bool saved = writePng(ArgbPixels{pixels, width_, height_, width_ * 4}, path);
    DeleteObject(picture);
    if (!saved) error = "cannot write '" + path + "'";
    return saved;
}

}  // namespace velunor::hostcli
