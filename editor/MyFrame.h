#pragma once
// The editor window's root view. A click that closes the editor, and with it this frame, is safe
// as every other event from the window is: CFrame keeps itself alive until the event returns.

#include "gui/CFrame.h"

class MyFrame : public CFrame {
public:
    MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom = 1.0);

    VELUNOR_CLASS_METHODS_NOCOPY(MyFrame, CFrame)
};
