/*
 * Holds the instance handle stored at DLL attach in an atomic; until one is stored, moduleInstance
 * answers with the executable's own handle.
 */
#include "platform/win32/ModuleInstance.h"

#include <windows.h>

#include <atomic>

namespace velunor::platform {
namespace {
std::atomic<HINSTANCE> gInstance{nullptr};
}  // namespace

HINSTANCE moduleInstance() noexcept {
    HINSTANCE instance = gInstance.load(std::memory_order_acquire);
    return instance ? instance : GetModuleHandleW(nullptr);
}

void setModuleInstance(HINSTANCE instance) noexcept { gInstance.store(instance, std::memory_order_release); }

}  // namespace velunor::platform
