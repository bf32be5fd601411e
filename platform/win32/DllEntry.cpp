// The DLL's entry: the loader calls it at process attach, before any host call, with the handle
// the module's resources are found through. Nothing else may happen here, under the loader lock.

#include <windows.h>

#include "platform/win32/ModuleInstance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) velunor::platform::setModuleInstance(instance);
    return TRUE;
}
