/*
 * SetUp installs the build platform before it creates a 600 by 200 offscreen frame that reports to
 * editor, then adds a hint label across x 300 to 500, read through hint(). The input helpers feed
 * the frame's platform entry points in frame coordinates: press, move and release for the mouse,
 * click as a press then a release, key and type for the keyboard. pixel() runs idle first so
 * pending redraws reach the back buffer before it is read.
 */
#pragma once
// An offscreen frame holding the controls under test, with a listener and an editor that record
// what reaches them, and the input a user would give, sent as the window would send it.

#include <gtest/gtest.h>

#include "controls/CHelpHintLabel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestPlatform.h"

namespace controlstest {

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        velunor::testing::installBuildPlatform();
        frame = guitest::makeOffscreenFrame(600, 200, &editor);
        hints = new CHelpHintLabel(CRect(300, 0, 500, 14));
        frame->addView(hints);
    }
    void TearDown() override { frame->close(); }

    template <typename T>
    T* add(T* view) {
        frame->addView(view);
        return view;
    }
    void press(CPoint p, int32 buttons = kLButton) { frame->platformOnMouseDown(p, buttons); }
    void move(CPoint p, int32 buttons = kLButton) { frame->platformOnMouseMoved(p, buttons); }
    void release(CPoint p, int32 buttons = 0) { frame->platformOnMouseUp(p, buttons); }
    void click(CPoint p, int32 buttons = kLButton) {
        press(p, buttons);
        // The release keeps any modifier bits but drops the button bits, since no button is held
        // once it is up.
        release(p, buttons & ~kMouseButtonMask);
    }
    void hover(CPoint p) { frame->platformOnMouseMoved(p, 0); }
    void wheel(CPoint p, float distance, int32 buttons = 0) {
        frame->platformOnMouseWheel(p, kMouseWheelAxisY, distance, buttons);
    }
    // Returns the frame's answer: the tests read 1 as a key the box used and -1 as one left to the
    // host.
    int32 key(unsigned char virt, int32 character = 0, unsigned char modifier = 0) {
        VstKeyCode k{character, virt, modifier};
        return frame->platformOnKeyDown(k);
    }
    void type(const char* ascii) {
        // Each byte goes as a character code with no virtual key, one key-down per byte.
        for (const char* c = ascii; *c; ++c) key(0, *c);
    }
    std::string hint() const { return hints->getText(); }
    guitest::Rgba pixel(int x, int y) {
        frame->idle();
        return guitest::pixelAt(frame->getBackBuffer(), x, y);
    }

    guitest::RecordingListener listener;
    guitest::RecordingEditor editor;
    CFrame* frame = nullptr;
    CHelpHintLabel* hints = nullptr;
};

}  // namespace controlstest
