#include "editor/TemepleteEditor.h"

#include "editor/EditorZoom.h"
#include "editor/MyFrame.h"
#include "gui/CFontDesc.h"
#include "effect/Templete.h"
#include "panels/CQVXMeterFULLPANEL.h"
#include "panels/CQVXPPMMeterFULLPANEL.h"
#include "panels/CQVXRMSMeterFULLPANEL.h"
#include "panels/CQVXVUMeterFULLPANEL.h"
#include "strips/StripFiltersSafeEditor.h"
#include "strips/StripLabelSafeEditor.h"

namespace {

using namespace velunor;

// The strips' heights, open and closed.
constexpr int kFiltersOpen = 53;
constexpr int kFiltersClosed = 13;
constexpr int kLabelOpen = 39;
constexpr int kLabelClosed = 13;

int onOff(float v) { return static_cast<int>(v + 0.5f); }
// The front panels' controls and the strips' open/close buttons; the strips automate their own.
bool isAutomated(int32 tag) { return (tag >= kProcess && tag <= kShowFilters) || tag == kShowLabel; }

}  // namespace

std::atomic<int> TemepleteEditor::openWindows_{0};

TemepleteEditor::TemepleteEditor(Templete* effect) : CPresetSystemEditor(effect), templete_(effect) {
    auto* background = new CBitmap(kBackgroundPicture);
    if (background->isLoaded())
        background_ = background;
    else
        background->forget();
    rect = ERect{0, 0, kInitialHeight, kWidth};
}

AEffEditor* TemepleteEditor::make(AudioEffect* effect) {
    auto* templete = dynamic_cast<Templete*>(effect);
    return templete ? new TemepleteEditor(templete) : nullptr;
}

TemepleteEditor::~TemepleteEditor() {
    // The effect deletes its editor from its base's destructor, when it is a Templete no more:
    // the window goes without a word to it, and it is reached as the AudioEffect it still is.
    if (frame) closeWindow();
    if (background_) background_->forget();
    if (AudioEffect* e = getEffect()) e->setEditor(nullptr);
}

int TemepleteEditor::windowHeight(bool strips, bool filtersOpen, bool labelOpen) {
    if (!strips) return kFrontPanelHeight;
    return kFrontPanelHeight + (filtersOpen ? kFiltersOpen : kFiltersClosed) + (labelOpen ? kLabelOpen : kLabelClosed);
}

CQVXMeterFULLPANEL* TemepleteEditor::panel(MeterType meter) const {
    const int number = meterNumber(meter);
    if (number < 0 || number >= kMeterTypeCount) return nullptr;
    return panels_[static_cast<std::size_t>(number)].get();
}

void TemepleteEditor::chooseZoom() {
    // The open window keeps the zoom it opened at.
    if (!frame) setZoom(velunor::chooseEditorZoom());
}

bool TemepleteEditor::getRect(ERect** out) {
    chooseZoom();
    return CPresetSystemEditor::getRect(out);
}

bool TemepleteEditor::open(void* parentWindow) {
    // A second open without a close takes the window to the new parent: the first window, with
    // its display connection and back buffer, goes before another is made.
    if (frame) close();
    parentWindow_ = parentWindow;
    if (!background_ || !parentWindow || !templete_) return false;
    uiThread_ = std::this_thread::get_id();
    chooseZoom();
    CPresetSystemEditor::open(parentWindow);

    auto* myFrame = new MyFrame(CRect(rect.left, rect.top, rect.left + kWidth, rect.top + kInitialHeight),
                                parentWindow, this, getZoom());
    if (!myFrame->isOpen()) {
        myFrame->forget();
        CPresetSystemEditor::close();
        parentWindow_ = nullptr;
        return false;
    }
    frame = myFrame;
    frame->setBackground(background_);

    setKnobMode(kLinearKnobMode);
    currentMeter_.reset();
    stripCache_ = {-1, -1, -1};

    panels_[0] = std::make_unique<CQVXVUMeterFULLPANEL>(this, templete_);
    panels_[1] = std::make_unique<CQVXRMSMeterFULLPANEL>(this, templete_);
    panels_[2] = std::make_unique<CQVXPPMMeterFULLPANEL>(this, templete_);
    for (auto& p : panels_) p->open(frame, nullptr);

    selectMeter(templete_->getParameter(kMeter));
    filtersStrip_ = std::make_unique<StripFiltersSafeEditor>(this, templete_);
    labelStrip_ = std::make_unique<StripLabelSafeEditor>(this, templete_);
    filtersStrip_->open(frame);
    labelStrip_->open(frame);
    filtersStrip_->setPanels(panels_[0]->hintLabel(), panels_[1]->hintLabel(), panels_[2]->hintLabel());
    labelStrip_->setPanels(panels_[0]->hintLabel(), panels_[1]->hintLabel(), panels_[2]->hintLabel());
    // The layout of selectMeter came before the strips existed: this one places them.
    stripCache_ = {-1, -1, -1};
    layoutStrips();
    templete_->blockClock().setEditorWindowOpen(true);
    openWindows_.fetch_add(1);
    return true;
}

void TemepleteEditor::close() {
    if (templete_) templete_->blockClock().setEditorWindowOpen(false);
    closeWindow();
}

