// The native text edit in a window of its own, typed into with the messages a keyboard sends, and
// the keys as VST key codes. Runs under Wine without a display (its null graphics driver).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "gui/VirtualKeys.h"
#include "platform/win32/Win32Keys.h"
#include "platform/win32/Win32TextEdit.h"
#include "tests/windows/TestWindows.h"

using velunor::platform::Win32TextEdit;

namespace {

struct Ending {
    TextEditEnd how;
    std::string text;
};

struct RecordingOwner : IPlatformTextEditOwner {
    void platformTextEditChanged(const std::string& text) override { changes.push_back(text); }
    void platformTextEditEnded(TextEditEnd how, const std::string& text) override {
        endings.push_back({how, text});
        if (dropOnEnd) edit.reset();  // as the control does: it lets the edit go when told
    }
    void platformTextEditDrawBackground(CDrawContext&) override {}

    std::vector<std::string> changes;
    std::vector<Ending> endings;
    std::unique_ptr<Win32TextEdit> edit;
    bool dropOnEnd = true;
};

// The frame's window: counts the edit's notifications that reach it through the edit's procedure.
int changesSeenByParent = 0;
LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++changesSeenByParent;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeWindow() { return velunor::wintest::makeTopLevelWindow(L"VelunorTextEditTestFrame", frameProc, 0, 640, 240); }
void pump() { velunor::wintest::pumpMessages(); }

class NativeTextEdit : public ::testing::Test {
protected:
    void SetUp() override {
        frame = makeWindow();
        elsewhere = makeWindow();
        SetFocus(frame);
        frameProcBefore = GetWindowLongPtrW(frame, GWLP_WNDPROC);
        request.box = CRect(530, 146, 578, 158);
        request.text = "+0.0 dB";
        request.fontName = "Arial";
        request.fontSize = 9;
        request.textColor = MakeCColor(170, 160, 150);
        request.align = TextEditAlign::kRight;
        changesSeenByParent = 0;
    }
    void TearDown() override {
        owner.edit.reset();
        DestroyWindow(elsewhere);
        DestroyWindow(frame);
        pump();
    }
    Win32TextEdit& open(Win32TextEdit::Background background = {}) {
        owner.edit = Win32TextEdit::open(frame, request, owner, nullptr, std::move(background));
        EXPECT_NE(owner.edit, nullptr);
        return *owner.edit;
    }
    // Types as a keyboard would: WM_KEYDOWN for keys that name no character, WM_CHAR for the rest.
    void type(HWND edit, const std::wstring& text) {
        for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
    }
    void key(HWND edit, WPARAM vk) { SendMessageW(edit, WM_KEYDOWN, vk, 1); }
    // Everything the edit made is gone and both procedures are back.
    void expectClosed(HWND edit, HFONT font) {
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(GetWindowLongPtrW(frame, GWLP_WNDPROC), frameProcBefore);
        EXPECT_EQ(GetObjectType(font), 0u);  // deleted
        EXPECT_EQ(Win32TextEdit::active(), nullptr);
    }

    HWND frame = nullptr;
    HWND elsewhere = nullptr;
    LONG_PTR frameProcBefore = 0;
    PlatformTextEditRequest request;
    RecordingOwner owner;
};

}  // namespace

