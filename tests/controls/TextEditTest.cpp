// The in-place text edit: opening, typing, accepting, cancelling, losing the focus, the limits,
// and the pen of the tape label; plus the parser the owners read typed numbers with.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlsFixture.h"
#include "controls/CMyTextEdit.h"
#include "controls/CQVXCustomFont.h"
#include "controls/CQVXTapeLabel.h"
#include "controls/NumberText.h"
#include "gui/AEffGUIEditor.h"
#include "gui/Utf8Text.h"
#include "gui/VirtualKeys.h"
#include "tests/support/OffscreenPlatform.h"

using namespace controlstest;

namespace {

// The listener of an edit reads its text when told, as the panels do.
struct TextListener : guitest::RecordingListener {
    // Each accepted text in order; the base's changes keep the notifications themselves.
    std::vector<std::string> texts;
    void valueChanged(CControl* control) override {
        RecordingListener::valueChanged(control);
        char buffer[64];
        // copyText cuts to the buffer, as the five-byte case below shows, so a longer text cannot
        // overrun these 64 bytes.
        static_cast<CQVXTextEdit*>(control)->copyText(buffer, sizeof buffer);
        texts.emplace_back(buffer);
    }
};

class TextEdits : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        face = guitest::makeFilmStrip(600, 200, 1);
        // The trim value field of a front panel.
        trim = add(new CMyTextEditAH(CRect(530, 146, 578, 161), &texts, 68, "+0.0 dB", face, false));
        trim->setFont(kNormalFontVerySmall);
        trim->setFontColor(MakeCColor(170, 170, 170));
        trim->setHintLabel(hints);
        // A second edit, tag 70, for the tests that move the focus from one field to another.
        other = add(new CMyTextEdit(CRect(100, 100, 200, 115), &texts, 70, "1000", face, false));
    }
    void TearDown() override {
        ControlsFixture::TearDown();
        // The frame closes before the face is dropped, since the fields draw from it.
        face->forget();
    }
    CTextEditBox* box() const { return trim->getEditBox(); }

    TextListener texts;
    CBitmap* face = nullptr;
    CMyTextEditAH* trim = nullptr;
    CMyTextEdit* other = nullptr;
};

}  // namespace

TEST_F(TextEdits, ClickOpensTheBoxWithAllTextSelectedAndReturnAccepts) {
    click(CPoint(540, 150));
    ASSERT_TRUE(trim->isEditing());
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(CQVXTextEdit::activeEdit(), trim);
    EXPECT_EQ(frame->getFocusView(), box());
    EXPECT_EQ(box()->getText(), "+0.0 dB");
    EXPECT_EQ(box()->getSelectionStart(), 0u);
    EXPECT_EQ(box()->getSelectionEnd(), 7u);
    EXPECT_STREQ(trim->getText(), "");  // the field shows only its background under the box
    // The box: f + 3 high around the centre of the field's rectangle moved one pixel up (f = 9):
    // trunc(trunc(145 + 7.5) - 4.5 - 1) = 146.
    EXPECT_EQ(box()->getViewSize(), CRect(530, 146, 578, 158));

    type("-6.5");
    EXPECT_EQ(box()->getText(), "-6.5");
    EXPECT_TRUE(texts.changes.empty());
    EXPECT_EQ(key(VKEY_RETURN), 1);
    EXPECT_FALSE(trim->isEditing());
    EXPECT_EQ(trim->getEditBox(), nullptr);
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    // hints, trim and other remain; the box was a fourth view while it existed.
    EXPECT_EQ(frame->getNbViews(), 3);  // the box is gone
    ASSERT_EQ(texts.texts, std::vector<std::string>{"-6.5"});
    // The listener hears the text while the editor is between begin and end for tag 68.
    EXPECT_TRUE(texts.changes[0].editing);  // told between beginEdit and endEdit
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 68", "end 68"}));
    EXPECT_STREQ(trim->getText(), "-6.5");
    EXPECT_EQ(trim->getValue(), 0.0f);  // an edit never changes the value
}

