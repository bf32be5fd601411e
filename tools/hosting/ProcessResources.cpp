#include "tools/hosting/ProcessResources.h"

#include <malloc.h>

#include <filesystem>

// Present when a sanitizer's allocator runs the heap: glibc's figures then say nothing.
extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace velunor::hosting {

ProcessResources ProcessResources::now() {
    ProcessResources r;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        ++r.descriptors;
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored).string().starts_with("socket:")) ++r.sockets;
    }
    --r.descriptors;  // the listing's own
    if (&__sanitizer_get_current_allocated_bytes) {
        r.heapBytes = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
    } else {
        const struct mallinfo2 m = mallinfo2();
        r.heapBytes = static_cast<long long>(m.uordblks + m.hblkhd);
    }
    return r;
}

}  // namespace velunor::hosting
