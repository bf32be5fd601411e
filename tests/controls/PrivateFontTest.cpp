// The private font read from a fixture: a free font copied next to a "manual" as QVXVelunor.qxf,
// with "ManualPath" pointing at that manual in this process's settings. Also writes the gallery of
// the plug-in's own controls (controls-gallery.png in the build's bin folder; docs/gallery.png
// is a copy of it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ControlsFixture.h"
#include "controls/CAnimKnob4.h"
#include "controls/CFrontReferenceControl.h"
#include "controls/CMyTextEdit.h"
#include "controls/CQVKickButton.h"
#include "controls/CQVXCalibrationControl.h"
#include "controls/CQVXCustomFont.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXLatencyControl.h"
#include "controls/CQVXMeterSelectorControl.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/CQVXSlider.h"
#include "controls/CQVXTapeLabel.h"
#include "controls/QVXCoreTextFont.h"
#include "controls/SteppedKnobs.h"
#include "controls/StripActiveButton.h"
#include "gui/VirtualKeys.h"
#include "resources/LabelTape.h"
#include "tests/support/FixtureFont.h"

using namespace controlstest;
namespace fs = std::filesystem;

namespace {

// A free font of the fonts-liberation package, unlike the sans face the standard fonts find.
constexpr const char* kFixtureFont = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";

// The folder the fixture font is installed into, the same one the font's path is checked against
// below.
fs::path testFolder() { return velunor::testing::fixtureFontFolder(); }

class PrivateFont : public ControlsFixture {
protected:
    void SetUp() override {
        std::string why;
        // The skip comes before the base SetUp, so a machine without the fixture font builds no
        // frame for these tests.
        if (!velunor::testing::installFixtureFont(kFixtureFont, why)) GTEST_SKIP() << why;
        ControlsFixture::SetUp();
    }
};

// Counts pixels in area, left and top inclusive, right and bottom exclusive, whose colour is not
// within 8 of colour.
int pixelsUnlike(const ArgbPixels& surface, const CRect& area, const guitest::Rgba& colour) {
    int n = 0;
    for (int x = static_cast<int>(area.left); x < area.right; ++x)
        for (int y = static_cast<int>(area.top); y < area.bottom; ++y)
            n += !guitest::near(guitest::pixelAt(surface, x, y), colour, 8);
    return n;
}

}  // namespace

TEST_F(PrivateFont, IsReadFromTheManualsFolderAtItsFirstUse) {
    CQVXCustomFont* description = CQVXCustomFont::get();
    // get() hands back the same description on each call.
    EXPECT_EQ(description, CQVXCustomFont::get());
    EXPECT_EQ(description->getName(), "doesn't matter");
    EXPECT_EQ(description->getSize(), 38);
    auto* font = dynamic_cast<QVXCoreTextFont*>(description->getPlatformFont());
    ASSERT_NE(font, nullptr);
    // The platform font's file is the manual's folder plus QVXVelunor.qxf, read under the face
    // name QVXVelunor.
    EXPECT_EQ(font->getPath(), (testFolder() / "QVXVelunor.qxf").string());
    EXPECT_EQ(font->getFaceName(), "QVXVelunor");
    // Nothing is read before the first text is drawn or measured.
    EXPECT_FALSE(font->isLoaded());
    // Until the file is loaded, ascent and descent read -1.
    EXPECT_EQ(font->getAscent(), -1);
    EXPECT_EQ(font->getDescent(), -1);
    // Asking for the painter is what loads the file.
    ASSERT_NE(font->getPainter(), nullptr);
    EXPECT_TRUE(font->isLoaded());
    // Once loaded, a size-38 face has an ascent between 20 and 38; the cap height stays -1 even
    // then.
    EXPECT_GT(font->getAscent(), 20);
    EXPECT_LT(font->getAscent(), 38);
    EXPECT_GT(font->getDescent(), 0);
    EXPECT_GE(font->getLeading(), 0);
    EXPECT_EQ(font->getCapHeight(), -1);
    CDrawContext* context = frame->getBackBufferContext();
    context->setFont(description);
    const CCoord narrow = context->getStringWidth("il");
    // Six W's measuring more than five times "il" shows the widths come from a proportional face,
    // since a fixed width would give 6 against 10.
    const CCoord wide = context->getStringWidth("WWWWWW");
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 5 * narrow);
}

