// A DLL that shows a message box the way the plug-in does, so that a test can unload it while the
// box is up, as a host unloads a plug-in it has closed.

#include "platform/win32/ThreadMessageBoxes.h"

extern "C" __declspec(dllexport) void showMessageBox(const char* text, const char* caption) {
    velunor::platform::ThreadMessageBoxes().show(nullptr, text, caption);
}