TEST_F(TextEdits, EndingKeys) {
    struct Case {
        unsigned char virt;
        bool accepted;
    } cases[] = {{VKEY_RETURN, true}, {VKEY_ENTER, true}, {VKEY_TAB, true}, {VKEY_ESCAPE, false}};
    for (const Case& c : cases) {
        // Each round starts from the same text, fully selected by the click, so typing "12"
        // replaces it.
        trim->setText("+0.0 dB");
        texts.texts.clear();
        click(CPoint(540, 150));
        type("12");
        key(c.virt);
        EXPECT_FALSE(trim->isEditing());
        EXPECT_STREQ(trim->getText(), c.accepted ? "12" : "+0.0 dB") << int(c.virt);
        // Escape tells the listener nothing.
        EXPECT_EQ(texts.texts.size(), c.accepted ? 1u : 0u);
    }
}

TEST_F(TextEdits, ClickingElsewhereOrTheWindowLosingTheKeyboardAccepts) {
    click(CPoint(540, 150));
    type("3");
    click(CPoint(10, 190));  // on nothing
    EXPECT_FALSE(trim->isEditing());
    EXPECT_EQ(texts.texts, std::vector<std::string>{"3"});

    // A click on another edit accepts this one and opens that one.
    click(CPoint(540, 150));
    type("4");
    click(CPoint(150, 105));
    EXPECT_FALSE(trim->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(CQVXTextEdit::activeEdit(), other);
    EXPECT_EQ(texts.texts.back(), "4");

    // Losing the window's focus accepts too, even untouched: the listener hears "1000", the
    // field's unchanged text.
    frame->platformOnFocusChanged(false);
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(texts.texts.back(), "1000");
    // A click inside the box keeps the edit going.
    click(CPoint(540, 150));
    // The second click lands inside the open box at (545, 152).
    click(CPoint(545, 152));
    EXPECT_TRUE(trim->isEditing());
    key(VKEY_ESCAPE);
}

TEST_F(TextEdits, EditingKeys) {
    struct Case {
        std::vector<VstKeyCode> keys;
        const char* text;
    } cases[] = {
        {{{'x', 0, 0}}, "x"},                                                        // typing replaces the selection
        {{{0, VKEY_END, 0}, {0, VKEY_BACK, 0}}, "+0.0 d"},
        {{{0, VKEY_HOME, 0}, {0, VKEY_DELETE, 0}}, "0.0 dB"},
        {{{0, VKEY_LEFT, 0}, {'<', 0, 0}}, "<+0.0 dB"},                              // left collapses to the start
        {{{0, VKEY_RIGHT, 0}, {0, VKEY_LEFT, 0}, {0, VKEY_LEFT, 0}, {'_', 0, 0}}, "+0.0 _dB"},
        {{{0, VKEY_END, 0}, {0, VKEY_LEFT, MODIFIER_SHIFT}, {0, VKEY_LEFT, MODIFIER_SHIFT}, {0, VKEY_BACK, 0}},
         "+0.0 "},
        {{{0, VKEY_HOME, 0}, {0, VKEY_BACK, 0}, {0, VKEY_END, 0}, {0, VKEY_DELETE, 0}}, "+0.0 dB"},
        {{{0, VKEY_HOME, 0}, {'a', 0, MODIFIER_CONTROL}, {'1', 0, 0}}, "1"},           // Control-A selects all
        {{{0, VKEY_SPACE, 0}}, " "},                                                 // a host's space without a character
        {{{0x0394, 0, 0}, {0x20ac, 0, 0}, {0, VKEY_LEFT, 0}, {0, VKEY_BACK, 0}}, "€"},  // whole characters
    };
    // Each case opens the field with all of its text selected and cancels with Escape afterwards.
    // End then Back removes the final B; Home then Delete removes the +; Right, Left, Left puts
    // the caret before "dB"; Shift-Left twice from the end selects "dB"; Back at the start and
    // Delete at the end change nothing; Δ then € replace the selection, Left steps back over €,
    // and Back removes Δ whole.
    for (const Case& c : cases) {
        trim->setText("+0.0 dB");
        click(CPoint(540, 150));
        // Every key of these cases is one the box uses, so each returns 1.
        for (VstKeyCode k : c.keys) EXPECT_EQ(frame->platformOnKeyDown(k), 1);
        EXPECT_EQ(box()->getText(), c.text);
        key(VKEY_ESCAPE);
    }
    // Keys the box has no use for go back to the host.
    click(CPoint(540, 150));
    // F1 and Control-C are not taken by the box and return -1.
    EXPECT_EQ(key(VKEY_F1), -1);
    EXPECT_EQ(key(0, 'c', MODIFIER_CONTROL), -1);
    key(VKEY_ESCAPE);
    // Without an edit no key is used.
    EXPECT_EQ(key(0, 'a'), -1);
}

TEST_F(TextEdits, KeysTheHostForwardsReachTheBox) {
    struct Editor : AEffGUIEditor {
        // Built without an effect and handed the fixture's frame.
        explicit Editor(CFrame* f) : AEffGUIEditor(nullptr) { frame = f; }
        // Clears the borrowed frame before the base destructor runs.
        ~Editor() override { frame = nullptr; }
    } hostEditor(frame);
    click(CPoint(540, 150));
    EXPECT_TRUE(hostEditor.onKeyDown(VstKeyCode{'7', 0, 0}));
    // Key-ups reach the box too while it edits.
    EXPECT_TRUE(hostEditor.onKeyUp(VstKeyCode{'7', 0, 0}));
    EXPECT_TRUE(hostEditor.onKeyDown(VstKeyCode{0, VKEY_RETURN, 0}));
    EXPECT_EQ(texts.texts, std::vector<std::string>{"7"});
    // After Return nothing is editing, so the host gets the key back.
    EXPECT_FALSE(hostEditor.onKeyDown(VstKeyCode{'7', 0, 0}));
}

TEST_F(TextEdits, TypingStopsAt255CharactersAndAcceptingCutsTo29BytesOnACharacterBoundary) {
    click(CPoint(540, 150));
    // 300 keys alternating 'a' and 'é' (U+00E9, two bytes in UTF-8); the box stops at
    // kMaxCharacters characters.
    for (int i = 0; i < 300; ++i) key(0, i % 2 ? 0x00e9 : 'a');  // 'a' and 'é' (two bytes)
    EXPECT_EQ(utf8::countCharacters(box()->getText()), CTextEditBox::kMaxCharacters);
    key(VKEY_RETURN);
    // 29 bytes would end in the middle of an 'é': the cut keeps 28.
    const std::string accepted = trim->getText();
    // "aé" is 3 bytes, so 9 pairs make 27 and an 'a' makes 28; a 29th byte would be the first half
    // of an 'é'.
    EXPECT_EQ(accepted.size(), 28u);
    EXPECT_EQ(accepted.substr(0, 3), "a\xc3\xa9");
    EXPECT_EQ(texts.texts.back(), accepted);
    char small[5];
    trim->copyText(small, sizeof small);
    // A 5-byte buffer holds 4 bytes and the terminator: 'a', both bytes of 'é', and 'a'.
    EXPECT_STREQ(small, "a\xc3\xa9" "a");
    trim->copyText(nullptr, 10);  // does nothing
}

TEST_F(TextEdits, CancelRestoresTheWholeTextEvenPastTheLimit) {
    const std::string longText = "A field text longer than twenty-nine bytes";
    trim->setText(longText.c_str());
    click(CPoint(540, 150));
    // The box opens with only the first 29 bytes.
    EXPECT_EQ(box()->getText(), longText.substr(0, 29));
    type("x");
    EXPECT_STREQ(trim->getText(), "x");  // the field follows the typing
    key(VKEY_ESCAPE);
    // Escape restores the whole text the field had, not the 29 bytes the box showed.
    EXPECT_EQ(trim->getText(), longText);
    EXPECT_TRUE(texts.texts.empty());
    // Neither the listener nor the editor heard anything.
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(TextEdits, InactiveFieldOpensNothingAndAsksForProcess) {
    // With active 0 the field answers hover with a PROCESS hint and ignores the click.
    trim->active = 0;
    hover(CPoint(540, 150));
    EXPECT_EQ(hint(), "Click PROCESS to activate the Trim");
    click(CPoint(540, 150));
    EXPECT_FALSE(trim->isEditing());
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    hover(CPoint(10, 190));
    EXPECT_EQ(hint(), "");
    trim->active = 1;
    hover(CPoint(540, 150));
    // Once active, hovering shows no hint.
    EXPECT_EQ(hint(), "");
}

TEST_F(TextEdits, RemovingOrDestroyingAnEditingControlCancelsQuietly) {
    click(CPoint(540, 150));
    type("9");
    // remember keeps trim alive past its removal so the test can still read it; forget below
    // releases it.
    trim->remember();
    frame->removeView(trim);  // a panel detached mid-edit
    EXPECT_FALSE(trim->isEditing());
    EXPECT_STREQ(trim->getText(), "+0.0 dB");
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    // hints and other remain; the box left with trim.
    EXPECT_EQ(frame->getNbViews(), 2);  // the box went with it
    trim->forget();
    EXPECT_TRUE(texts.texts.empty());

    click(CPoint(150, 105));
    ASSERT_TRUE(other->isEditing());
    frame->removeView(other);  // released while editing
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    // Only the hint label is left.
    EXPECT_EQ(frame->getNbViews(), 1);
}

TEST_F(TextEdits, ClosingTheFrameMidEditEndsItSafely) {
    click(CPoint(540, 150));
    type("5");
    CFrame* closing = frame;
    // A fresh frame takes the member so TearDown has one to close; the edited frame is closed by
    // hand.
    frame = guitest::makeOffscreenFrame(10, 10, &editor);  // for TearDown
    closing->close();
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    EXPECT_EQ(texts.texts, std::vector<std::string>{"5"});  // losing the focus accepted it
}

TEST_F(TextEdits, BoxDrawsSelectionThenCaret) {
    click(CPoint(540, 150));
    frame->idle();
    // Counts pixels of the box's area within 4 of the selection colour (51, 153, 255).
    auto selectionPixels = [this] {
        int n = 0;
        for (int x = 530; x < 578; ++x)
            for (int y = 147; y < 159; ++y)
                n += guitest::near(guitest::pixelAt(frame->getBackBuffer(), x, y), {51, 153, 255, 255}, 4);
        return n;
    };
    // Opening selects all, so the selection colour fills much of the box.
    EXPECT_GT(selectionPixels(), 50);
    key(VKEY_END);
    frame->idle();
    // End collapses the selection to a caret, leaving no selection colour.
    EXPECT_EQ(selectionPixels(), 0);
    key(VKEY_ESCAPE);
}

// ---------------------------------------------------------------- tape label

class TapeLabel : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        face = guitest::makeFilmStrip(600, 200, 1);
        // A 300 by 40 tape at (50, 100) on a plain face, reporting to texts.
        tape = add(new CQVXTapeLabel(CRect(50, 100, 350, 140), &texts, face));
    }
    void TearDown() override {
        ControlsFixture::TearDown();
        face->forget();
    }
    TextListener texts;
    CBitmap* face = nullptr;
    CQVXTapeLabel* tape = nullptr;
};