TEST_F(PrivateFont, AFileThatIsNoFontDrawsNothingAndMeasuresZero) {
    // One file holding text that is not a font and one path that does not exist; both must behave
    // alike.
    const fs::path bogus = testFolder() / "not a font.qxf";
    std::ofstream(bogus) << "this is not a font file";
    for (const fs::path& path : {bogus, testFolder() / "missing.qxf"}) {
        auto* font = new QVXCoreTextFont(path.c_str(), 38, 0);
        EXPECT_EQ(font->getPainter(), nullptr);
        EXPECT_EQ(font->getAscent(), -1);
        // With no painter, measuring gives 0 and the drawString call below must return without
        // drawing.
        EXPECT_EQ(font->getStringWidth(frame->getBackBufferContext(), "text", true), 0);
        font->drawString(frame->getBackBufferContext(), "text", CPoint(10, 10), true);
        // forget releases the font created with new above.
        font->forget();
    }
}

TEST_F(PrivateFont, TheTapeLabelShowsItsTextAndEditsInTheFont) {
    // A one-frame plain film strip as the face, so any pixel in the tape's rectangle unlike
    // frameColor(0) is text.
    CBitmap* face = guitest::makeFilmStrip(600, 200, 1);
    auto* tape = add(new CQVXTapeLabel(CRect(50, 100, 350, 140), &listener, face));
    face->forget();
    tape->setText("Vocals");
    frame->idle();
    // More than 100 differing pixels means the name was drawn.
    EXPECT_GT(pixelsUnlike(frame->getBackBuffer(), tape->getViewSize(), guitest::frameColor(0)), 100);
    click(CPoint(100, 120));
    ASSERT_TRUE(tape->isEditing());
    // The box types in the private face, at the size the name is written on the tape.
    CFontDesc* boxFont = tape->getEditBox()->getFont();
    EXPECT_EQ(boxFont, tape->getTapeFont());
    auto* typed = dynamic_cast<QVXCoreTextFont*>(boxFont->getPlatformFont());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getPath(), (testFolder() / "QVXVelunor.qxf").string());
    // The tape writes below CQVXCustomFont::kSize, and the box follows it.
    EXPECT_LT(boxFont->getSize(), CQVXCustomFont::kSize);
    // Escape cancels the edit so the frame closes with none open.
    key(VKEY_ESCAPE);
}

// The track name on the label strip's own artwork: every pixel its letters ink, from the top of
// a capital to the bottom of a descender, lies on the paper tape, for a short name and for one as
// long and as wide as a track label can be.
TEST_F(PrivateFont, TheTrackNameIsWrittenInsideTheTape) {
    const auto& t = velunor::strip::kLabelTape;
    const CRect tape(t.left, t.top, t.right, t.bottom);
    CBitmap* strip = new CBitmap(34000);  // the open label strip of the VU meter
    ASSERT_TRUE(strip->isLoaded());
    // The container sits at the frame's origin with the strip's size, so container and frame pixel
    // coordinates coincide and the picture can read from (0, 0).
    auto* container = add(new CViewContainer(CRect(0, 0, strip->getWidth(), strip->getHeight())));
    container->setBackground(strip);
    // The same rectangle StripLabelEditor::build uses for the open strip's track name.
    auto* label = new CQVXTapeLabel(CRect(17, 1, 523, 35), &listener, strip);
    strip->forget();
    label->setTapeRect(tape);
    container->addView(label);

    // Writes a name, redraws, and returns the container's pixels row by row, so index i lies at x
    // = i % width and y = i / width.
    auto picture = [&](const char* name) {
        label->setText(name);
        frame->idle();
        std::vector<guitest::Rgba> pixels;
        for (int y = 0; y < container->getHeight(); ++y)
            for (int x = 0; x < container->getWidth(); ++x) pixels.push_back(guitest::pixelAt(frame->getBackBuffer(), x, y));
        return pixels;
    };
    // The strip with an empty name is the reference: any pixel that differs afterwards is ink.
    const auto bare = picture("");
    const int width = static_cast<int>(container->getWidth());
    for (const char* name : {"Jumpy gypsy quay, Bb", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "g"}) {
        SCOPED_TRACE(name);
        const auto written = picture(name);
        int inked = 0, outside = 0, lowest = -1, highest = -1;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i] == bare[i]) continue;
            const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            ++inked;
            outside += !tape.pointInside(CPoint(x, y));
            // lowest is the greatest row number, the bottom-most ink; highest is the smallest,
            // seeded by the first inked row.
            lowest = std::max(lowest, y);
            highest = highest < 0 ? y : std::min(highest, y);
        }
        EXPECT_GT(inked, 50) << "the name is written";
        EXPECT_EQ(outside, 0) << "ink off the tape, rows " << highest << " to " << lowest;
        // lowest must be at most tape.bottom - 2: with a bottom of 30, ink may reach row 28 but
        // not row 29, the tape's last row.
        EXPECT_LT(lowest, tape.bottom - 1) << "the lowest ink row lies above the tape's bottom edge";
    }
}

