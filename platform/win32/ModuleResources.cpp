// The bitmaps on Windows: PNG resources of the module, numbered as resources/resources.list numbers
// them (the build generates the resource script from it).

#include <windows.h>

#include "platform/win32/ModuleInstance.h"
#include "resources/ResourceLookup.h"

namespace velunor {

ResourceBlob findResource(int id) noexcept {
    // Numbered resources have 16-bit numbers; 0 is no number.
    if (id <= 0 || id > 0xFFFF) return {};
    HMODULE module = platform::moduleInstance();
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!info) return {};
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, info);
    if (!data || size == 0) return {};
    // A loaded resource stays mapped as long as the module: nothing to release.
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

}  // namespace velunor
