// The bitmaps on Windows: PNG resources of the module, numbered as resources/resources.list numbers
// them (the build generates the resource script from it); the 1.5x and 2x drawings under the
// types PNG150 and PNG200.

#include <windows.h>

#include "platform/win32/ModuleInstance.h"
#include "resources/ResourceLookup.h"

namespace velunor {

ResourceBlob findResource(int id, int scalePercent) noexcept {
    // Numbered resources have 16-bit numbers; 0 is no number.
    if (id <= 0 || id > 0xFFFF) return {};
    // The zoomed drawings keep their numbers under a type of their own.
    const wchar_t* type = scalePercent == 100 ? L"PNG" : scalePercent == 150 ? L"PNG150" : scalePercent == 200 ? L"PNG200" : nullptr;
    if (!type) return {};
    HMODULE module = platform::moduleInstance();
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, info);
    if (!data || size == 0) return {};
    // A loaded resource stays mapped as long as the module: nothing to release.
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

}  // namespace velunor