TEST_F(NativeTextEdit, OpensAsAChildOverTheBoxWithAllTextSelectedAndTheKeyboard) {
    Win32TextEdit& edit = open();
    HWND w = edit.getWindow();
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(Win32TextEdit::active(), &edit);
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    EXPECT_EQ(lstrcmpiW(cls, L"Edit"), 0);
    EXPECT_EQ(GetParent(w), frame);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_RIGHT),
              static_cast<LONG>(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_RIGHT));
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, frame, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 530);
    EXPECT_EQ(r.top, 146);
    EXPECT_EQ(r.right, 578);
    EXPECT_EQ(r.bottom, 158);
    EXPECT_EQ(edit.getText(), "+0.0 dB");
    DWORD start = 99, end = 99;
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 7u);
    EXPECT_EQ(SendMessageW(w, EM_GETMARGINS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(w, EM_GETLIMITTEXT, 0, 0), 255);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(frame, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    // The face asked for: Arial, 9 pixels high.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    EXPECT_EQ(font, edit.getFont());
    LOGFONTW face{};
    ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
    EXPECT_EQ(face.lfHeight, -9);
    EXPECT_EQ(face.lfWeight, FW_NORMAL);
    EXPECT_EQ(std::wstring(face.lfFaceName), L"Arial");
    EXPECT_NE(GetWindowLongPtrW(frame, GWLP_WNDPROC), frameProcBefore);

    // With the control's own font the edit types in it, and leaves it to its owner on closing.
    LOGFONTW own{};
    own.lfHeight = -38;
    HFONT ownFont = CreateFontIndirectW(&own);
    owner.edit = Win32TextEdit::open(frame, request, owner, ownFont);
    ASSERT_NE(owner.edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(owner.edit->getWindow(), WM_GETFONT, 0, 0)), ownFont);
    HFONT made = owner.edit->getFont();
    owner.edit.reset();
    EXPECT_EQ(GetObjectType(made), 0u);
    EXPECT_EQ(GetObjectType(ownFont), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(ownFont);
}

TEST_F(NativeTextEdit, ReturnTabEscapeAndFocusLossEndWithTheTypedText) {
    const struct {
        const char* name;
        TextEditEnd how;
    } cases[] = {
        {"Return", TextEditEnd::kReturn},
        {"Tab", TextEditEnd::kTab},
        {"Escape", TextEditEnd::kEscape},
        {"focus lost", TextEditEnd::kFocusLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(frame);
        owner.changes.clear();
        owner.endings.clear();
        changesSeenByParent = 0;
        HWND w = open().getWindow();
        HFONT font = owner.edit->getFont();
        // The first character replaces the selected text.
        type(w, L"-3.5");
        EXPECT_EQ(owner.edit->getText(), "-3.5");
        ASSERT_FALSE(owner.changes.empty());
        EXPECT_EQ(owner.changes.back(), "-3.5");
        // The frame's own procedure still hears from the edit.
        EXPECT_EQ(changesSeenByParent, static_cast<int>(owner.changes.size()));
        switch (c.how) {
            case TextEditEnd::kReturn: key(w, VK_RETURN); break;
            case TextEditEnd::kTab: key(w, VK_TAB); break;
            case TextEditEnd::kEscape: key(w, VK_ESCAPE); break;
            case TextEditEnd::kFocusLost: SetFocus(elsewhere); break;
        }
        pump();
        ASSERT_EQ(owner.endings.size(), 1u);
        EXPECT_EQ(owner.endings[0].how, c.how);
        EXPECT_EQ(owner.endings[0].text, "-3.5");
        EXPECT_EQ(owner.edit, nullptr);
        expectClosed(w, font);
        // The keyboard goes back to the frame, except where the user took it elsewhere.
        EXPECT_EQ(GetFocus(), c.how == TextEditEnd::kFocusLost ? elsewhere : frame);
    }
}

TEST_F(NativeTextEdit, TypingStopsAtTheLimitAndTextTravelsAsUtf8) {
    request.text = "";
    request.maxCharacters = 255;
    HWND w = open().getWindow();
    type(w, std::wstring(300, L'x'));
    EXPECT_EQ(owner.edit->getText(), std::string(255, 'x'));
    SendMessageW(w, EM_SETSEL, 0, -1);
    type(w, L"Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(owner.edit->getText(), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    key(w, VK_RETURN);
    ASSERT_EQ(owner.endings.size(), 1u);
    EXPECT_EQ(owner.endings[0].text, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");

    request.text = "\xc3\xa9t\xc3\xa9";
    request.maxCharacters = 3;
    w = open().getWindow();
    EXPECT_EQ(owner.edit->getText(), "\xc3\xa9t\xc3\xa9");
    SendMessageW(w, EM_SETSEL, 3, 3);
    type(w, L"s");
    EXPECT_EQ(owner.edit->getText(), "\xc3\xa9t\xc3\xa9");
}

TEST_F(NativeTextEdit, ColoursTheEditWithTheTextColourOverTheBackgroundItIsGiven) {
    std::vector<std::pair<int, int>> asked;
    Win32TextEdit& edit = open([&](int width, int height) {
        asked.emplace_back(width, height);
        return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xff204060u);
    });
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made with the screen's pixel format: one made from the memory context would be monochrome.
    HBITMAP target = CreateCompatibleBitmap(screen, 48, 12);
    ReleaseDC(nullptr, screen);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(frame, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit.getWindow())));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(48, 12));
    EXPECT_EQ(brush, edit.getBrush());
    LOGBRUSH logBrush{};
    ASSERT_NE(GetObjectW(brush, sizeof logBrush, &logBrush), 0);
    EXPECT_TRUE(logBrush.lbStyle == BS_PATTERN || logBrush.lbStyle == BS_DIBPATTERN) << logBrush.lbStyle;
    EXPECT_EQ(GetTextColor(dc), RGB(170, 160, 150));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The pattern is the background's pixels: paint a rectangle with it and read one back.
    HGDIOBJ old = SelectObject(dc, target);
    RECT all{0, 0, 48, 12};
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0x20, 0x40, 0x60));
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);

    // A second colouring makes a new brush and lets the first go.
    SendMessageW(frame, WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(edit.getWindow()));
    EXPECT_EQ(GetObjectType(brush), 0u);
    HBRUSH last = edit.getBrush();
    key(edit.getWindow(), VK_ESCAPE);
    EXPECT_EQ(GetObjectType(last), 0u);
}

