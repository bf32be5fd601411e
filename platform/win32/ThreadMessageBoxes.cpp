#include "platform/win32/ThreadMessageBoxes.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/win32/Utf16.h"

namespace velunor::platform {
namespace {

std::atomic<int> gOpenBoxes{0};

struct Box {
    HWND centreOver;
    std::wstring text;
    std::wstring caption;
    HMODULE module;
};

// The window the box on this thread is to be centred over, for the hook below.
thread_local HWND tCentreOver = nullptr;
thread_local HHOOK tHook = nullptr;

// Centred over `window` as far as its monitor's work area allows.
void centreOver(HWND box, HWND window) {
    RECT target{};
    RECT own{};
    if (!window || !IsWindow(window) || !GetWindowRect(window, &target) || !GetWindowRect(box, &own)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& area = monitor.rcWork;
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG x = (target.left + target.right - width) / 2;
    LONG y = (target.top + target.bottom - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box is the first window this thread activates; once placed, the hook goes.
LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        centreOver(reinterpret_cast<HWND>(wParam), tCentreOver);
        UnhookWindowsHookEx(tHook);
        tHook = nullptr;
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI runBox(void* parameter) {
    std::unique_ptr<Box> box(static_cast<Box*>(parameter));
    const HMODULE module = box->module;
    tCentreOver = box->centreOver;
    tHook = SetWindowsHookExW(WH_CBT, placeBox, nullptr, GetCurrentThreadId());
    MessageBoxW(nullptr, box->text.c_str(), box->caption.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    if (tHook) UnhookWindowsHookEx(tHook);
    tHook = nullptr;
    box.reset();
    gOpenBoxes.fetch_sub(1, std::memory_order_acq_rel);
    // The module's last reference may be this thread's: it is released only by the call that
    // ends the thread, so that no code of the module runs once it is unloaded.
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

void ThreadMessageBoxes::show(void* parentWindow, const char* text, const char* caption) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&runBox), &module))
        return;
    auto box = std::make_unique<Box>(Box{static_cast<HWND>(parentWindow), toUtf16Replacing(text ? text : ""),
                                         toUtf16Replacing(caption ? caption : ""), module});
    gOpenBoxes.fetch_add(1, std::memory_order_acq_rel);
    if (HANDLE thread = CreateThread(nullptr, 0, runBox, box.get(), 0, nullptr)) {
        box.release();
        CloseHandle(thread);
        return;
    }
    // Without a thread there is no box: one on the host's thread would bring back what the
    // thread is there to avoid.
    gOpenBoxes.fetch_sub(1, std::memory_order_acq_rel);
    FreeLibrary(module);
}

int ThreadMessageBoxes::openCount() noexcept { return gOpenBoxes.load(std::memory_order_acquire); }

}  // namespace velunor::platform