TEST_F(TapeLabel, KeepsThirtyEightBytesOnOpenCancelAndAccept) {
    // Tag 69 and kInitialText before any setText.
    EXPECT_EQ(tape->getTag(), 69);
    EXPECT_STREQ(tape->getText(), CQVXTapeLabel::kInitialText);
    const std::string label38 = "Lead vocal, take 12, comp of takes 3-9";
    ASSERT_EQ(label38.size(), 38u);
    tape->setText(label38.c_str());
    click(CPoint(100, 120));
    EXPECT_EQ(tape->getEditBox()->getText(), label38);
    // A 38-byte name survives opening, cancelling and accepting unchanged.
    key(VKEY_ESCAPE);
    EXPECT_EQ(tape->getText(), label38);
    click(CPoint(100, 120));
    key(VKEY_RETURN);
    EXPECT_EQ(tape->getText(), label38);
    EXPECT_EQ(texts.texts.back(), label38);

    click(CPoint(100, 120));
    type("A fifty character track label, which is too long!");
    key(VKEY_RETURN);
    // The 50-character typed name is accepted as its first 38 bytes.
    EXPECT_EQ(texts.texts.back(), std::string("A fifty character track label, which is too long!").substr(0, 38));
}

TEST_F(TapeLabel, PenTakesNinetyFiveStepsOfThirtyMilliseconds) {
    const CRect base = tape->getPenBaseRect();
    // The pen's base rectangle is 47 wide and ends 20 pixels left of the tape's right edge: x 283
    // to 330, rows 100 to 133.
    EXPECT_EQ(base, CRect(350 - 20 - 47, 100, 350 - 20, 133));
    tape->idle(1000);
    EXPECT_EQ(tape->getPenStep(), 0);  // only while editing
    click(CPoint(100, 120));
    uint32 now = 1000;
    // The first idle while editing starts the pen at step 1.
    tape->idle(now);
    EXPECT_EQ(tape->getPenStep(), 1);
    tape->idle(now + 29);
    EXPECT_EQ(tape->getPenStep(), 1);  // too soon
    CPoint expected(base.left, base.top);
    // From step 2 each 30 ms advances one step, and the pen's corner is the base corner plus every
    // move applied so far.
    for (int32 step = 2; step < CQVXTapeLabel::kSteps; ++step) {
        now += 30;
        tape->idle(now);
        ASSERT_EQ(tape->getPenStep(), step);
        const CPoint m = CQVXTapeLabel::penMove(step);
        expected.offset(m.x, m.y);
        EXPECT_EQ(tape->getPenRect().getTopLeft(), expected) << step;
    }
    // The handwriting: a few steps from the table.
    EXPECT_EQ(CQVXTapeLabel::penMove(4), CPoint(0, 1));
    EXPECT_EQ(CQVXTapeLabel::penMove(44), CPoint(1, -2));
    EXPECT_EQ(CQVXTapeLabel::penMove(69), CPoint(-1, -2));
    EXPECT_EQ(CQVXTapeLabel::penMove(80), CPoint(0, 0));
    now += 30;
    // One more tick after the last step wraps to 0 and puts the pen back on its base.
    tape->idle(now);
    EXPECT_EQ(tape->getPenStep(), 0);
    EXPECT_EQ(tape->getPenRect(), base);
    key(VKEY_ESCAPE);
    now += 30;
    tape->idle(now);
    // After Escape the pen stays at rest.
    EXPECT_EQ(tape->getPenStep(), 0);
}

