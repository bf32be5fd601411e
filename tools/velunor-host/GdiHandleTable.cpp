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

// How many whole entries can be read from `at` on: committed, readable memory only.
std::size_t readableEntries(const void* at) {
    MEMORY_BASIC_INFORMATION region{};
    if (!at || !VirtualQuery(at, &region, sizeof region) || region.State != MEM_COMMIT) return 0;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (!(region.Protect & kReadable) || (region.Protect & PAGE_GUARD)) return 0;
    const auto end = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
    return std::min(kMaxEntries, static_cast<std::size_t>(end - static_cast<const unsigned char*>(at)) /
                                     sizeof(HandleEntry));
}

}  // namespace

// Wine leaves the PEB's pointer empty in 32-bit processes with its X11 driver, though the table is
// there: the region of memory that starts with it is found by a brush made for the purpose, whose
// entry (at the handle's low word) carries the handle's high word as its unique bits.
const void* gdiHandleTableBySearch() {
    HGDIOBJ probe = CreateSolidBrush(0);
    if (!probe) return nullptr;
    const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(probe));
    const std::size_t index = handle & 0xffff;
    const auto unique = static_cast<std::uint16_t>(handle >> 16);
    const void* found = nullptr;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* at = static_cast<const unsigned char*>(nullptr); !found && VirtualQuery(at, &region, sizeof region);
         at = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize) {
        if (region.BaseAddress != region.AllocationBase || readableEntries(region.BaseAddress) <= index) continue;
        const auto& entry = static_cast<const HandleEntry*>(region.BaseAddress)[index];
        if (entry.unique == unique && entry.type != 0 && entry.object != 0) found = region.BaseAddress;
    }
    DeleteObject(probe);
    return found;
}

const void* gdiHandleTableOfPeb() {
    return *reinterpret_cast<const void* const*>(processEnvironmentBlock() + kTableInPeb);
}

long gdiHandleTableEntries() {
    // Windows' table holds every process's objects of the session; Wine's only this process's.
    const bool wine = underWine();
    if (sizeof(void*) == 4 && !wine) return -1;
    const auto process = static_cast<std::uint16_t>(GetCurrentProcessId());
    const void* table = gdiHandleTableOfPeb();
    if (!table && wine) table = gdiHandleTableBySearch();
    const std::size_t entries = readableEntries(table);
    if (entries == 0) return -1;
    const auto* entry = static_cast<const HandleEntry*>(table);
    long live = 0;
    for (std::size_t i = 0; i < entries; ++i)
        if (entry[i].type != 0 && (wine || entry[i].processId == process)) ++live;
    return live;
}

}  // namespace velunor::hostcli
