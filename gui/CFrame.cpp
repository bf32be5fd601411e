#include "gui/CFrame.h"

#include <cmath>

#include "core/BlockClock.h"
#include "gui/CDrawContext.h"
#include "gui/IPlatformFactory.h"

namespace {

double usableZoom(double zoom) { return std::isfinite(zoom) && zoom >= 1.0 && zoom <= 4.0 ? zoom : 1.0; }

}  // namespace

class CFrame::PlatformEvent {
public:
    explicit PlatformEvent(CFrame& frame) : frame_(frame) {
        frame_.remember();
        ++frame_.platformEventDepth_;
    }
    ~PlatformEvent() {
        if (--frame_.platformEventDepth_ == 0) frame_.closedPlatformFrame_.reset();
        frame_.forget();
    }
    PlatformEvent(const PlatformEvent&) = delete;
    PlatformEvent& operator=(const PlatformEvent&) = delete;

private:
    CFrame& frame_;
};

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor, double zoom)
    : CViewContainer(size), editor_(editor), zoom_(usableZoom(zoom)) {
    setFrame(this);
}

CFrame::CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor, double zoom)
    : CFrame(size, editor, zoom) {
    open(parentWindow);
}

CFrame::~CFrame() {
    // Without a back buffer the views removed below draw nothing on their way out.
    backContext_.reset();
    platformFrame_.reset();
    closedPlatformFrame_.reset();
    removeAll(true);
}

ArgbPixels CFrame::getBackBuffer() const { return backContext_ ? backContext_->getPixels() : ArgbPixels{}; }

bool CFrame::open(void* parentWindow) {
    if (isOpen()) return false;
    backContext_ = CDrawContext::createOffscreen(getWidth(), getHeight(), zoom_);
    if (!backContext_) return false;
    if (parentWindow) {
        if (IPlatformFactory* factory = getPlatformFactory())
            platformFrame_ = factory->createFrame(*this, toWindowPixels(CRect(0, 0, getWidth(), getHeight())), parentWindow);
        // Asked for a window and none could be made (no display, a bad window id): not open.
        if (!platformFrame_) {
            backContext_.reset();
            return false;
        }
    }
    redraw(CRect(0, 0, getWidth(), getHeight()));
    return true;
}

void CFrame::close() {
    setFocusView(nullptr);
    mouseView_ = nullptr;
    // Closed first, so that removing the views does not redraw the frame once per view.
    backContext_.reset();
    if (platformEventDepth_ > 0) closedPlatformFrame_ = std::move(platformFrame_);
    platformFrame_.reset();
    removeAll(true);
    forget();
}

uint32 CFrame::getTicks() const { return velunor::tickCountMs(); }

CRect CFrame::toWindowPixels(const CRect& rect) const {
    if (zoom_ == 1.0) return rect;
    // Frame coordinates are whole 1x pixels or the edges of drawn areas, which lie on whole window
    // pixels already (onWholePixels): rounding only takes away the last bit of a division.
    return CRect(std::floor(rect.left * zoom_ + 1e-6), std::floor(rect.top * zoom_ + 1e-6),
                 std::ceil(rect.right * zoom_ - 1e-6), std::ceil(rect.bottom * zoom_ - 1e-6));
}

CRect CFrame::onWholePixels(const CRect& rect) const {
    if (zoom_ == 1.0) return rect;
    const CRect pixels = toWindowPixels(rect);
    return CRect(pixels.left / zoom_, pixels.top / zoom_, pixels.right / zoom_, pixels.bottom / zoom_);
}

void CFrame::idle() {
    if (!isOpen()) return;
    remember();  // an event handler may close the frame
    if (platformFrame_) {
        PlatformEvent events(*this);
        platformFrame_->processEvents();
    }
    if (isOpen()) drawUpdates();
    forget();
}

namespace {

// The whole pixels `rect` touches: a clip along a pixel's middle would blend the old picture
// into the new one there.
CRect pixelBounds(const CRect& rect) {
    return CRect(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right), std::ceil(rect.bottom));
}

