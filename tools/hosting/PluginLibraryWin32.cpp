/*
 * Loads a plug-in with LoadLibraryExW once the path names an existing file that is not a
 * directory, then finds its VST 2.4 entry point. Load failures carry the system's own error text.
 * FreeLibrary runs when the PluginLibrary is destroyed.
 */
#include "tools/hosting/PluginLibrary.h"

#include <windows.h>

#include "platform/win32/Utf16.h"

namespace velunor::hosting {
namespace {

std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // FormatMessageW allocates the buffer itself, and LocalFree releases it below. A length of 0
    // means the system has no text for the code, so the message falls back to "error " and the
    // number.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? platform::toUtf8({text, length}) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    // System messages end in a line break, which is trimmed so the text fits inside the one-line
    // error.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// LOAD_WITH_ALTERED_SEARCH_PATH searches the folder of a full path only: with a relative one
// what it does is undefined.
std::wstring fullPath(const std::wstring& path) {
    // The first call passes no buffer and returns the size needed, terminator included. The second
    // call returns the length without the terminator. A zero length, or one at or above size,
    // means it did not fit, and the path is then used as given.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::load(const std::string& path, std::string& error) {
    const auto wide = platform::toUtf16(path);
    // A path that cannot be converted to UTF-16 is treated as a missing file.
    const DWORD attributes = wide ? GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "cannot read plug-in '" + path + "': no such file";
        return nullptr;
    }
    // With the plug-in's own folder searched for the DLLs it imports, as hosts load plug-ins.
    HMODULE module = LoadLibraryExW(fullPath(*wide).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        error = "cannot load plug-in '" + path + "': " + systemMessage(GetLastError());
        return nullptr;
    }
    FARPROC symbol = GetProcAddress(module, "VSTPluginMain");
    if (!symbol) symbol = GetProcAddress(module, "main");
    if (!symbol) {
        FreeLibrary(module);
        error = "'" + path + "' is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main";
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(
        new PluginLibrary(module, reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(symbol)), path));
}

PluginLibrary::~PluginLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

}  // namespace velunor::hosting
