#pragma once
// The native window of a frame, as the platform layer offers it, and the frame's side of the
// conversation. The window keeps no picture of its own: the frame draws into its back buffer and
// asks the window to show a part of it. Everything here is in window pixels: the frame's
// coordinates times its zoom.

#include <cstdint>
#include <memory>
#include <span>

#include "gui/CButtonState.h"
#include "gui/IPlatformTextEdit.h"
#include "host/AEffEditor.h"

class CDrawContext;

class IPlatformFrameCallback {
public:
    virtual ~IPlatformFrameCallback() = default;
    // Points are in window pixels.
    virtual CMouseEventResult platformOnMouseDown(CPoint where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint where, const CButtonState& buttons) = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                      const CButtonState& buttons) = 0;
    // Answers 1 when the key was used, -1 otherwise.
    virtual int32 platformOnKeyDown(VstKeyCode& key) = 0;
    virtual int32 platformOnKeyUp(VstKeyCode& key) = 0;
    // The window needs this part of the back buffer shown again.
    virtual void platformOnExpose(const CRect& area) = 0;
    virtual void platformOnFocusChanged(bool hasFocus) = 0;
};

class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    // Delivers every pending window event to the callback; never waits for one.
    virtual void processEvents() = 0;
    // Shows `area` (window pixels) of the frame's back buffer in the window.
    virtual void present(CDrawContext& backBuffer, const CRect& area) = 0;
    // Shows several areas as one update of the window. A window that can hand them over together
    // (one message to its server instead of one per area) does so.
    virtual void presentAreas(CDrawContext& backBuffer, std::span<const CRect> areas) {
        for (const CRect& area : areas) present(backBuffer, area);
    }
    virtual bool setSize(const CRect& size) = 0;
    // The keyboard, while a view of the frame takes the keys; release gives it back to whichever
    // window had it before, unless that has moved on already.
    virtual bool takeKeyboardFocus() = 0;
    virtual void releaseKeyboardFocus() {}
    virtual void* getNativeHandle() const = 0;
    // A native text edit over `request.box`; null where the platform has none and the toolkit
    // draws its own.
    virtual std::unique_ptr<IPlatformTextEdit> createTextEdit(IPlatformTextEditOwner& owner,
                                                              const PlatformTextEditRequest& request) {
        (void)owner;
        (void)request;
        return nullptr;
    }
};
