// The plug-in's editor in a host's window, through the DLL as a Windows host loads it, with the
// windows Wine makes without a display: it opens as a child of the host's window at the size it
// reports, a click posted to it switches the meter, the trim field types into a native EDIT
// window, and closing leaves no window of ours behind, however often it happens.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/windows/PluginDll.h"
#include "tests/windows/TestWindows.h"

namespace velunor::wintest {
namespace {

constexpr VstInt32 kProcess = 0, kTrim = 1, kMeter = 3;

void pump() { pumpMessages(); }

// A lambda cannot be a stdcall function (i386).
BOOL CALLBACK countWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int childCount(HWND window) {
    int n = 0;
    EnumChildWindows(window, &countWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

class PluginEditor : public ::testing::Test {
protected:
    void SetUp() override {
        host = makeTopLevelWindow(L"VelunorTestHost", DefWindowProcW);
        ASSERT_NE(host, nullptr);
        plugin = Instance::create(dll);
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override {
        plugin.reset();
        DestroyWindow(host);
        pump();
    }
    // The host's loop and its idle calls, as a host's timer makes them.
    void idle(int times = 3) {
        for (int i = 0; i < times; ++i) {
            pump();
            plugin->dispatch(effEditIdle);
        }
        pump();
    }
    HWND frame() const { return GetWindow(host, GW_CHILD); }
    void click(int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        PostMessageW(frame(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(frame(), WM_LBUTTONUP, 0, at);
        idle();
    }
    std::string display(VstInt32 index) {
        char text[64] = {};
        plugin->dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }

    PluginDll dll;
    std::unique_ptr<Instance> plugin;
    HWND host = nullptr;
};

TEST_F(PluginEditor, OpensAsAChildOfTheHostsWindowAtItsSizeAndClosesFiftyTimesLeavingNoWindow) {
    EXPECT_NE(plugin->effect()->flags & effFlagsHasEditor, 0);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
        idle();
        ASSERT_EQ(childCount(host), 1);
        RECT client{};
        GetClientRect(frame(), &client);
        EXPECT_EQ(client.right, 586);
        EXPECT_EQ(client.bottom, 195);
        EXPECT_EQ(GetWindowLongPtrW(frame(), GWL_STYLE) & WS_CHILD, WS_CHILD);
        plugin->dispatch(effEditClose);
        pump();
        ASSERT_EQ(childCount(host), 0);
    }
}

TEST_F(PluginEditor, AClickOnTheMeterSelectorsLeftArrowSwitchesFromVuToPpm) {
    ASSERT_EQ(plugin->getParameter(kMeter), 0.0f);
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
    idle();
    click(202, 156);
    EXPECT_EQ(plugin->getParameter(kMeter), 1.0f);
    plugin->dispatch(effEditClose);
}

// Whichever way the edit ends, the keyboard goes back to the host, whose shortcuts then work.
TEST_F(PluginEditor, TheTrimFieldTypesIntoANativeEditAndReturnSetsTheTrimThenTheHostHasTheKeys) {
    const struct {
        WPARAM key;
        const char* trim;  // null: as before
    } cases[] = {{VK_RETURN, "-3.5dB"}, {VK_ESCAPE, nullptr}};
    plugin->setParameter(kProcess, 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string before = display(kTrim);
        SetFocus(host);
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
        idle();
        click(554, 153);
        const HWND edit = GetWindow(frame(), GW_CHILD);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(className(edit), "Edit");
        EXPECT_EQ(GetFocus(), edit);
        for (wchar_t ch : std::wstring(L"-3.5")) SendMessageW(edit, WM_CHAR, ch, 1);
        SendMessageW(edit, WM_KEYDOWN, c.key, 1);
        idle();
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(display(kTrim), c.trim ? std::string(c.trim) : before);
        EXPECT_EQ(GetFocus(), host);
        plugin->dispatch(effEditClose);
        pump();
        EXPECT_EQ(childCount(host), 0);
    }
}

// A host that closes the editor from inside audioMasterAutomate, as a host may when a parameter
// change makes it rebuild its window: the click or the key that led to it is still being handled.
AEffect* gCloseOnAutomate = nullptr;
int gClosedOnAutomate = 0;

extern "C" VstIntPtr closingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
    if (opcode == audioMasterAutomate && effect && effect == gCloseOnAutomate) {
        gCloseOnAutomate = nullptr;
        ++gClosedOnAutomate;
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    }
    return windowsTestHost(effect, opcode, index, value, ptr, opt);
}

TEST_F(PluginEditor, AHostThatClosesTheEditorFromAParameterChangeOutlivesTheClickOrKeyThatMadeIt) {
    plugin = Instance::create(dll, "VSTPluginMain", &closingHost);
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(kProcess, 1.0f);
    const struct {
        const char* how;
        bool typed;  // or clicked
        VstInt32 changed;
    } cases[] = {{"a click on the meter selector", false, kMeter}, {"Return in the trim field", true, kTrim}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string before = display(c.changed);
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
        idle();
        gClosedOnAutomate = 0;
        if (c.typed) {
            click(554, 153);
            const HWND edit = GetWindow(frame(), GW_CHILD);
            ASSERT_NE(edit, nullptr);
            gCloseOnAutomate = plugin->effect();
            for (wchar_t ch : std::wstring(L"-3.5")) SendMessageW(edit, WM_CHAR, ch, 1);
            SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
            idle();
        } else {
            gCloseOnAutomate = plugin->effect();
            click(202, 156);
        }
        gCloseOnAutomate = nullptr;
        EXPECT_EQ(gClosedOnAutomate, 1);
        EXPECT_NE(display(c.changed), before);
        EXPECT_EQ(childCount(host), 0);
        // The host's loop goes on, and the editor opens again.
        idle();
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
        idle();
        EXPECT_EQ(childCount(host), 1);
        plugin->dispatch(effEditClose);
        pump();
    }
}

}  // namespace
}  // namespace velunor::wintest