// Overlapping areas become one, so that no pixel is drawn twice; far-apart ones (two needles, a
// label) each cost only their own area.
void mergeOverlapping(std::vector<CRect>& areas) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size();) {
            if (areas[i].rectOverlap(areas[j])) {
                areas[i].unite(areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
}

}  // namespace

void CFrame::drawUpdates() {
    if (invalidAreas_.empty() && !isDirty()) return;
    // Whatever is invalidated while these areas are drawn waits for the next idle.
    updateAreas_.swap(invalidAreas_);
    invalidAreas_.clear();
    if (CView::isDirty()) {
        updateAreas_.assign(1, CRect(0, 0, getWidth(), getHeight()));
        setDirty(false);
        markClean();
    } else {
        takeDirtyRects(updateAreas_);
    }
    const CRect bounds(0, 0, getWidth(), getHeight());
    for (CRect& area : updateAreas_) area = onWholePixels(pixelBounds(area).bound(bounds));
    std::erase_if(updateAreas_, [](const CRect& area) { return area.isEmpty(); });
    mergeOverlapping(updateAreas_);
    for (const CRect& area : updateAreas_) redraw(area, false);
    if (!platformFrame_) return;
    if (zoom_ == 1.0) {
        platformFrame_->presentAreas(*backContext_, updateAreas_);
        return;
    }
    presentedPixels_.clear();
    for (const CRect& area : updateAreas_) presentedPixels_.push_back(toWindowPixels(area));
    platformFrame_->presentAreas(*backContext_, presentedPixels_);
}

bool CFrame::setSize(CCoord width, CCoord height) {
    if (width <= 0 || height <= 0) return false;
    if (width == getWidth() && height == getHeight()) return true;
    CRect newSize = size_;
    newSize.setWidth(width).setHeight(height);
    size_ = newSize;
    mouseableArea_ = newSize;
    if (isOpen()) {
        if (auto resized = CDrawContext::createOffscreen(width, height, zoom_)) backContext_ = std::move(resized);
        if (platformFrame_) platformFrame_->setSize(toWindowPixels(CRect(0, 0, width, height)));
        redraw(CRect(0, 0, width, height));
    }
    return true;
}

void CFrame::redraw(const CRect& rect, bool present) {
    if (!backContext_) return;
    CRect area = onWholePixels(rect);
    area.bound(CRect(0, 0, getWidth(), getHeight()));
    if (area.isEmpty()) return;
    backContext_->saveGlobalState();
    backContext_->setOffset(CPoint(0, 0));
    backContext_->setClipRect(area);
    // The frame's own background, then the views.
    drawBackgroundRect(backContext_.get(), area);
    drawChildren(backContext_.get(), area);
    backContext_->restoreGlobalState();
    backContext_->flush();
    if (present && platformFrame_) platformFrame_->present(*backContext_, toWindowPixels(area));
}

void CFrame::invalidFrameRect(const CRect& rect) {
    // A closing frame draws nothing more.
    if (!isOpen() || rect.isEmpty()) return;
    invalidAreas_.push_back(rect);
}

void CFrame::onViewRemoved(CView* view) {
    if (focusView_ == view) setFocusView(nullptr);
    if (mouseView_ == view) mouseView_ = nullptr;
    for (CView* v = view->getParentView(); v; v = v->getParentView()) {
        if (auto* container = dynamic_cast<CViewContainer*>(v)) container->clearMouseDownView(view);
    }
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView_) return;
    CView* old = focusView_;
    focusView_ = view;
    if (old) old->looseFocus();
    if (focusView_) focusView_->takeFocus();
    // The window holds the keyboard only while a view takes the keys; the rest of the time the
    // host's window keeps it, and with it the host's shortcuts.
    if (platformFrame_) {
        if (focusView_) platformFrame_->takeKeyboardFocus();
        else platformFrame_->releaseKeyboardFocus();
    }
}

