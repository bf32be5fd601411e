#pragma once
// Message boxes with MessageBoxW, each on a thread of its own. A box shown on the host's
// user-interface thread would run its own message loop inside the control callback that asked
// for it: the host's timers and messages go on being dispatched there, so the host could idle the
// editor or close it (and free the control still on the stack) before the user pressed OK. On a
// thread of its own the box leaves the host's thread free; it is centred over the editor's window
// and brought to the front, but disables no window of the host's.
//
// Each box's thread holds the module in memory until the box is closed, so that a host may close
// the editor and unload the plug-in while a box is still up.

#include <atomic>

#include "platform/DesktopShell.h"

namespace velunor::platform {

class ThreadMessageBoxes final : public MessageBoxes {
public:
    void show(void* parentWindow, const char* text, const char* caption) override;

    // Boxes of every instance of this class in the process that are still up.
    static int openCount() noexcept;
};

}  // namespace velunor::platform