TEST_F(NativeTextEdit, LettingGoMidEditClosesQuietlyAndASecondEditEndsTheFirst) {
    HWND w = open().getWindow();
    HFONT font = owner.edit->getFont();
    owner.edit.reset();
    EXPECT_TRUE(owner.endings.empty());
    expectClosed(w, font);

    // Two controls: opening the second ends the first as a click elsewhere would.
    RecordingOwner first;
    first.dropOnEnd = false;
    first.edit = Win32TextEdit::open(frame, request, first);
    ASSERT_NE(first.edit, nullptr);
    HWND firstWindow = first.edit->getWindow();
    Win32TextEdit& second = open();
    ASSERT_EQ(first.endings.size(), 1u);
    EXPECT_EQ(first.endings[0].how, TextEditEnd::kFocusLost);
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_EQ(Win32TextEdit::active(), &second);
    EXPECT_EQ(GetFocus(), second.getWindow());
    first.edit.reset();
    EXPECT_EQ(Win32TextEdit::active(), &second);
    key(second.getWindow(), VK_RETURN);
    EXPECT_EQ(GetWindowLongPtrW(frame, GWLP_WNDPROC), frameProcBefore);
}

TEST_F(NativeTextEdit, OpeningAndClosingLeaksNoHandles) {
    // Windows counts a process's GDI and USER objects; Wine answers 0 for both, so each handle the
    // edit made is also looked at once it has closed, before a later one could take its number.
    auto counts = [] {
        HANDLE self = GetCurrentProcess();
        return std::make_pair(GetGuiResources(self, GR_GDIOBJECTS), GetGuiResources(self, GR_USEROBJECTS));
    };
    auto cycle = [&] {
        Win32TextEdit& edit = open([](int width, int height) {
            return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xff808080u);
        });
        HWND w = edit.getWindow();
        SendMessageW(frame, WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(w));
        HFONT font = edit.getFont();
        HBRUSH brush = edit.getBrush();
        ASSERT_NE(brush, nullptr);
        type(w, L"12");
        key(w, VK_RETURN);
        expectClosed(w, font);
        EXPECT_EQ(GetObjectType(brush), 0u);
    };
    cycle();  // the first opening loads what the system keeps for good
    const auto before = counts();
    for (int i = 0; i < 50; ++i) {
        cycle();
        ASSERT_EQ(owner.endings.size(), static_cast<std::size_t>(i + 2));
    }
    const auto after = counts();
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
}

