#include "tools/velunor-host/GdiHandleTable.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velunor::hostcli {
namespace {

// An entry of the table as 64-bit Windows and Wine (on either architecture) lay it out.
struct HandleEntry {
    std::uint64_t object;
    std::uint16_t processId;
    std::uint16_t lockAndCount;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(HandleEntry) == 24);

constexpr std::size_t kMaxEntries = 0x10000;
// Where the PEB points at the table.
constexpr std::size_t kTableInPeb = sizeof(void*) == 8 ? 0xf8 : 0x94;

// The thread's TEB (at gs or fs) points at the PEB. Read with the segment prefix directly: the
// compiler's intrinsic trips its own array-bounds warning.
const unsigned char* processEnvironmentBlock() {
    const unsigned char* peb = nullptr;
#if defined(__x86_64__)
    asm("movq %%gs:0x60, %0" : "=r"(peb));
#else
    asm("movl %%fs:0x30, %0" : "=r"(peb));
#endif
    return peb;
}

bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

long gdiHandleTableEntries() {
    // Windows' table holds every process's objects of the session; Wine's only this process's.
    const bool wine = underWine();
    if (sizeof(void*) == 4 && !wine) return -1;
    const auto process = static_cast<std::uint16_t>(GetCurrentProcessId());
    const void* table = *reinterpret_cast<const void* const*>(processEnvironmentBlock() + kTableInPeb);
    if (!table) return -1;
    // Only what is committed can be read: the table may be mapped in part.
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(table, &region, sizeof region) || region.State != MEM_COMMIT) return -1;
    const std::size_t readable = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize -
                                 static_cast<const unsigned char*>(table);
    const std::size_t entries = std::min(kMaxEntries, readable / sizeof(HandleEntry));
    const auto* entry = static_cast<const HandleEntry*>(table);
    long live = 0;
    for (std::size_t i = 0; i < entries; ++i)
        if (entry[i].type != 0 && (wine || entry[i].processId == process)) ++live;
    return live;
}

}  // namespace velunor::hostcli
