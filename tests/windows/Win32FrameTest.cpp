// The editor's Windows window with the Windows platform layer, in this process, with the windows
// Wine's null graphics driver makes without a display: the window shows the frame's back buffer
// on WM_PAINT and after a posted click, and the last editor to close leaves no GDI+ session open
// (the standard fonts' cached platform fonts hold one each), so that no shutdown of GDI+ can come
// from the library's static destructors, inside DllMain.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "effect/Templete.h"
#include "gui/CFrame.h"
#include "gui/gdiplus/GdiplusBackend.h"
#include "meters/CalibrationStores.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32PlatformFactory.h"
#include "tests/windows/TestWindows.h"

namespace velunor {
namespace {

extern "C" VstIntPtr frameTestHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

void pump() { wintest::pumpMessages(); }

// The window's client pixels as 0x00RRGGBB, read back through its device context.
std::vector<std::uint32_t> windowPixels(HWND window, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HDC dc = GetDC(window);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> out(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& v : out) v &= 0xffffff;
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return out;
}

std::vector<std::uint32_t> backBufferPixels(const CFrame& frame) {
    const ArgbPixels pixels = frame.getBackBuffer();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) out.push_back(pixels.row(y)[x] & 0xffffff);
    return out;
}

// Pixels that differ; the picture is opaque, so the back buffer's colours are the window's.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class Win32EditorWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::installWin32Platform();
        installProcessSettingsStore();
        loadCalibrationStores();
        setEditorFactory(&TemepleteEditor::make);
    }
    void SetUp() override {
        host = wintest::makeTopLevelWindow(L"VelunorFrameTestHost", DefWindowProcW);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        DestroyWindow(host);
        pump();
    }
    std::unique_ptr<Templete> makeEffect() { return std::make_unique<Templete>(&frameTestHost); }
    static TemepleteEditor& editorOf(Templete& effect) { return *static_cast<TemepleteEditor*>(effect.getEditor()); }
    static void idle(TemepleteEditor& editor) {
        for (int i = 0; i < 3; ++i) {
            pump();
            editor.idle();
        }
        pump();
    }
    static HWND windowOf(TemepleteEditor& editor) {
        return static_cast<HWND>(editor.getFrame()->getPlatformFrame()->getNativeHandle());
    }

    HWND host = nullptr;
};

TEST_F(Win32EditorWindow, PaintAndAPostedClickShowTheBackBufferWhole) {
    auto effect = makeEffect();
    TemepleteEditor& editor = editorOf(*effect);
    ASSERT_TRUE(editor.open(host));
    idle(editor);
    const HWND window = windowOf(editor);
    ASSERT_EQ(GetParent(window), host);

    // Something else drawn over the window first: only WM_PAINT can bring the picture back.
    HDC dc = GetDC(window);
    RECT all{0, 0, 586, 195};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(window, dc);
    const std::vector<std::uint32_t> vu = backBufferPixels(*editor.getFrame());
    ASSERT_EQ(vu.size(), 586u * 195u);
    EXPECT_GT(differing(windowPixels(window, 586, 195), vu), 0);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(differing(windowPixels(window, 586, 195), vu), 0);

    // The meter selector's left arrow: the PPM, and the window shows its picture.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(202, 156));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(202, 156));
    idle(editor);
    EXPECT_EQ(editor.currentMeter(), MeterType::PPM);
    const std::vector<std::uint32_t> ppm = backBufferPixels(*editor.getFrame());
    EXPECT_GT(differing(ppm, vu), 10000);
    EXPECT_EQ(differing(windowPixels(window, 586, 195), ppm), 0);
    editor.close();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32EditorWindow, TheLastEditorToCloseEndsEveryGdiplusSessionAndTheNextOpensAgain) {
    std::vector<std::uint32_t> firstRound;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(gdiplus::Session::openCount(), 0);
        auto first = makeEffect();
        auto second = makeEffect();
        // Each editor holds its background picture while it lives, window or not.
        const int withoutWindows = gdiplus::Session::openCount();
        ASSERT_TRUE(editorOf(*first).open(host));
        ASSERT_TRUE(editorOf(*second).open(host));
        idle(editorOf(*first));
        idle(editorOf(*second));
        EXPECT_GT(gdiplus::Session::openCount(), withoutWindows);  // fonts and back buffers
        const std::vector<std::uint32_t> drawn = backBufferPixels(*editorOf(*second).getFrame());
        // The fonts made again draw the same texts.
        if (round == 0) firstRound = drawn;
        else EXPECT_EQ(differing(drawn, firstRound), 0);
        editorOf(*first).close();
        // The other window still draws with the shared fonts.
        idle(editorOf(*second));
        editorOf(*second).getFrame()->invalid();
        idle(editorOf(*second));
        EXPECT_EQ(differing(backBufferPixels(*editorOf(*second).getFrame()), drawn), 0);
        editorOf(*second).close();
        EXPECT_EQ(gdiplus::Session::openCount(), withoutWindows);
        first.reset();
        second.reset();
    }
    EXPECT_EQ(gdiplus::Session::openCount(), 0);
}

}  // namespace
}  // namespace velunor
