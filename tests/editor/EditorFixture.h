#pragma once
// The plug-in's effect with its real editor, opened on an offscreen window: the platform's fonts
// and clock are the Linux ones, only the window is replaced by one that shows nothing, so tests
// drive the frame with synthetic events and read its back buffer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/CHelpHintLabel.h"
#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "effect/LastChoices.h"
#include "effect/Templete.h"
#include "gui/CFrame.h"
#include "meters/CalibrationStores.h"
#include "panels/CQVXMeterFULLPANEL.h"
#include "tests/support/OffscreenPlatform.h"
#include "tests/support/TestSettingsStore.h"

namespace editortest {

struct HostLog {
    std::vector<std::pair<VstInt32, VstInt32>> resizes;  // (width, height)
    std::vector<std::pair<VstInt32, float>> automations;
};

inline HostLog& hostLog() {
    static HostLog log;
    return log;
}

extern "C" inline VstIntPtr editorTestHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                                           float opt) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterAutomate: hostLog().automations.emplace_back(index, opt); return 0;
        case audioMasterSizeWindow:
            hostLog().resizes.emplace_back(index, static_cast<VstInt32>(value));
            return 1;
        default: return 0;
    }
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        velunor::testing::installBuildPlatform();  // the clock
        setPlatformFactory(&platform_);
        velunor::LastChoices::meterType = velunor::MeterType::VU;
        velunor::reloadCalibrationStores();
        velunor::setEditorFactory([](AudioEffect* e) -> AEffEditor* {
            return new TemepleteEditor(static_cast<Templete*>(e));
        });
        effect = std::make_unique<Templete>(&editorTestHost);
        editor = static_cast<TemepleteEditor*>(effect->getEditor());
        hostLog() = {};
    }
    void TearDown() override {
        effect.reset();
        velunor::setEditorFactory(nullptr);
        setPlatformFactory(nullptr);
    }

    bool openEditor() { return editor->open(&parent_); }
    CFrame* frame() const { return editor->getFrame(); }
    CQVXMeterFULLPANEL* shown() const { return editor->panel(editor->currentMeter()); }
    void press(CPoint p) { frame()->platformOnMouseDown(p, kLButton); }
    void click(CPoint p) {
        frame()->platformOnMouseDown(p, kLButton);
        if (frame()) frame()->platformOnMouseUp(p, 0);
    }
    void hover(CPoint p) { frame()->platformOnMouseMoved(p, 0); }
    void key(unsigned char virt, int32 character = 0) {
        VstKeyCode k{character, virt, 0};
        frame()->platformOnKeyDown(k);
    }
    std::string hint() const { return shown()->hintLabel()->getText(); }
    ERect editorRect() const {
        ERect* r = nullptr;
        editor->getRect(&r);
        return *r;
    }
    int windowHeight() const { return editorRect().bottom - editorRect().top; }
    int windowWidth() const { return editorRect().right - editorRect().left; }
    // What the desktop asks of the next window's zoom.
    void setDesktopZoom(double zoom) { platform_.desktopZoom = zoom; }

    std::unique_ptr<Templete> effect;
    TemepleteEditor* editor = nullptr;

private:
    velunor::testing::OffscreenPlatform platform_;
    int parent_ = 0;
};

// The same with a settings store of the test suite's own, empty when each test starts.
class EditorWithSettingsFixture : public EditorFixture {
protected:
    void SetUp() override {
        store_ = velunor::test::freshTestSettingsStore(
            ::testing::UnitTest::GetInstance()->current_test_suite()->name());
        velunor::setSettingsStore(store_.get());
        EditorFixture::SetUp();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        velunor::setSettingsStore(nullptr);
        store_.reset();
    }

    std::unique_ptr<velunor::SettingsStore> store_;
};

}  // namespace editortest
