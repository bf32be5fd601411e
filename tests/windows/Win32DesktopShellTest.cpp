// The desktop shell on Windows: documents opened with ShellExecuteW and its answers, message boxes
// with MessageBoxW on threads of their own, and the working folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/WorkingFolder.h"
#include "platform/win32/ShellDocumentOpener.h"
#include "platform/win32/ThreadMessageBoxes.h"
#include "platform/win32/Utf16.h"

namespace velunor::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This program's own temporary folder (TestMain).
fs::path testFolder() { return fs::path(std::getenv("VELUNOR_TEST_TMP")); }

// Paths, some with non-ASCII names, reach the code under test as UTF-8.
std::string utf8(const fs::path& path) { return toUtf8(path.wstring()); }

// Polls done every 10 ms until it is true or limit has passed, and returns false on timeout. done
// is checked before the deadline, so a condition already true returns at once without sleeping.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Each failing case must be answered at once with the shell's numeric code, with no failure left
// pending.
TEST(ShellDocumentOpener, AnswersWithTheShellsCodes) {
    const fs::path noViewer = testFolder() / L"manual.qvxnoviewer";
    // A file that exists but whose extension has no registered application, so its failure is
    // about the association, not a missing file.
    std::ofstream(noViewer) << "no application opens this";
    struct Case {
        const char* what;
        std::string document;
        int expected;
    };
    // A lone byte 0xE9 is not valid UTF-8: such a name must be reported as not found.
    const Case cases[] = {
        {"empty path", "", shell_result::kFileNotFound},
        {"missing file", utf8(testFolder() / L"missing.html"), shell_result::kFileNotFound},
        {"name that is not UTF-8", "C:\\caf\xe9.html", shell_result::kFileNotFound},
        {"type no application is associated with", utf8(noViewer), shell_result::kNoAssociation},
    };
    ShellDocumentOpener opener;
    // The same address, &owner, is passed to open and to collectFailure.
    int owner = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(opener.open(c.document.c_str(), &owner, nullptr), c.expected);
        EXPECT_EQ(opener.collectFailure(&owner), std::nullopt);  // every answer comes at once
    }
    // A null document pointer is answered like an empty path.
    EXPECT_EQ(opener.open(nullptr, &owner, nullptr), shell_result::kFileNotFound);
}

