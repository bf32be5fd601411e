/*
 * Wraps the back panel's views so that a click none of them takes reports the close button, preset
 * to 1, to the listener, and the click counts as handled.
 */
#include "panels/CQVXBackPanelContainer.h"

#include "controls/CQVXOnOffButton.h"
#include "gui/CControlListener.h"

CQVXBackPanelContainer::CQVXBackPanelContainer(const CRect& size, CControlListener* listener)
    : CViewContainer(size), closeButton_(new CQVXOnOffButton(size, listener, kCloseTag, nullptr)), listener_(listener) {
    closeButton_->setValue(1.0f);
}

CQVXBackPanelContainer::~CQVXBackPanelContainer() {
    if (closeButton_) closeButton_->forget();
    closeButton_ = nullptr;
}

CMouseEventResult CQVXBackPanelContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // A child view that handled the click keeps it, so only clicks on free spots close the panel.
    if (result != kMouseEventNotHandled) return result;
    if (closeButton_ && listener_) listener_->valueChanged(closeButton_);
    return kMouseEventHandled;
}
