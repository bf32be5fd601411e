#include "platform/win32/ShellDocumentOpener.h"

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "platform/win32/Utf16.h"

namespace velunor::platform {
namespace {

// Shell extensions that open a document may be COM objects that need a single-threaded apartment.
// The host's user-interface thread normally has one already; where it has none, one is made for
// the call and taken down after it. A thread in another apartment keeps it.
class ComForTheShell {
public:
    ComForTheShell() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComForTheShell() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComForTheShell(const ComForTheShell&) = delete;
    ComForTheShell& operator=(const ComForTheShell&) = delete;

private:
    HRESULT result_;
};

}  // namespace

int ShellDocumentOpener::open(const char* document, const void* /*owner*/, void* parentWindow) {
    // No file has an empty name, whatever the shell makes of one (Wine's answers 11, "bad format").
    if (!document || !*document) return shell_result::kFileNotFound;
    const std::optional<std::wstring> wide = toUtf16(document);
    if (!wide) return shell_result::kFileNotFound;
    ComForTheShell com;
    const INT_PTR code = reinterpret_cast<INT_PTR>(
        ShellExecuteW(static_cast<HWND>(parentWindow), L"open", wide->c_str(), nullptr, nullptr, SW_SHOW));
    if (code > 32) return shell_result::kStarted;
    return static_cast<int>(code);
}

}  // namespace velunor::platform
