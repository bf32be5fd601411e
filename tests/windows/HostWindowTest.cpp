// velunor-host's Windows window counts what an editor could leak (gui --cycles prints it): each
// measure this system answers must see a deliberate leak of GDI objects and windows, and its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tools/velunor-host/GdiHandleTable.h"
#include "tools/velunor-host/HostWindow.h"

namespace velunor::wintest {
namespace {

constexpr int kLeakedBrushes = 25;
constexpr int kLeakedWindows = 3;

std::map<std::string, long> counts(hostcli::HostWindow& window) {
    std::map<std::string, long> named;
    for (const auto& [name, count] : window.handleCounts()) named[name] = count;
    return named;
}

// A plain child window: the system's controls keep GDI objects of their own for a while.
HWND makeChild(hostcli::HostWindow& window) {
    static const bool registered = [] {
        WNDCLASSW plain{};
        plain.lpfnWndProc = DefWindowProcW;
        plain.hInstance = GetModuleHandleW(nullptr);
        plain.lpszClassName = L"VelunorTestChild";
        return RegisterClassW(&plain) != 0;
    }();
    if (!registered) return nullptr;
    return CreateWindowExW(0, L"VelunorTestChild", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                           static_cast<HWND>(window.nativeHandle()), nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(HostWindowCounts, SeeADeliberateLeakOfGdiObjectsAndWindowsAndItsEnd) {
    hostcli::HostWindow window;
    std::string error;
    ASSERT_TRUE(window.open(200, 100, "counts", error)) << error;
    // The windows once made, shown and gone: what the system caches for drawing them (device
    // contexts) stays for the process's life.
    auto makeChildren = [&] {
        std::vector<HWND> children;
        for (int i = 0; i < kLeakedWindows; ++i) children.push_back(makeChild(window));
        window.sync();
        return children;
    };
    for (HWND child : makeChildren()) DestroyWindow(child);
    window.sync();
    const auto before = counts(window);
    // Wine fills the handle table on both architectures (so does 64-bit Windows).
    ASSERT_GT(before.at("GDI handle table"), 0);

    std::vector<HBRUSH> brushes;
    for (int i = 0; i < kLeakedBrushes; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    const auto brushesLeaking = counts(window);
    EXPECT_EQ(brushesLeaking.at("GDI handle table") - before.at("GDI handle table"), kLeakedBrushes);
    // Wine answers GetGuiResources with 0; Windows counts the brushes.
    if (before.at("GDI objects") > 0) {
        EXPECT_EQ(brushesLeaking.at("GDI objects") - before.at("GDI objects"), kLeakedBrushes);
    }

    const std::vector<HWND> children = makeChildren();
    const auto windowsLeaking = counts(window);
    EXPECT_EQ(window.childWindows(), kLeakedWindows);
    EXPECT_EQ(windowsLeaking.at("windows") - before.at("windows"), kLeakedWindows);
    if (before.at("USER objects") > 0) {
        EXPECT_GE(windowsLeaking.at("USER objects") - before.at("USER objects"), kLeakedWindows);
    }

    for (HBRUSH brush : brushes) DeleteObject(brush);
    for (HWND child : children) DestroyWindow(child);
    window.sync();
    EXPECT_EQ(counts(window), before);
}

// The search stands in where the PEB gives no table (Wine's 32-bit processes on its X11 driver);
// here, with the null driver, the PEB has it, and the search must find the same.
TEST(HostWindowCounts, TheGdiHandleTableIsFoundWhereThePebPutsIt) {
    ASSERT_NE(hostcli::gdiHandleTableOfPeb(), nullptr);
    EXPECT_EQ(hostcli::gdiHandleTableBySearch(), hostcli::gdiHandleTableOfPeb());
}

}  // namespace
}  // namespace velunor::wintest