// ---------------------------------------------------------------- the gallery

namespace {

// A failed load is recorded but the bitmap is still returned, so the gallery goes on drawing and
// reports every missing id.
CBitmap* resource(int id) {
    auto* bitmap = new CBitmap(id);
    EXPECT_TRUE(bitmap->isLoaded()) << id;
    return bitmap;
}

// The control's rectangle at (x, y) for one frame of a bitmap of `frames` frames.
CRect frameRect(CBitmap* bitmap, CCoord x, CCoord y, int frames) {
    // For a 40-pixel-tall bitmap of 2 frames at (10, 38), the rectangle runs from (10, 38) to (10
    // + width, 58).
    return CRect(x, y, x + bitmap->getWidth(), y + bitmap->getHeight() / frames);
}

}  // namespace

class Gallery : public PrivateFont {
protected:
    template <typename T>
    T* place(T* control) {
        add(control);
        return control;
    }
    // A 12-pixel-high caption, 110 wide unless given, transparent over the frame's background.
    void caption(const char* text, CCoord x, CCoord y, CCoord width = 110) {
        auto* label = add(new CTextLabel(CRect(x, y, x + width, y + 12), text, nullptr, CParamDisplay::kNoFrame));
        label->setFont(kNormalFontVerySmall);
        label->setFontColor(MakeCColor(200, 200, 200));
        label->setTransparency(true);
        label->setHoriAlign(kLeftText);
    }
};

