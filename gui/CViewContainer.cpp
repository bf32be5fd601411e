/*
 * Holds an ordered list of child views and passes drawing, invalidation and mouse input through
 * them, moving between the parent's coordinates and its own with getLocalOrigin. Drawing goes
 * through the children in order, so later ones paint on top, while hit tests and mouse downs go
 * from the last child back. The view that takes a mouse down is kept in mouseDownView_ and gets
 * the moves and the up that follow, until the up, a refusal or its removal clears it. Children are
 * held through remember/forget: addView takes the caller's reference and removeView with
 * withForget releases it.
 */
#include "gui/CViewContainer.h"

#include <algorithm>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

// Releases every child still held, from the last one back.
CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
    // A view sits in one container at a time: null, a view already here and a view with another
    // parent are all refused, and the caller keeps its reference.
    if (!view || isChild(view) || view->getParentView()) return false;
    children_.push_back(view);
    view->setParentView(this);
    // A child added before this container is in a frame is attached later, by the loop in
    // attached().
    if (getFrame()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end()) return false;
    // Out first, then the area is redrawn: a view asked to redraw while still inside would paint
    // itself there once more and then stay on screen.
    children_.erase(it);
    if (view->isVisible()) {
        // The view leaves with its own flag cleared.
        view->setDirty(false);
        invalidChildArea(view->getViewSize());
    }
    // Drops the mouse capture, so later moves and ups never reach a view that has left.
    if (mouseDownView_ == view) mouseDownView_ = nullptr;
    // removed() only pairs with an earlier attached(); a view that was never in a frame is not
    // told.
    if (view->getFrame()) view->removed(this);
    view->setParentView(nullptr);
    if (withForget) view->forget();
    return true;
}

void CViewContainer::invalidChildArea(const CRect& area) {
    CFrame* frame = getFrame();
    // Nothing is invalidated unless this container hangs in a frame or is the frame itself.
    if (!frame || !(getParentView() || frame == this)) return;
    CRect inFrame = area;
    // With origin (100, 40), the child area (5, 5, 25, 15) is invalidated as (105, 45, 125, 55) in
    // the frame.
    const CPoint origin = localToFrame(CPoint(0, 0)) + getLocalOrigin();
    frame->invalidFrameRect(inFrame.offset(origin.x, origin.y));
}

bool CViewContainer::removeAll(bool withForget) {
    while (!children_.empty()) removeView(children_.back(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

CView* CViewContainer::getView(int32 index) const {
    return index >= 0 && index < getNbViews() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep, bool mouseEnabledOnly) const {
    // `where` is in the parent's coordinates: with local origin (10, 20), the point (15, 25)
    // becomes (5, 5), the same coordinates the children's rectangles use.
    const CPoint local = where - getLocalOrigin();
    // Going from the last child back means the view painted on top wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getViewSize().pointInside(local)) continue;
        if (mouseEnabledOnly && !v->getMouseEnabled()) continue;
        if (deep) {
            if (auto* container = dynamic_cast<CViewContainer*>(v)) {
                // A container with no matching view inside is itself the answer.
                if (CView* inner = container->getViewAt(local, true, mouseEnabledOnly)) return inner;
            }
        }
        return v;
    }
    return nullptr;
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size_); }

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect) {
    if (CBitmap* background = getBackground()) {
        // The bitmap covers the whole container; the clip that drawRect set limits what is
        // painted.
        CRect local(0, 0, getWidth(), getHeight());
        background->draw(context, local, backgroundOffset_, getAlphaValue());
    } else if (!getTransparency()) {
        context->setFillColor(backgroundColor_);
        CRect area = updateRect;
        context->drawRect(area.bound(CRect(0, 0, getWidth(), getHeight())), kDrawFilled);
    }
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect) {
    for (CView* v : children_) {
        if (!v->isVisible()) continue;
        CRect area = v->getViewSize();
        if (!area.rectOverlap(updateRect)) continue;
        area.bound(updateRect);
        // Every draw ends marking its view clean, even one cut to a part of the view: a view
        // waiting to be redrawn must still be redrawn whole.
        const bool wasDirty = v->CView::isDirty();
        // Saving and restoring keeps one child's clip from reaching the next.
        context->saveGlobalState();
        context->setClipRect(area);
        v->drawRect(context, area);
        context->restoreGlobalState();
        if (wasDirty) v->setDirty(true);
    }
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    // updateRect is in the parent's coordinates; from here on everything is in our own.
    const CPoint origin = getLocalOrigin();
    CRect local = updateRect;
    local.offset(-origin.x, -origin.y);
    context->saveGlobalState();
    // Offsets add up through nesting: an outer origin of (10, 10) and an inner one of (5, 0) put
    // the inner children at (15, 10).
    context->setOffset(context->getOffset() + origin);
    // The clip also stays within the container's own bounds when the update rectangle reaches past
    // them.
    context->setClipRect(local.bound(CRect(0, 0, getWidth(), getHeight())));
    drawBackgroundRect(context, local);
    drawChildren(context, local);
    context->restoreGlobalState();
    setDirty(false);
}

