#pragma once
// The root view: it lives on a native window (a child of the host's window) or offscreen, and
// always draws into a back buffer of its own size, which the window shows. It routes the mouse,
// the wheel and the keys, tracks the view under the pointer, and at idle redraws what is dirty.
//
// Nothing is drawn while a gesture or a parameter change is under way: invalidated areas and
// dirty views are gathered and drawn at the next idle, after the window's events, each area once
// and as the views then are, and only those areas go to the window. Only a new back buffer (when
// the frame opens or changes its size) is drawn whole at once.
//
// The zoom (1, 1.5 or 2) is fixed when the frame is made. The views, their hit areas and every
// coordinate the frame hands out stay 1x; only the back buffer and the window have zoom x as many
// pixels each way, and the window's mouse positions are divided by the zoom on the way in.

#include <memory>
#include <vector>

#include "gui/CViewContainer.h"
#include "gui/DrawBackend.h"
#include "gui/IPlatformFrame.h"
#include "gui/VSTGUIEditorInterface.h"


class CDrawContext;

class CFrame : public CViewContainer, public IPlatformFrameCallback {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor, double zoom = 1.0);
    // Opens at once: on `parentWindow`, or offscreen when it is null. See isOpen.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom = 1.0);
    ~CFrame() override;

    // Builds the back buffer and, with a parent window, the native window; false when a window
    // was asked for and could not be made.
    bool open(void* parentWindow);
    // Removes and releases every view, destroys the window and releases the frame itself.
    void close();
    bool isOpen() const { return backContext_ != nullptr; }
    bool isOffscreen() const { return !platformFrame_; }

    // Handles pending window events, then redraws the invalidated areas and the dirty views and
    // shows them in the window.
    virtual void idle();
    // Resizes the frame, its back buffer and its window (the host's window is the editor's job).
    bool setSize(CCoord width, CCoord height);

    // Window pixels per 1x unit.
    double getZoom() const { return zoom_; }
    // The whole window pixels that `rect` (frame coordinates) covers.
    CRect toWindowPixels(const CRect& rect) const;

    VSTGUIEditorInterface* getEditor() const { return editor_; }
    int32 getKnobMode() const { return editor_ ? editor_->getKnobMode() : kCircularMode; }
    // The same millisecond clock that stamps the audio blocks.
    uint32 getTicks() const;
    IPlatformFrame* getPlatformFrame() const { return platformFrame_.get(); }

    // Keyboard focus: the view that receives the keys.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView_; }
    int32 onKeyDown(VstKeyCode& key) override;
    int32 onKeyUp(VstKeyCode& key) override;

    // The view under the pointer, for enter/exit.
    CView* getMouseView() const { return mouseView_; }

    // Asks for `rect` (frame coordinates) to be redrawn and shown at the next idle.
    void invalidFrameRect(const CRect& rect);
    void invalid() override { invalidFrameRect(CRect(0, 0, getWidth(), getHeight())); }
    // A view somewhere below is going away: drop every pointer to it.
    void onViewRemoved(CView* view);

    CPoint getLocalOrigin() const override { return CPoint(0, 0); }
    // The picture, for tests and for the window: zoom x the frame's size in pixels; empty while
    // the frame is closed.
    ArgbPixels getBackBuffer() const;
    CDrawContext* getBackBufferContext() const { return backContext_.get(); }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CViewContainer::onWheel;

    // What the native window reports, in window pixels; tests call these to send synthetic input.
    CMouseEventResult platformOnMouseDown(CPoint where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint where, const CButtonState& buttons) override;
    bool platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                              const CButtonState& buttons) override;
    int32 platformOnKeyDown(VstKeyCode& key) override;
    int32 platformOnKeyUp(VstKeyCode& key) override;
    void platformOnExpose(const CRect& area) override;
    void platformOnFocusChanged(bool hasFocus) override;

    VELUNOR_CLASS_METHODS_NOCOPY(CFrame, CViewContainer)

private:
    // Draws `rect` into the back buffer; `present` also shows it in the window.
    void redraw(const CRect& rect, bool present = true);
    // Draws and shows the areas gathered since the last call.
    void drawUpdates();
    void checkMouseView(const CPoint& where, const CButtonState& buttons);
    CPoint fromWindow(const CPoint& where) const { return CPoint(where.x / zoom_, where.y / zoom_); }
    // The frame-coordinate area whose edges lie on whole window pixels, covering `rect`.
    CRect onWholePixels(const CRect& rect) const;

    VSTGUIEditorInterface* editor_;
    double zoom_ = 1.0;
    std::unique_ptr<IPlatformFrame> platformFrame_;
    // Keeps the frame, and a window closed by one of its own events, alive until the outermost
    // event from the window has returned: on Windows they come from the host's message loop, not
    // from inside idle, and a handler may close the editor (a host closing it from inside
    // audioMasterAutomate).
    class PlatformEvent;
    std::unique_ptr<IPlatformFrame> closedPlatformFrame_;
    int platformEventDepth_ = 0;
    std::unique_ptr<CDrawContext> backContext_;
    CView* focusView_ = nullptr;
    CView* mouseView_ = nullptr;
    bool buttonDown_ = false;
    // Invalidated areas waiting for the next idle, and the areas one idle draws: both keep their
    // storage from tick to tick.
    std::vector<CRect> invalidAreas_;
    std::vector<CRect> updateAreas_;
    // The same areas in window pixels, for the window.
    std::vector<CRect> presentedPixels_;
};
