#include "editor/MyFrame.h"

MyFrame::MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom)
    : CFrame(size, parentWindow, editor, zoom) {}

CMouseEventResult MyFrame::platformOnMouseDown(CPoint where, const CButtonState& buttons) {
    // The click may close the editor, and with it this frame.
    remember();
    CMouseEventResult result = CFrame::platformOnMouseDown(where, buttons);
    forget();
    return result;
}