void TemepleteEditor::closeWindow() {
    const bool hadWindow = frame != nullptr;
    parentWindow_ = nullptr;
    if (labelStrip_) labelStrip_->close();
    if (filtersStrip_) filtersStrip_->close();
    labelStrip_.reset();
    filtersStrip_.reset();
    for (auto& p : panels_)
        if (p) p->close();
    for (auto& p : panels_) p.reset();
    CPresetSystemEditor::close();
    // The standard fonts' descriptions live as long as the library, and their platform fonts
    // hold system resources (on Windows a GDI+ session, which must not end inside DllMain, as it
    // would when the library unloads): they go with the last window, and come again with the next.
    if (hadWindow) {
        if (openWindows_.fetch_sub(1) == 1) CFontDesc::releaseAllPlatformFonts();
    }
}

double TemepleteEditor::blockPhase() const {
    const double now = frame ? frame->getTicks() * 0.001 : 0.0;
    const double duration = templete_->lastBlockDuration();
    // Before the first block there is no duration to divide by.
    if (!(duration > 0.0)) return 0.0;
    const double phase = (now - templete_->lastBlockTime()) / duration;
    return phase > 0.0 ? phase : 0.0;
}

void TemepleteEditor::idle() {
    if (frame) {
        mailbox_.drain([this](VstInt32 index, float value) { applyParameter(index, value); });
        if (labelStrip_) labelStrip_->idle();
        if (CQVXMeterFULLPANEL* p = panel(currentMeter())) p->idle(blockPhase());
    }
    // Last, so that the frame draws the needles of this tick: the base lets the frame handle the
    // window's events and redraw, then reports a manual that failed to open.
    CPresetSystemEditor::idle();
}

void TemepleteEditor::setParameter(VstInt32 index, float value) {
    if (!onUserInterfaceThread()) {
        mailbox_.post(index, value);
        return;
    }
    mailbox_.discard(index);
    applyParameter(index, value);
}

void TemepleteEditor::applyParameter(VstInt32 index, float value) {
    if (!frame) return;
    switch (index) {
    case kProcess:
        if (filtersStrip_) filtersStrip_->setProcessState(value);
        break;
    case kMeter: selectMeter(value); break;
    case kStrips:
    case kShowFilters:
    case kShowLabel: layoutStrips(); break;
    default: break;
    }
    if (labelStrip_) labelStrip_->setParameter(index, value);
    if (filtersStrip_) filtersStrip_->setParameter(index, value);
    for (auto& p : panels_)
        if (p) p->parameterChanged(index, value);
}

void TemepleteEditor::valueChanged(CControl* control) {
    CPresetSystemEditor::valueChanged(control);
    if (!control) return;
    const int32 tag = control->getTag();
    if (isAutomated(tag)) {
        templete_->setParameterAutomated(tag, control->getValue());
        control->setDirty(true);
    }
    if (CQVXMeterFULLPANEL* p = panel(currentMeter())) p->controlChanged(control);
    if (labelStrip_) labelStrip_->valueChanged(control);
    if (filtersStrip_) filtersStrip_->valueChanged(control);
}

void TemepleteEditor::selectMeter(float value) {
    const auto meter = static_cast<MeterType>(static_cast<int>(value * 2.0f + 0.5f));
    if (meter == currentMeter_) return;
    currentMeter_ = meter;
    if (CQVXMeterFULLPANEL* chosen = panel(meter)) {
        for (auto& p : panels_)
            if (p) p->detach();
        chosen->refresh();
    }
    stripCache_[0] = -1;
    layoutStrips();
}

void TemepleteEditor::layoutStrips() {
    if (!frame || !templete_) return;
    const std::array<int, 3> now{onOff(templete_->getParameter(kStrips)), onOff(templete_->getParameter(kShowFilters)),
                                 onOff(templete_->getParameter(kShowLabel))};
    if (now == stripCache_) return;
    stripCache_ = now;
    // The window follows the strip parameters even while the strip holders are missing; the
    // holders are placed only when they exist. With Strips off they stay where they were, below
    // the window's edge.
    if (now[0] == 1 && filtersStrip_ && labelStrip_) {
        const CPoint filtersAt(0, kFrontPanelHeight);
        if (now[1] == 1) filtersStrip_->showOpen(filtersAt, currentMeter());
        else filtersStrip_->showClosed(filtersAt, currentMeter());
        const CPoint labelAt(0, kFrontPanelHeight + (now[1] == 1 ? kFiltersOpen : kFiltersClosed));
        if (now[2] == 1) labelStrip_->showOpen(labelAt, currentMeter());
        else labelStrip_->showClosed(labelAt, currentMeter());
    }
    // The window is resized only when the height changes, so a meter switch asks the host for
    // nothing; yet a switch applied at idle may come before a strip change that was posted with
    // it, and then the switch's layout is the one that must resize.
    resizeEditor(windowHeight(now[0] == 1, now[1] == 1, now[2] == 1));
}

void TemepleteEditor::resizeEditor(int height) {
    if (!frame || height <= 0) return;
    if (rect.bottom - rect.top == height) {
        if (frame->getHeight() != height) frame->setSize(frame->getWidth(), height);
        return;
    }
    rect.bottom = static_cast<VstInt16>(rect.top + height);
    frame->setSize(frame->getWidth(), height);
    sizeWindow(rect.right, rect.bottom);
    frame->invalid();
    frame->setDirty(true);
}