TEST_F(TapeLabel, WithoutManualPathThereIsNoFontButTheLabelStillEdits) {
    // No "ManualPath" in this process's settings: no font file is looked for at all.
    EXPECT_EQ(CQVXCustomFont::manualPathSetting(), "");
    // No platform font, though the label still uses the custom font description.
    EXPECT_EQ(CQVXCustomFont::get()->getPlatformFont(), nullptr);
    EXPECT_EQ(tape->getFont(), CQVXCustomFont::get());
    frame->idle();
    // No text: the label shows its background only.
    for (int x = 50; x < 350; x += 3)
        for (int y = 100; y < 140; y += 2)
            ASSERT_TRUE(guitest::near(guitest::pixelAt(frame->getBackBuffer(), x, y), guitest::frameColor(0)));
    // Even without a font the tape opens for editing.
    click(CPoint(100, 120));
    ASSERT_TRUE(tape->isEditing());
    // The box types in a substitute face of the label's size.
    CFontDesc* font = tape->getEditBox()->getFont();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, CQVXCustomFont::get());
    EXPECT_NE(font->getPlatformFont(), nullptr);
    // The substitute keeps the size of the label's font.
    EXPECT_EQ(font->getSize(), CQVXCustomFont::kSize);
    type("Bass");
    key(VKEY_RETURN);
    // The typed name is accepted as usual.
    EXPECT_EQ(texts.texts.back(), "Bass");
}

