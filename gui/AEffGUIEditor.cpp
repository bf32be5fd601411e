/*
 * Base VST editor: the constructor registers it with the effect, getRect reports the 1x layout
 * times the zoom, idle and key events go to the frame, and edit gestures and resize requests go
 * back through the effect.
 */
#include "gui/AEffGUIEditor.h"

#include <cmath>

#include "gui/CFrame.h"
#include "host/AudioEffect.h"

// One value shared by every editor in the process, circular until the host sets another.
velunor::Relaxed<VstInt32> AEffGUIEditor::knobMode_{kCircularMode};

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) close();
}

VstInt32 AEffGUIEditor::scaled(VstInt32 units) const {
    // Rounds to the nearest pixel: at zoom 1.5, 301 units become lround(451.5) = 452.
    return zoom_ == 1.0 ? units : static_cast<VstInt32>(std::lround(units * zoom_));
}

bool AEffGUIEditor::getRect(ERect** out) {
    if (!out) return false;
    // Kept in a member because the host receives a pointer to it after the call returns.
    windowRect_ = ERect{static_cast<VstInt16>(scaled(rect.top)), static_cast<VstInt16>(scaled(rect.left)),
                        static_cast<VstInt16>(scaled(rect.bottom)), static_cast<VstInt16>(scaled(rect.right))};
    *out = &windowRect_;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    return true;
}

void AEffGUIEditor::close() {
    if (CFrame* f = frame) {
        // Cleared before closing so idle or key calls arriving during the close find no frame.
        frame = nullptr;
        f->close();
    }
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (inIdle_ || !frame) return;
    inIdle_ = true;
    frame->idle();
    inIdle_ = false;
}

bool AEffGUIEditor::onKeyDown(const VstKeyCode& key) {
    VstKeyCode copy = key;
    // A key counts as handled only when the frame returns 1.
    return frame && frame->onKeyDown(copy) == 1;
}
bool AEffGUIEditor::onKeyUp(const VstKeyCode& key) {
    VstKeyCode copy = key;
    return frame && frame->onKeyUp(copy) == 1;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode_ = mode;
    return true;
}

void AEffGUIEditor::beginEdit(int32 index) {
    if (effect_) effect_->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32 index) {
    if (effect_) effect_->endEdit(index);
}

bool AEffGUIEditor::sizeWindow(VstInt32 width, VstInt32 height) {
    // Only an AudioEffectX can ask the host to resize; otherwise this returns false.
    auto* effectX = dynamic_cast<AudioEffectX*>(effect_);
    return effectX && effectX->sizeWindow(scaled(width), scaled(height));
}