// A document type of the test's own, opened by a command that copies the document beside itself:
// the copy shows that the application was started with this very file.
TEST(ShellDocumentOpener, OpensADocumentWithTheApplicationOfItsType) {
    const wchar_t* const kType = L".qvxmanual";
    const wchar_t* const kClass = L"Velunor.TestManual";
    // Removes both class keys on every way out, failed ASSERTs included; it is set up before the
    // keys are written.
    struct Cleanup {
        ~Cleanup() {
            RegDeleteTreeW(HKEY_CLASSES_ROOT, L".qvxmanual");
            RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Velunor.TestManual");
        }
    } cleanup;
    // %1 is the document path the shell puts in; copy writes the file to <path>.opened, so that
    // copy proves which file was passed.
    const std::wstring command = L"cmd.exe /c copy \"%1\" \"%1.opened\"";
    // The default value of the extension key names the class; the size is in bytes and includes
    // the terminating wide zero.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kType, nullptr, REG_SZ, kClass,
                              static_cast<DWORD>((wcslen(kClass) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, L"Velunor.TestManual\\shell\\open\\command", nullptr, REG_SZ,
                              command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    // Non-ASCII characters from several scripts, so the conversion from UTF-8 to the wide name is
    // exercised.
    const fs::path manual = testFolder() / L"Handbuch caf\u00e9 \u20ac \u65e5\u672c.qvxmanual";
    std::ofstream(manual) << "the manual";
    ShellDocumentOpener opener;
    int owner = 0;
    EXPECT_TRUE(shell_result::succeeded(opener.open(utf8(manual).c_str(), &owner, nullptr)));
    fs::path copy = manual;
    copy += L".opened";
    // The command runs in a process of its own, so the copy appears some time after open returns:
    // up to 10 s for it to exist,
    ASSERT_TRUE(waitFor([&] { return fs::exists(copy); }, 10000ms));
    // then up to 5 s more for its content, since the file may exist before copy has finished
    // writing it.
    EXPECT_TRUE(waitFor([&] {
        std::string text;
        std::getline(std::ifstream(copy), text);
        return text == "the manual";
    }));
}

// The message boxes of this process that are up: their captions and texts.
struct BoxWindow {
    HWND window;
    std::wstring caption;
    std::wstring text;
};

// Sizes the buffer from GetWindowTextLengthW plus one for the terminator, then shrinks it to the
// count actually copied.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text is the one static control that says something (the icon's says nothing).
BOOL CALLBACK collectText(HWND child, LPARAM box) {
    // 16 characters hold "Static" and "#32770"; a longer class name is cut off and does not match.
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    std::wstring text = windowText(child);
    // Each nonempty static control overwrites the last, so the last one in enumeration order wins.
    if (_wcsicmp(className, L"Static") == 0 && !text.empty()) reinterpret_cast<BoxWindow*>(box)->text = text;
    return TRUE;
}

// Keeps only visible windows of this process with the dialog class #32770, which message boxes
// use. It always returns TRUE, so enumeration goes on.
BOOL CALLBACK collectBox(HWND window, LPARAM list) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (process != GetCurrentProcessId() || std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    BoxWindow box{window, windowText(window), {}};
    EnumChildWindows(window, collectText, reinterpret_cast<LPARAM>(&box));
    reinterpret_cast<std::vector<BoxWindow>*>(list)->push_back(box);
    return TRUE;
}

// Every top-level window is visited and filtered by collectBox.
std::vector<BoxWindow> messageBoxesUp() {
    std::vector<BoxWindow> found;
    EnumWindows(collectBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Posted, not sent: the box's own thread handles it, so the test thread never waits on that
// thread's modal loop.
void pressOk(const BoxWindow& box) { PostMessageW(box.window, WM_COMMAND, IDOK, 0); }

class ThreadMessageBoxesTest : public testing::Test {
protected:
    void SetUp() override {
        // A throwaway STATIC window shows that windows can be made at all, before any box test
        // runs.
        HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << "no window can be made here: under Wine without a display, Wine's null "
                                      "graphics driver must be set (scripts/windows-test.sh sets it)";
        DestroyWindow(window);
    }
    void TearDown() override {
        // Dismisses any box a failing test left up, then waits for the count to reach zero, so the
        // next test starts with no boxes.
        for (const BoxWindow& box : messageBoxesUp()) pressOk(box);
        EXPECT_TRUE(waitFor([] { return ThreadMessageBoxes::openCount() == 0; }));
    }
};

TEST_F(ThreadMessageBoxesTest, EachBoxShowsItsTextsWhileTheCallerGoesOn) {
    ThreadMessageBoxes boxes;
    const auto start = std::chrono::steady_clock::now();
    // show returns without waiting for OK; each box runs on a thread of its own.
    boxes.show(nullptr, "Make sure Acrobat Reader is installed", "Could not open manual file");
    boxes.show(nullptr, "Could not open user manual", "");
    // UTF-8 text whose caption ends in a lone 0xFF byte; that byte must come out as U+FFFD, as the
    // expected list shows.
    boxes.show(nullptr, "Handbuch caf\xc3\xa9 \xe2\x82\xac", "\xe6\x97\xa5\xe6\x9c\xac \xff");
    // Three boxes waiting for their OK, and the caller was held by none of them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    // openCount is static: it counts the boxes not yet dismissed.
    EXPECT_EQ(ThreadMessageBoxes::openCount(), 3);
    // The windows appear asynchronously, so their number is polled.
    ASSERT_TRUE(waitFor([] { return messageBoxesUp().size() == 3; })) << messageBoxesUp().size() << " boxes up";

    std::vector<std::pair<std::wstring, std::wstring>> shown;
    for (const BoxWindow& box : messageBoxesUp()) shown.emplace_back(box.caption, box.text);
    // Sorted because the threads give no order of appearance; pairs sort by caption first, so the
    // empty caption comes first.
    std::sort(shown.begin(), shown.end());
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"", L"Could not open user manual"},
        {L"Could not open manual file", L"Make sure Acrobat Reader is installed"},
        {L"\u65e5\u672c \ufffd", L"Handbuch caf\u00e9 \u20ac"},
    };
    EXPECT_EQ(shown, expected);

    for (const BoxWindow& box : messageBoxesUp()) pressOk(box);
    EXPECT_TRUE(waitFor([] { return ThreadMessageBoxes::openCount() == 0 && messageBoxesUp().empty(); }));
}

// Over the editor's window, kept on its monitor's work area when the window is near an edge.
TEST_F(ThreadMessageBoxesTest, BoxStandsOverTheEditorWindow) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The work area of the primary monitor, the part of the screen not taken by reserved areas
    // such as the taskbar.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT area = monitor.rcWork;
    struct Case {
        const char* what;
        RECT editor;
    };
    // The second editor runs 400 pixels past the right edge of the work area and 250 past its
    // bottom, so a box centred over it would be partly off screen.
    const Case cases[] = {
        {"in the middle", RECT{area.left + 40, area.top + 60, area.left + 640, area.top + 460}},
        {"near the bottom right corner", RECT{area.right - 100, area.bottom - 50, area.right + 400, area.bottom + 250}},
    };
    ThreadMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND editor = CreateWindowExW(0, L"STATIC", L"editor", WS_POPUP | WS_VISIBLE, c.editor.left, c.editor.top,
                                      c.editor.right - c.editor.left, c.editor.bottom - c.editor.top, nullptr,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(editor, nullptr);
        // The editor window is passed as the box's owner.
        boxes.show(editor, "Could not open user manual", "");
        ASSERT_TRUE(waitFor([] { return messageBoxesUp().size() == 1; }));
        const BoxWindow box = messageBoxesUp().front();
        RECT placed{};
        // Placed when it is first activated, which may follow its first showing.
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(GetWindowRect(box.window, &placed));
        const LONG width = placed.right - placed.left;
        const LONG height = placed.bottom - placed.top;
        // Centred on the editor, then clamped into the work area. For the corner case with a box
        // 300 wide: (right − 100 + right + 400 − 300) / 2 = right, clamped to right − 300.
        const LONG x = std::clamp((c.editor.left + c.editor.right - width) / 2, area.left, area.right - width);
        const LONG y = std::clamp((c.editor.top + c.editor.bottom - height) / 2, area.top, area.bottom - height);
        // A tolerance of 1 pixel allows for the halving when the box is centred.
        EXPECT_NEAR(placed.left, x, 1);
        EXPECT_NEAR(placed.top, y, 1);
        pressOk(box);
        EXPECT_TRUE(waitFor([] { return ThreadMessageBoxes::openCount() == 0; }));
        // Destroyed only after the box has gone, so the box never outlives its owner here.
        DestroyWindow(editor);
    }
}

// A host may close the plug-in and unload it while a box it showed is still up: the box's thread
// keeps the module until the user has pressed OK, and then lets it go.
TEST_F(ThreadMessageBoxesTest, BoxOutlivesTheUnloadedModuleThatShowedIt) {
    const wchar_t* const kName = L"velunor_message_box_dll.dll";
    wchar_t self[MAX_PATH] = {};
    // The DLL is looked for beside the test executable.
    fs::path dllPath = fs::path(std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH))).parent_path() / kName;
    HMODULE module = LoadLibraryW(dllPath.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    using Show = void (*)(const char*, const char*);
    // Converted through void (*)(), as PluginDll.h does.
    auto show = reinterpret_cast<Show>(reinterpret_cast<void (*)()>(GetProcAddress(module, "showMessageBox")));
    ASSERT_NE(show, nullptr);
    show("Could not open user manual", "");
    // FreeLibrary drops only the test's reference; the box's thread holds the module until OK is
    // pressed.
    ASSERT_TRUE(FreeLibrary(module));
    ASSERT_TRUE(waitFor([] { return messageBoxesUp().size() == 1; }));
    EXPECT_NE(GetModuleHandleW(kName), nullptr) << "unloaded while its box is up";

    pressOk(messageBoxesUp().front());
    // After OK the thread lets the module go; the unloading may come after the box has closed,
    // hence the wait.
    EXPECT_TRUE(waitFor([&] { return GetModuleHandleW(kName) == nullptr; })) << "kept after its box closed";
}

TEST(WorkingFolder, IsTheProcesssFolderInUtf8) {
    const fs::path before = fs::current_path();
    const fs::path folder = testFolder() / L"Arbeitsmappe caf\u00e9 \u20ac \u65e5\u672c";
    fs::create_directories(folder);
    // Set through the wide path so the non-ASCII name reaches the system intact; workingFolder
    // must give it back as UTF-8.
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    EXPECT_EQ(workingFolder(), utf8(folder));
    // Restores the previous folder, so later tests that use relative paths see the folder they
    // started in.
    fs::current_path(before);
}

}  // namespace
}  // namespace velunor::platform
