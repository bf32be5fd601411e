#pragma once
// Top-level windows for the tests of windows, which Wine's null graphics driver makes without a
// display, and the message loop a host would run between its calls.

#include <gtest/gtest.h>
#include <windows.h>

namespace velunor::wintest {

// Handles every message waiting for this thread's windows.
inline void pumpMessages() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// A visible top-level window of `className` (registered on first use with `procedure`), the
// host's window in these tests.
inline HWND makeTopLevelWindow(const wchar_t* className, WNDPROC procedure, int x = 0, int width = 700,
                               int height = 300) {
    WNDCLASSW existing{};
    if (!GetClassInfoW(GetModuleHandleW(nullptr), className, &existing)) {
        WNDCLASSW c{};
        c.lpfnWndProc = procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = className;
        EXPECT_NE(RegisterClassW(&c), 0);
    }
    HWND w = CreateWindowExW(0, className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 0, width, height, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    return w;
}

}  // namespace velunor::wintest