TEST(PrivateFontLocation, TheManualsFolderPlusTheFontFileName) {
    struct Case {
        const char* manualPath;
        const char* fontPath;
    } cases[] = {
        {"C:\\Program Files\\Vantorell\\QVXVelunor User Manual Version 3.pdf", "C:\\Program Files\\Vantorell\\QVXVelunor.qxf"},
        {"/usr/share/doc/velunor/manual.pdf", "/usr/share/doc/velunor/QVXVelunor.qxf"},
        {"/manual.pdf", "/QVXVelunor.qxf"},
        {"/usr/share/doc/velunor/", "/usr/share/doc/velunor/QVXVelunor.qxf"},
        {"manual.pdf", ""},  // no folder: not the host's current one either
        {"", ""},
    };
    // fontFilePath keeps the manual path's folder with its separator and appends QVXVelunor.qxf; a
    // trailing separator makes the whole path the folder, and a path with no folder or an empty
    // one gives an empty result.
    for (const Case& c : cases) EXPECT_EQ(CQVXCustomFont::fontFilePath(c.manualPath), c.fontPath) << c.manualPath;
}

TEST_F(TapeLabel, DrawsThePenInsteadOfTheTextWhileEditing) {
    click(CPoint(100, 120));
    frame->idle();
    // The pen bitmap covers some of its rectangle with colours the plain test face does not have.
    const guitest::Rgba faceColour = guitest::frameColor(0);
    int penPixels = 0;
    const CRect pen = tape->getPenRect();
    for (int x = static_cast<int>(pen.left); x < pen.right; ++x)
        for (int y = static_cast<int>(pen.top); y < pen.bottom; ++y)
            penPixels += !guitest::near(guitest::pixelAt(frame->getBackBuffer(), x, y), faceColour, 6);
    // More than 20 pixels of the pen's rectangle differ from the plain face by over 6.
    EXPECT_GT(penPixels, 20);
    key(VKEY_ESCAPE);
}

