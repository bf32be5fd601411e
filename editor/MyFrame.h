#pragma once
// The editor window's root view: it lives through a click that closes the editor.

#include "gui/CFrame.h"

class MyFrame : public CFrame {
public:
    MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom = 1.0);

    CMouseEventResult platformOnMouseDown(CPoint where, const CButtonState& buttons) override;

    VELUNOR_CLASS_METHODS_NOCOPY(MyFrame, CFrame)
};
