// The trim field's edit end to end on a private Xvfb server: a click on the field, keys typed on
// the keyboard, Return, and the listener reads the text.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "controls/CMyTextEdit.h"
#include "editor/MyFrame.h"
#include "gui/AEffGUIEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/X11EditorFixture.h"

namespace {

// Collects every text the edited field reports, in order, so the test can check that exactly one
// report arrives and that it arrives only after Return.
struct TextListener : CControlListener {
    std::vector<std::string> texts;
    void valueChanged(CControl* control) override {
        char buffer[64];
        // The cast assumes the reporting control is the text field, the only control this listener
        // is given; copyText fills the 64-byte buffer, which then becomes one entry.
        static_cast<CQVXTextEdit*>(control)->copyText(buffer, sizeof buffer);
        texts.emplace_back(buffer);
    }
};

class FieldEditor : public AEffGUIEditor {
public:
    FieldEditor(AudioEffect* effect, CControlListener& listener) : AEffGUIEditor(effect), listener_(listener) {
        rect.right = 200;
        rect.bottom = 60;
    }
    // Without a parent window nothing is built; if the frame fails to open, the editor is closed
    // again and false returned, so the field is only ever added to a frame that opened.
    bool open(void* parent) override {
        if (!parent) return false;
        AEffGUIEditor::open(parent);
        auto* f = new MyFrame(CRect(0, 0, 200, 60), parent, this);
        frame = f;
        if (!f->isOpen()) {
            close();
            return false;
        }
        CBitmap* face = guitest::makeFilmStrip(200, 60, 1);
        // The field covers (20,20)-(68,35), takes tag 68 and starts with "+0.0 dB"; the test's
        // click at (30,27) falls inside it.
        field = new CMyTextEditAH(CRect(20, 20, 68, 35), &listener_, 68, "+0.0 dB", face, false);
        face->forget();
        field->setFont(kNormalFontVerySmall);
        field->setFontColor(MakeCColor(170, 170, 170));
        frame->addView(field);
        return true;
    }
    CMyTextEditAH* field = nullptr;

private:
    CControlListener& listener_;
};

class TextEditWindow : public guitest::X11EditorFixture {
protected:
    void SetUp() override {
        X11EditorFixture::SetUp();
        // The editor is made only when the fixture's X window is ready; otherwise editor stays
        // null.
        if (!windowReady()) return;
        editor = new FieldEditor(&effect, listener);
    }

    TextListener listener;
    FieldEditor* editor = nullptr;
};

}  // namespace

TEST_F(TextEditWindow, ClickTypeReturnAndTheListenerReadsTheText) {
    // The X window id is passed as the parent pointer; a return of 1 means the editor opened.
    ASSERT_EQ(effect.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))), 1);
    // The window must be on the screen before the pointer can reach it.
    ASSERT_TRUE(idleUntil([&] {
        // Asks the server for the parent's child windows and counts the frame as shown once any
        // child is viewable; the list from XQueryTree is freed with XFree.
        Window root, parentOfChild, *children = nullptr;
        unsigned int n = 0;
        bool viewable = false;
        if (XQueryTree(display, parent, &root, &parentOfChild, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) {
                XWindowAttributes a;
                viewable = viewable || (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable);
            }
            if (children) XFree(children);
        }
        return viewable;
    }));
    click(30, 27);
    // Editing has started and the frame holds a focus view before any key is sent, so the keys
    // reach the edit box.
    ASSERT_TRUE(idleUntil([&] { return editor->field->isEditing() && editor->getFrame()->getFocusView(); }));
    for (KeySym sym : {XK_minus, XK_3, XK_period, XK_5}) type(sym);
    ASSERT_TRUE(idleUntil([&] {
        return editor->field->getEditBox() && editor->field->getEditBox()->getText() == "-3.5";
    }));
    // Typing alone reports nothing; the listener is told only on commit.
    EXPECT_TRUE(listener.texts.empty());
    type(XK_Return);
    ASSERT_TRUE(idleUntil([&] { return !listener.texts.empty(); }));
    // Return commits once: one report with the typed text, editing ends, and the field keeps
    // "-3.5" in place of its initial text.
    EXPECT_EQ(listener.texts, std::vector<std::string>{"-3.5"});
    EXPECT_FALSE(editor->field->isEditing());
    EXPECT_STREQ(editor->field->getText(), "-3.5");
}