bool CViewContainer::isDirty() const {
    // Dirty through its own flag or through any visible child, and through the children of those,
    // since isDirty is virtual.
    if (CView::isDirty()) return true;
    return std::any_of(children_.begin(), children_.end(),
                       [](const CView* v) { return v->isVisible() && v->isDirty(); });
}

void CViewContainer::takeDirtyRects(std::vector<CRect>& rects) {
    const CPoint origin = localToFrame(CPoint(0, 0)) + getLocalOrigin();
    for (CView* v : children_) {
        // Hidden views show nothing, so they are cleaned without adding a rectangle.
        if (!v->isVisible()) {
            v->setDirty(false);
            continue;
        }
        if (!v->isDirty()) continue;
        auto* container = dynamic_cast<CViewContainer*>(v);
        // A plain view, or a container with its own flag set, goes in whole; a container that is
        // dirty only through its children is searched instead, so that only their rectangles go
        // in.
        if (v->CView::isDirty() || !container) {
            CRect r = v->getViewSize();
            rects.push_back(r.offset(origin.x, origin.y));
            v->setDirty(false);
            // Its whole area is drawn, which includes every view inside it.
            if (container) container->markClean();
        } else {
            container->takeDirtyRects(rects);
        }
    }
}

void CViewContainer::markClean() {
    for (CView* v : children_) {
        v->setDirty(false);
        if (auto* container = dynamic_cast<CViewContainer*>(v)) container->markClean();
    }
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CPoint local = where - getLocalOrigin();
    // A copy: a handler may add or remove views.
    std::vector<CView*> candidates(children_.rbegin(), children_.rend());
    for (CView* v : candidates) {
        // isChild is checked again because an earlier handler may have removed a later candidate.
        if (!isChild(v) || !v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons)) continue;
        CPoint p = local;
        // The handler may remove the view, or close the whole frame.
        v->remember();
        CMouseEventResult result = v->onMouseDown(p, buttons);
        const bool stillChild = isChild(v);
        const bool transparent = v->getTransparency();
        v->forget();
        // Every result other than not handled or not implemented ends the search. Only
        // kMouseEventHandled from a view that is still a child makes it the target of the moves
        // and the up that follow.
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented) {
            if (result == kMouseEventHandled && stillChild) mouseDownView_ = v;
            return result;
        }
        // A view that refused lets the click through to views beneath it only while it is
        // transparent and still here.
        if (!transparent || !stillChild) return kMouseEventNotHandled;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // The up goes to the captured view without a hit test, even when the pointer has left it.
    CView* view = mouseDownView_;
    if (!view) return kMouseEventNotHandled;
    view->remember();
    CPoint p = where - getLocalOrigin();
    CMouseEventResult result = view->onMouseUp(p, buttons);
    // Capture ends whatever the view answers.
    mouseDownView_ = nullptr;
    view->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CView* view = mouseDownView_;
    if (!view) return kMouseEventNotHandled;
    CPoint p = where - getLocalOrigin();
    CMouseEventResult result = view->onMouseMoved(p, buttons);
    // Handled and not implemented keep the capture. Only kMouseEventNotHandled ends it, and only
    // when the handler has not already changed mouseDownView_.
    if (result != kMouseEventHandled && result != kMouseEventNotImplemented && mouseDownView_ == view) {
        // The view wants no more of this gesture.
        if (result == kMouseEventNotHandled) mouseDownView_ = nullptr;
    }
    return result;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons) {
    const CPoint local = where - getLocalOrigin();
    // Only the topmost view that is hit gets the wheel, and its answer stands; unlike a mouse
    // down, nothing falls through.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons)) continue;
        return v->onWheel(local, axis, distance, buttons);
    }
    return false;
}

bool CViewContainer::attached(CView* parent) {
    // The container is attached first, so its children can reach the frame through it.
    CView::attached(parent);
    for (CView* v : children_) v->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent) {
    // No event for the captured view comes through here once the container has left its frame.
    mouseDownView_ = nullptr;
    for (CView* v : children_) {
        if (v->getFrame()) v->removed(this);
        // Each child stays in children_ and keeps this container as its parent, so a later
        // attached() reaches it again.
        v->setParentView(this);
    }
    return CView::removed(parent);
}

void CViewContainer::clearMouseDownView(const CView* view) {
    if (mouseDownView_ == view) mouseDownView_ = nullptr;
}