// ---------------------------------------------------------------- the platform's own edit

namespace {

// A window that offers a native edit, which the test ends as the platform would.
struct NativeEdit : IPlatformTextEdit {
    // Creation marks the edit open and destruction marks it closed, through the flag the platform
    // keeps.
    explicit NativeEdit(std::string t, bool& gone) : text(std::move(t)), closed(gone) { closed = false; }
    ~NativeEdit() override { closed = true; }
    std::string getText() const override { return text; }
    std::string text;
    bool& closed;
};

struct EditingWindow : velunor::testing::OffscreenWindow {
    // The window writes itself into self, which is how the platform hands it to the test.
    EditingWindow(EditingWindow*& self, bool& editClosed) : closed(editClosed) { self = this; }
    std::unique_ptr<IPlatformTextEdit> createTextEdit(IPlatformTextEditOwner& o,
                                                      const PlatformTextEditRequest& r) override {
        // The owner and request are kept so the test can end the edit and check what was asked
        // for.
        owner = &o;
        request = r;
        auto edit = std::make_unique<NativeEdit>(r.text, closed);
        // A raw pointer to the edit, which the returned unique_ptr owns.
        edit_ = edit.get();
        return edit;
    }
    // The user types `text` and ends the edit with `how`; the platform closes its window first.
    void end(TextEditEnd how, const std::string& text) {
        edit_->text = text;
        // The change comes before the end, so the owner holds the final text when it hears how the
        // edit ended.
        owner->platformTextEditChanged(text);
        owner->platformTextEditEnded(how, text);
    }
    IPlatformTextEditOwner* owner = nullptr;
    PlatformTextEditRequest request;
    // Kept by the platform: it outlives the window.
    bool& closed;
    NativeEdit* edit_ = nullptr;
};

struct EditingPlatform : velunor::testing::OffscreenPlatform {
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback&, const CRect&, void*) override {
        // Each frame gets an EditingWindow, which writes itself into window.
        return std::make_unique<EditingWindow>(window, editClosed);
    }
    EditingWindow* window = nullptr;
    // No edit is open until createTextEdit runs.
    bool editClosed = true;
};