int32 CFrame::onKeyDown(VstKeyCode& key) { return focusView_ ? focusView_->onKeyDown(key) : -1; }
int32 CFrame::onKeyUp(VstKeyCode& key) { return focusView_ ? focusView_->onKeyUp(key) : -1; }

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A click elsewhere takes the focus away from the view that has it (an edit box ends).
    if (focusView_) {
        CPoint local = focusView_->frameToLocal(where);
        if (!focusView_->hitTest(local, buttons)) setFocusView(nullptr);
    }
    buttonDown_ = true;
    CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    if (result != kMouseEventHandled) buttonDown_ = false;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    buttonDown_ = false;
    checkMouseView(where, buttons);
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttonDown_ && getMouseDownView()) return CViewContainer::onMouseMoved(where, buttons);
    buttonDown_ = false;
    checkMouseView(where, buttons);
    // Hover: the view under the pointer sees the moves while no button is held.
    if (CView* view = getViewAt(where, true, true)) {
        CPoint local = view->frameToLocal(where);
        return view->onMouseMoved(local, buttons);
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons) {
    if (mouseView_) {
        CView* view = mouseView_;
        mouseView_ = nullptr;
        CPoint local = view->frameToLocal(where);
        view->onMouseExited(local, buttons);
    }
    return kMouseEventHandled;
}

void CFrame::checkMouseView(const CPoint& where, const CButtonState& buttons) {
    CView* view = getViewAt(where, true, true);
    if (view == mouseView_) return;
    if (CView* old = mouseView_) {
        mouseView_ = nullptr;
        CPoint local = old->frameToLocal(where);
        old->onMouseExited(local, buttons);
    }
    mouseView_ = view;
    if (view) {
        CPoint local = view->frameToLocal(where);
        view->onMouseEntered(local, buttons);
    }
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons) {
    if (buttonDown_) return false;
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint where, const CButtonState& buttons) {
    PlatformEvent event(*this);
    if (!isOpen()) return kMouseEventNotHandled;
    CPoint at = fromWindow(where);
    return onMouseDown(at, buttons);
}
CMouseEventResult CFrame::platformOnMouseUp(CPoint where, const CButtonState& buttons) {
    PlatformEvent event(*this);
    if (!isOpen()) return kMouseEventNotHandled;
    CPoint at = fromWindow(where);
    return onMouseUp(at, buttons);
}
CMouseEventResult CFrame::platformOnMouseMoved(CPoint where, const CButtonState& buttons) {
    PlatformEvent event(*this);
    if (!isOpen()) return kMouseEventNotHandled;
    CPoint at = fromWindow(where);
    return onMouseMoved(at, buttons);
}
CMouseEventResult CFrame::platformOnMouseExited(CPoint where, const CButtonState& buttons) {
    PlatformEvent event(*this);
    if (!isOpen()) return kMouseEventNotHandled;
    CPoint at = fromWindow(where);
    return onMouseExited(at, buttons);
}
bool CFrame::platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                  const CButtonState& buttons) {
    PlatformEvent event(*this);
    return isOpen() && onWheel(fromWindow(where), axis, distance, buttons);
}
int32 CFrame::platformOnKeyDown(VstKeyCode& key) {
    PlatformEvent event(*this);
    return isOpen() ? onKeyDown(key) : -1;
}
int32 CFrame::platformOnKeyUp(VstKeyCode& key) {
    PlatformEvent event(*this);
    return isOpen() ? onKeyUp(key) : -1;
}

void CFrame::platformOnExpose(const CRect& area) {
    PlatformEvent event(*this);
    if (platformFrame_ && backContext_) platformFrame_->present(*backContext_, area);
}

void CFrame::platformOnFocusChanged(bool hasFocus) {
    PlatformEvent event(*this);
    // The window lost the keyboard: the view that had it loses it too (an edit box accepts).
    if (!hasFocus) setFocusView(nullptr);
}
