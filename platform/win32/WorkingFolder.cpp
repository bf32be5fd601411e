#include "platform/WorkingFolder.h"

#include <windows.h>

#include "platform/win32/Utf16.h"

namespace velunor {

std::string workingFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        // The length without the zero when it fits, otherwise the size needed with it; another
        // thread may change the folder between two calls, so the answer is asked again each time.
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return platform::toUtf8(buffer);
        }
        buffer.resize(length);
    }
}

}  // namespace velunor