TEST(Win32Keys, KeysAsVstKeyCodes) {
    using velunor::platform::keyOfKeyMessage;
    const struct {
        unsigned int windowsKey;
        bool extended;
        unsigned char virt;
    } keys[] = {
        {VK_BACK, false, VKEY_BACK},     {VK_TAB, false, VKEY_TAB},         {VK_RETURN, false, VKEY_RETURN},
        {VK_RETURN, true, VKEY_ENTER},   {VK_ESCAPE, false, VKEY_ESCAPE},   {VK_SPACE, false, VKEY_SPACE},
        {VK_PRIOR, false, VKEY_PAGEUP},  {VK_NEXT, false, VKEY_PAGEDOWN},   {VK_END, true, VKEY_END},
        {VK_HOME, false, VKEY_HOME},     {VK_LEFT, true, VKEY_LEFT},        {VK_UP, false, VKEY_UP},
        {VK_RIGHT, true, VKEY_RIGHT},    {VK_DOWN, true, VKEY_DOWN},        {VK_INSERT, true, VKEY_INSERT},
        {VK_DELETE, true, VKEY_DELETE},  {VK_F1, false, VKEY_F1},           {VK_F12, false, VKEY_F12},
        {VK_SHIFT, false, VKEY_SHIFT},   {VK_CONTROL, true, VKEY_CONTROL},  {VK_MENU, false, VKEY_ALT},
        {VK_NUMLOCK, true, VKEY_NUMLOCK}, {VK_SCROLL, false, VKEY_SCROLL},  {VK_PAUSE, false, VKEY_PAUSE},
        {VK_CLEAR, false, VKEY_CLEAR},   {VK_SNAPSHOT, false, VKEY_SNAPSHOT}, {VK_HELP, false, VKEY_HELP},
    };
    for (const auto& k : keys) {
        const auto key = keyOfKeyMessage(k.windowsKey, k.extended, MODIFIER_SHIFT);
        ASSERT_TRUE(key) << k.windowsKey;
        EXPECT_EQ(key->virt, k.virt) << k.windowsKey;
        EXPECT_EQ(key->modifier, MODIFIER_SHIFT) << k.windowsKey;
        EXPECT_EQ(key->character, k.virt == VKEY_SPACE ? ' ' : 0) << k.windowsKey;
    }
    // Keys that type characters come with WM_CHAR, and keys VST has no name for not at all.
    for (unsigned int windowsKey : {unsigned('A'), unsigned('7'), unsigned(VK_NUMPAD5), unsigned(VK_ADD),
                                    unsigned(VK_DECIMAL), unsigned(VK_OEM_PLUS), unsigned(VK_LWIN), unsigned(VK_F13)})
        EXPECT_FALSE(keyOfKeyMessage(windowsKey, false, 0)) << windowsKey;

    EXPECT_EQ(velunor::platform::vstModifiers(true, true, true), MODIFIER_SHIFT | MODIFIER_ALTERNATE | MODIFIER_CONTROL);
    EXPECT_EQ(velunor::platform::vstModifiers(false, true, false), MODIFIER_ALTERNATE);

    velunor::platform::CharacterKeys chars;
    const auto a = chars.onChar(L'a', MODIFIER_SHIFT);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->character, 'a');
    EXPECT_EQ(a->virt, 0);
    EXPECT_EQ(a->modifier, MODIFIER_SHIFT);
    EXPECT_EQ(chars.onChar(0x20ac, 0)->character, 0x20ac);
    // U+1F3B5 as a surrogate pair: one character, told at its second half.
    EXPECT_FALSE(chars.onChar(static_cast<wchar_t>(0xd83c), 0));
    EXPECT_EQ(chars.onChar(static_cast<wchar_t>(0xdfb5), 0)->character, 0x1f3b5);
    // A second half without its first, control characters and Space (told at WM_KEYDOWN): nothing.
    for (wchar_t unit : {wchar_t(0xdfb5), wchar_t('\r'), wchar_t('\t'), wchar_t('\b'), wchar_t(0x1b), wchar_t(0x7f),
                         wchar_t(' ')})
        EXPECT_FALSE(chars.onChar(unit, 0)) << static_cast<int>(unit);
    // A first half followed by anything but a second half is dropped; the character still counts.
    EXPECT_FALSE(chars.onChar(static_cast<wchar_t>(0xd83c), 0));
    EXPECT_EQ(chars.onChar(L'b', 0)->character, 'b');
}
