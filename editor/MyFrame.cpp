/*
 * Only forwards its arguments, zoom included, to CFrame's constructor.
 */
#include "editor/MyFrame.h"

MyFrame::MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom)
    : CFrame(size, parentWindow, editor, zoom) {}