TEST_F(Gallery, EveryOwnControlInItsStates) {
    frame->setSize(600, 420);
    // This grey's red and green of 48 are what the half-opacity check at the end mixes against.
    frame->setBackgroundColor(MakeCColor(48, 48, 52));
    // Moved and restyled so the meter selector's hint is part of the picture.
    hints->setViewSize(CRect(300, 4, 496, 18));
    hints->setFont(kNormalFontVerySmall);
    hints->setFontColor(MakeCColor(220, 213, 213));
    hints->setBackColor(MakeCColor(0, 0, 0));
    hints->setFrameColor(MakeCColor(0, 0, 0, 0));
    caption("hint label:", 240, 5, 60);

    // Row 1: two-state buttons, the manual button, the calibration selector.
    caption("PROCESS off / on", 10, 24);
    for (int i = 0; i < 2; ++i) {
        CBitmap* b = resource(10002);
        // Two buttons 50 pixels apart, one off and one on.
        place(new CQVXOnOffButtonH(frameRect(b, 10 + 50.0 * i, 38, 2), &listener, 0, b))->setValue(float(i));
        b->forget();
    }
    caption("STRIPS", 120, 24);
    for (int i = 0; i < 2; ++i) {
        CBitmap* b = resource(10025);
        place(new CQVXOnOffButtonH(frameRect(b, 120 + 20.0 * i, 38, 2), &listener, 6, b))->setValue(float(i));
        b->forget();
    }
    caption("manual: normal, hover, pressed", 170, 24, 160);
    for (int i = 0; i < 3; ++i) {
        CBitmap* b = resource(989);
        // Three frames: the first normal, the second hovered through onMouseEntered, the third
        // also pressed through onMouseDown.
        auto* kick = place(new CQVKickButtonH(frameRect(b, 170 + 34.0 * i, 38, 3), &listener, 121,
                                              b->getHeight() / 3, b));
        b->forget();
        CPoint p(kick->getViewSize().left + 2, kick->getViewSize().top + 2);
        if (i >= 1) kick->onMouseEntered(p, 0);
        if (i == 2) kick->onMouseDown(p, kLButton);
    }
    caption("calibration: GLOBAL, SESSION, INSTANCE", 300, 24, 200);
    for (int i = 0; i < 3; ++i) {
        CBitmap* b = resource(10010);
        // Values 0, 0.5 and 1 for the three settings the caption names.
        place(new CQVXCalibrationControl(frameRect(b, 300 + 96.0 * i, 38, 3), &listener, 2, b))->setValue(0.5f * i);
        b->forget();
    }

    // Row 2: the meter selector's three looks, the reference control with its text.
    caption("meter selector: plain, left lit, right lit", 10, 62, 200);
    for (int i = 0; i < 3; ++i) {
        CBitmap* b = resource(10015);
        auto* selector = place(new CQVXMeterSelectorControl(frameRect(b, 10 + 155.0 * i, 76, 3), &listener, b));
        b->forget();
        // The second selector is pointed at 5 pixels inside its left edge, the third at 5 inside
        // its right; the first gets no move and stays plain.
        CPoint p(i == 1 ? selector->getViewSize().left + 5 : selector->getViewSize().right - 5,
                 selector->getViewSize().top + 5);
        if (i) selector->onMouseMoved(p, 0);
        // The hint label is set between the two moves, so the second move is made with a label to
        // write to; the check near the end reads that hint.
        if (i == 1) selector->setHintLabel(hints);  // the lit left arrow names the meter it selects
        if (i == 1) selector->onMouseMoved(p, 0);
    }
    caption("front reference control", 10, 106, 150);
    {
        CBitmap* b = resource(10013);
        auto* ref = place(new CFrontReferenceControl(frameRect(b, 10, 120, 2), &listener, 83, 51, 11, b));
        b->forget();
        ref->setText("-18 dBFS");
    }

    // Row 3: sliders active and inactive, knobs.
    caption("trim: active, inactive", 170, 106, 150);
    for (int i = 0; i < 2; ++i) {
        CBitmap* handle = resource(10001);
        // Two trim sliders 40 pixels apart, at x 170 and 210; the pixel check at the end samples
        // each 16 pixels in, at x 186 and 226.
        auto* slider = place(new CQVXSliderAH(CRect(170 + 40.0 * i, 120, 202 + 40.0 * i, 246), &listener, 1, CPoint(0, 0),
                                              126, handle, nullptr, CPoint(0, 0), CSlider::kVertical | CSlider::kBottom));
        handle->forget();
        slider->setValue(0.7f);
        // Only the first is active; the second draws its inactive look.
        slider->active = i == 0 ? 1 : 0;
    }
    caption("frequency: active, inactive", 260, 106, 150);
    for (int i = 0; i < 2; ++i) {
        CBitmap* handle = resource(10024);
        auto* slider = place(new CQVXSliderAH(CRect(260, 122 + 40.0 * i, 422, 154 + 40.0 * i), &listener, 8, CPoint(0, 0),
                                              162, handle, nullptr, CPoint(0, 0), CSlider::kHorizontal | CSlider::kLeft));
        handle->forget();
        slider->setValue(0.3f);
        slider->active = i == 0 ? 1 : 0;
    }
    caption("knobs: 0, 0.5, 1; BACKLIT, LED REF, OVERs", 430, 106, 170);
    {
        const float values[] = {0.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            // One bitmap serves the three knobs and is forgotten once after them; the three lit
            // knobs below share another the same way.
            CBitmap* b = resource(10003);
            place(new CAnimKnob4(CRect(430 + 50.0 * i, 120, 473 + 50.0 * i, 161), &listener, 84, 51, 41, b))
                ->setValue(values[i]);
            b->forget();
        }
        CBitmap* b = resource(10003);
        place(new CVuBackLitKnob(CRect(430, 166, 473, 207), &listener, 88, 51, 41, b))->setValue(0.25f);
        place(new CVuLedRefKnob(CRect(480, 166, 523, 207), &listener, 90, 51, 41, b))->setValue(1.0f);
        place(new CRmsOverLedKnob(CRect(530, 166, 573, 207), &listener, 78, 51, 41, b))->setValue(1.0f);
        b->forget();
    }

    // Row 4: strip buttons, the slope switch, the lag time.
    caption("FILTERS IN: off, on inactive, on active", 10, 250, 135);
    for (int i = 0; i < 3; ++i) {
        CBitmap* b = resource(10020);
        auto* button = place(new StripActiveButton(frameRect(b, 10 + 40.0 * i, 264, 3), &listener, 9, b));
        b->forget();
        // Off, on while inactive, and on while active: the three looks of the caption.
        button->setValue(i ? 1.0f : 0.0f);
        button->active = i == 2 ? 1 : 0;
    }
    caption("in/out", 150, 236);
    for (int i = 0; i < 2; ++i) {
        CBitmap* b = resource(10021);
        place(new CQVXOnOffButtonAH(frameRect(b, 140 + 44.0 * i, 264, 2), &listener, 11, b))->setValue(float(i));
        b->forget();
    }
    caption("slope", 240, 250);
    for (int i = 0; i < 2; ++i) {
        CBitmap* b = resource(31001);
        place(new CQVXHorizontalSwitchAH(frameRect(b, 240 + 56.0 * i, 264, 2), &listener, 12, b))->setValue(float(i));
        b->forget();
    }
    caption("LAG TIME 123 ms", 360, 250);
    {
        CBitmap* b = resource(34001);
        auto* lag = place(new CQVXLatencyControl(CRect(360, 264, 388, 304), &listener, 16, b));
        b->forget();
        // 123 of LagTime's 999 ms, matching the caption.
        lag->setValue(123 / 999.0f);
    }

    // Row 5: the trim field closed and open, the tape label in the private font.
    CBitmap* strip = resource(34000);
    caption("trim field, and open with its text selected", 430, 250, 170);
    {
        auto* field = place(new CMyTextEditAH(CRect(430, 266, 478, 281), &listener, 68, "+0.0 dB", strip, false));
        field->setFont(kNormalFontVerySmall);
        field->setFontColor(MakeCColor(170, 170, 170));
        field->setBackOffset(CPoint(0, 0));
        auto* open = place(new CMyTextEditAH(CRect(500, 266, 548, 281), &listener, 68, "-3.5 dB", strip, false));
        open->setFont(kNormalFontVerySmall);
        open->setFontColor(MakeCColor(170, 170, 170));
        open->setBackOffset(CPoint(0, 0));
        // Drawn once before the click so the closed field shows; the click then opens the second
        // field with its text selected.
        frame->idle();
        click(CPoint(510, 272));
        ASSERT_TRUE(open->isEditing());
    }
    caption("tape label in the private font", 10, 314, 200);
    auto* tape = place(new CQVXTapeLabel(CRect(7, 328, 593, 367), &listener, strip));
    tape->setBackOffset(CPoint(0, 0));
    const auto& paper = velunor::strip::kLabelTape;
    // The tape rectangle is shifted by the label's corner (7, 328), since the strip artwork is
    // drawn from that corner with a zero back offset.
    tape->setTapeRect(CRect(7 + paper.left, 328 + paper.top, 7 + paper.right, 328 + paper.bottom));
    tape->setText("Lead vocal, take 3");
    strip->forget();

    // Every view is marked dirty and the frame invalidated, so the single idle below draws all of
    // them into the back buffer.
    for (int i = 0; i < frame->getNbViews(); ++i) frame->getView(i)->setDirty();
    frame->invalid();
    frame->idle();

    const ArgbPixels picture = frame->getBackBuffer();
    // The inactive trim slider is the active one at half opacity over the background.
    const guitest::Rgba active = guitest::pixelAt(picture, 186, 120 + 37 + 9);
    const guitest::Rgba inactive = guitest::pixelAt(picture, 226, 120 + 37 + 9);
    EXPECT_NEAR(inactive.r, (active.r + 48) / 2, 3);
    EXPECT_NEAR(inactive.g, (active.g + 48) / 2, 3);
    // The hint written by the second meter selector's lit left arrow.
    EXPECT_EQ(std::string(hints->getText()), "Changes current meter to PPMK");

    const char* bin = std::getenv("VELUNOR_BIN_DIR");
    // VELUNOR_BIN_DIR chooses the folder; without it the picture goes to the current directory.
    const std::string path = std::string(bin ? bin : ".") + "/controls-gallery.png";
    ASSERT_TRUE(writePng(picture, path)) << path;
    // Reading the file back checks that a full 600 by 420 picture was written.
    const auto reread = guitest::readPngFile(path);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getWidth(), 600);
    EXPECT_EQ(reread->getHeight(), 420);
    // Escape closes the trim field left open in row 5.
    key(VKEY_ESCAPE);
}