// The trim field in a frame at zoom 2 whose window has its own edit.
class PlatformTextEdits : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory is set before the frame is built so the frame's window is an EditingWindow.
        setPlatformFactory(&platform);
        face = guitest::makeFilmStrip(600, 200, 1);
        // Zoom 2: one frame pixel is two window pixels, which click below accounts for.
        frame = new CFrame(CRect(0, 0, 600, 200), reinterpret_cast<void*>(1), &editor, 2.0);
        trim = new CMyTextEdit(CRect(530, 146, 578, 161), &texts, 68, "+0.0 dB", face, false);
        trim->setFont(kNormalFontVerySmall);
        trim->setFontColor(MakeCColor(170, 170, 170));
        // Right alignment, checked as TextEditAlign::kRight in the request.
        trim->setHoriAlign(kRightText);
        frame->addView(trim);
        ASSERT_NE(platform.window, nullptr);
    }
    void TearDown() override {
        // frame is null when a test has already closed it.
        if (frame) frame->close();
        face->forget();
        setPlatformFactory(nullptr);
    }
    void click(CPoint p) {
        // Frame coordinates doubled for the window at zoom 2.
        frame->platformOnMouseDown(CPoint(p.x * 2, p.y * 2), kLButton);
        frame->platformOnMouseUp(CPoint(p.x * 2, p.y * 2), 0);
    }

    EditingPlatform platform;
    guitest::RecordingEditor editor;
    TextListener texts;
    CBitmap* face = nullptr;
    CFrame* frame = nullptr;
    CMyTextEdit* trim = nullptr;
};

}  // namespace

TEST_F(PlatformTextEdits, OpensOverTheFieldInWindowPixelsInsteadOfTheDrawnBox) {
    click(CPoint(540, 150));
    ASSERT_TRUE(trim->isEditing());
    EXPECT_EQ(trim->getEditBox(), nullptr);
    ASSERT_NE(trim->getPlatformEdit(), nullptr);
    // Only trim is in this frame, and no drawn box was added.
    EXPECT_EQ(frame->getNbViews(), 1);
    const PlatformTextEditRequest& r = platform.window->request;
    // The drawn box's rectangle (530, 146, 578, 158), in window pixels at zoom 2.
    EXPECT_EQ(r.box, CRect(1060, 292, 1156, 316));
    EXPECT_EQ(r.text, "+0.0 dB");
    EXPECT_EQ(r.fontName, kNormalFontVerySmall->getName());
    // 18 is the field's font size of 9 at zoom 2.
    EXPECT_EQ(r.fontSize, 18);
    EXPECT_EQ(r.ownFont, nullptr);
    EXPECT_EQ(r.textColor, MakeCColor(170, 170, 170));
    EXPECT_EQ(r.align, TextEditAlign::kRight);
    // 255 characters, the same limit as the drawn box.
    EXPECT_EQ(r.maxCharacters, 255u);
    EXPECT_STREQ(trim->getText(), "");

    // The edit's background is the field without its text, from the field's own corner.
    auto context = CDrawContext::createOffscreen(48, 12, 2.0);
    platform.window->owner->platformTextEditDrawBackground(*context);
    EXPECT_TRUE(guitest::near(guitest::pixelAt(context->getPixels(), 1, 1),
                              guitest::pixelAt(face->getPixels(), 530, 146)));
    EXPECT_TRUE(trim->isDirty());
}

TEST_F(PlatformTextEdits, EveryEndButEscapeAcceptsAndTellsTheListener) {
    const struct {
        TextEditEnd how;
        const char* shown;
        bool told;
    } cases[] = {
        {TextEditEnd::kReturn, "-6.5", true},
        {TextEditEnd::kTab, "-6.5", true},
        {TextEditEnd::kFocusLost, "-6.5", true},
        {TextEditEnd::kEscape, "+0.0 dB", false},
    };
    for (const auto& c : cases) {
        trim->setText("+0.0 dB");
        texts.texts.clear();
        click(CPoint(540, 150));
        ASSERT_TRUE(trim->isEditing());
        // The window sets the text, reports it changed, then ends the edit the case's way.
        platform.window->end(c.how, "-6.5");
        EXPECT_FALSE(trim->isEditing());
        // The native edit is destroyed in every case.
        EXPECT_TRUE(platform.window->closed);
        EXPECT_EQ(trim->getPlatformEdit(), nullptr);
        EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
        EXPECT_STREQ(trim->getText(), c.shown);
        EXPECT_EQ(texts.texts, c.told ? std::vector<std::string>{"-6.5"} : std::vector<std::string>{});
    }
    // Accepted text is cut to 29 bytes as the drawn box's is.
    click(CPoint(540, 150));
    // 34 characters accepted become the first 29.
    platform.window->end(TextEditEnd::kReturn, "0123456789012345678901234567890123");
    EXPECT_STREQ(trim->getText(), "01234567890123456789012345678");
}

TEST_F(PlatformTextEdits, ClosingTheFrameMidEditClosesTheEditQuietly) {
    click(CPoint(540, 150));
    ASSERT_FALSE(platform.window->closed);
    // remember keeps trim after the frame closes, for the checks; forget at the end releases it.
    trim->remember();
    frame->close();
    // frame is cleared so TearDown does not close it again.
    frame = nullptr;
    EXPECT_TRUE(platform.editClosed);
    EXPECT_FALSE(trim->isEditing());
    EXPECT_STREQ(trim->getText(), "+0.0 dB");
    // Closing cancels: the old text stays and the listener hears nothing.
    EXPECT_TRUE(texts.texts.empty());
    trim->forget();
}

// ---------------------------------------------------------------- typed numbers

TEST(NumberText, LeadingDecimalNumberElseZero) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"-6.5", -6.5}, {"  +3.25 dB", 3.25}, {"12dB", 12}, {".5", 0.5}, {"1e1", 10}, {"-0", 0},
        {"", 0}, {"dB", 0}, {"nan", 0}, {"-nan", 0}, {"inf", 0}, {"-infinity", 0}, {"1e999", 0},
        {"0x10", 0}, {"--5", 0}, {"+-5", 0}, {" -", 0}, {"3,5", 3},
    };
    // Each text gives its leading decimal number; no number, a number that is not finite (nan,
    // inf, 1e999), hex or a doubled sign gives 0, and "3,5" stops at the comma to give 3.
    for (const Case& c : cases) {
        const double v = velunor::editor::parseNumberText(c.text);
        EXPECT_TRUE(std::isfinite(v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // A null text reads as 0.
    EXPECT_EQ(velunor::editor::parseNumberText(nullptr), 0);
}
