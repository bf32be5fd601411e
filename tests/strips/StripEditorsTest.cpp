// The strips built, laid out, kept up to date and used with synthetic input on an offscreen frame.


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "controls/COnOffButtonH.h"
#include "controls/CMyTextEdit.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXLatencyControl.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/CQVXSlider.h"
#include "controls/CQVXTapeLabel.h"
#include "controls/StripActiveButton.h"
#include "gui/CMovieBitmap.h"
#include "tests/strips/StripsFixture.h"

namespace stripstest {
namespace {

using namespace velunor;

struct Placed {
    CControl* control;
    const char* className;
    CRect rect;
    int32 tag;
};

void expectPlaced(const std::vector<Placed>& table) {
    for (const Placed& p : table) {
        ASSERT_NE(p.control, nullptr) << p.className;
        EXPECT_STREQ(p.control->getClassName(), p.className);
        EXPECT_EQ(p.control->getViewSize(), p.rect) << p.className << " tag " << p.tag;
        EXPECT_EQ(p.control->getTag(), p.tag) << p.className;
    }
}

// The middle of a slider's handle, in frame coordinates.
CPoint handleOf(StripEditor* strip, CQVXSliderAH* slider) {
    // Only the container's top-left is added, not the slider's own offset, so the handle rect is
    // read in the strip container's coordinates; at() in the fixture adds the parent and view
    // offsets instead.
    return strip->getContainer()->getViewSize().getTopLeft() + slider->getHandleRect().getCenter();
}

// Dereferences the strip and its background directly, so the holder must return a built strip for
// the form and meter asked for.
int backgroundId(const StripEditor* strip) { return strip->getContainer()->getBackground()->getResourceId(); }

// The parameters and label are set before the holders are reopened, so every control must come out
// with the effect's values at build time rather than defaults.
TEST_F(StripsFixture, EveryControlAtItsPlaceWithItsParameterValue) {
    set(kProcess, 1.0f);
    set(kShowFilters, 1.0f);
    set(kFiltersIn, 1.0f);
    set(kHighPassState, 1.0f);
    set(kHighPassSlope, 1.0f);
    set(kHighPassFrequency, 0.25f);
    set(kLowPassFrequency, 0.75f);
    set(kShowLabel, 1.0f);
    set(kLagTime, 0.5f);
    effect->setLabel("Drums");
    // Built from the effect as it stands now.
    filters->open(frame);
    label->open(frame);

    // The strip is fetched without being shown: the holder builds one strip per form and meter up
    // front, and each can be inspected while off the frame.
    StripFiltersEditor* f = filters->get(StripForm::open, MeterType::RMS);
    // Rects are in the strip container's coordinates. Tags 7 to 14 are parameter indices, which is
    // what the value loop below depends on; tag 7 is the open/close button the dispatch automates.
    expectPlaced({
        {f->filtersInButton(), "StripActiveButton", CRect(541, 4, 571, 34), 8},
        {f->showButton(), "COnOffButtonH", CRect(574, 0, 586, 13), 7},
        {f->highPassInButton(), "CQVXOnOffButtonAH", CRect(16, 20, 52, 42), 9},
        {f->lowPassInButton(), "CQVXOnOffButtonAH", CRect(281, 20, 317, 42), 12},
        {f->highPassSlider(), "CQVXSliderAH", CRect(58, 10, 220, 42), 11},
        {f->lowPassSlider(), "CQVXSliderAH", CRect(323, 10, 485, 42), 14},
        {f->highPassSlopeSwitch(), "CQVXHorizontalSwitchAH", CRect(223, 8, 271, 38), 10},
        {f->lowPassSlopeSwitch(), "CQVXHorizontalSwitchAH", CRect(489, 8, 537, 38), 13},
        {f->highPassText(), "CMyTextEditAH", CRect(81, 0, 123, 15), 70},
        {f->lowPassText(), "CMyTextEditAH", CRect(418, 0, 460, 15), 71},
    });
    // Exactly ten views, so the open filters strip holds nothing beyond the listed controls.
    EXPECT_EQ(f->getContainer()->getNbViews(), 10);
    // Walks every parameter from kShowFilters to kLowPassFrequency. It relies on their indices
    // being consecutive and on each having a control tagged with that index.
    for (int32 index = kShowFilters; index <= kLowPassFrequency; ++index) {
        CControl* c = nullptr;
        for (int32 i = 0; i < f->getContainer()->getNbViews(); ++i)
            if (auto* v = dynamic_cast<CControl*>(f->getContainer()->getView(i)); v && v->getTag() == index) c = v;
        ASSERT_NE(c, nullptr) << index;
        // For example, the high-pass slider must read 0.25 and the high-pass switch 1.0, straight
        // from the parameters.
        EXPECT_FLOAT_EQ(c->getValue(), get(index)) << index;
    }
    char display[64];
    // The field's text must match the effect's own display string, so the formatting is not
    // repeated in the strip.
    effect->getParameterDisplay(kLowPassFrequency, display);
    EXPECT_STREQ(f->lowPassText()->getText(), display);
    // The field shares the strip's bitmap, and its back offset equals its own top-left (81, 0), so
    // it draws the piece of artwork it covers.
    EXPECT_EQ(f->highPassText()->getBackground(), f->getContainer()->getBackground());
    EXPECT_EQ(f->highPassText()->getBackOffset(), CPoint(81, 0));

    StripFiltersEditor* fc = filters->get(StripForm::closed, MeterType::RMS);
    expectPlaced({
        {fc->showButton(), "COnOffButtonH", CRect(574, 0, 586, 13), 7},
        {fc->caption(), "CMovieBitmap", CRect(503, 2, 545, 11), 102},
        {fc->filtersInButton(), "StripActiveButton", CRect(547, 1, 571, 12), 8},
    });
    // The closed filters bar keeps only its three views, so controls of the open form are null
    // there.
    EXPECT_EQ(fc->getContainer()->getNbViews(), 3);
    EXPECT_EQ(fc->highPassSlider(), nullptr);

    // The label strip uses tag 15 for its open/close button and tag 16 for lag time. The track
    // name field carries tag 69.
    StripLabelEditor* l = label->get(StripForm::open, MeterType::PPM);
    expectPlaced({
        {l->showButton(), "COnOffButtonH", CRect(574, 0, 586, 13), 15},
        {l->lagTimeControl(), "CQVXLatencyControl", CRect(541, 1, 569, 121), 16},
        {l->trackLabel(), "CQVXTapeLabel", CRect(17, 1, 523, 35), 69},
    });
    EXPECT_FLOAT_EQ(l->lagTimeControl()->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(l->showButton()->getValue(), 1.0f);
    EXPECT_STREQ(l->trackLabel()->getText(), "Drums");
    // The tape is inset from the label's rect (17, 1, 523, 35) by 2 on the left, 3 on top and 2 on
    // the right and bottom.
    EXPECT_EQ(l->trackLabel()->getTapeRect(), CRect(19, 4, 521, 33)) << "the name is written on the strip's tape";

    // Both closed captions carry tag 102 but have different widths: 42 pixels for filters and 60
    // for the label.
    StripLabelEditor* lc = label->get(StripForm::closed, MeterType::PPM);
    expectPlaced({
        {lc->showButton(), "COnOffButtonH", CRect(574, 0, 586, 13), 15},
        {lc->caption(), "CMovieBitmap", CRect(506, 2, 566, 11), 102},
    });
    EXPECT_EQ(lc->getContainer()->getNbViews(), 2);
}

// Open bitmaps step by 100 per meter: filters from 31000 and label from 34000. Both holders share
// one closed bitmap per meter: 40100, 41100 or 42100.
TEST_F(StripsFixture, EachMeterAndFormHasItsBitmapAndHeight) {
    struct Row {
        MeterType meter;
        int filtersOpen, labelOpen, closed;
    };
    for (const Row& r : {Row{MeterType::VU, 31000, 34000, 40100}, Row{MeterType::RMS, 31100, 34100, 41100},
                          Row{MeterType::PPM, 31200, 34200, 42100}}) {
        SCOPED_TRACE(meterNumber(r.meter));
        EXPECT_EQ(backgroundId(filters->get(StripForm::open, r.meter)), r.filtersOpen);
        EXPECT_EQ(backgroundId(label->get(StripForm::open, r.meter)), r.labelOpen);
        EXPECT_EQ(backgroundId(filters->get(StripForm::closed, r.meter)), r.closed);
        EXPECT_EQ(backgroundId(label->get(StripForm::closed, r.meter)), r.closed);
        // Heights do not depend on the meter: 53 and 39 when open, 13 for either closed bar.
        EXPECT_EQ(filters->get(StripForm::open, r.meter)->getHeight(), 53);
        EXPECT_EQ(label->get(StripForm::open, r.meter)->getHeight(), 39);
        EXPECT_EQ(filters->get(StripForm::closed, r.meter)->getHeight(), 13);
        EXPECT_EQ(label->get(StripForm::closed, r.meter)->getHeight(), 13);
    }
    // A meter outside 0..2 returns null rather than reading past the per-meter strips, whether it
    // is too high (3) or negative (-1).
    EXPECT_EQ(filters->get(StripForm::open, static_cast<MeterType>(3)), nullptr);
    EXPECT_EQ(filters->get(StripForm::open, static_cast<MeterType>(-1)), nullptr);
}

TEST_F(StripsFixture, TheHolderShowsOneStripOfItsFormAndMeter) {
    // Collects every shown strip of a holder. On the way it checks that isShown agrees with
    // whether the strip's container is a child of the frame.
    auto attached = [this](auto& holder) {
        std::vector<std::pair<StripForm, int>> shown;
        for (int meter = 0; meter < 3; ++meter)
            for (StripForm form : {StripForm::open, StripForm::closed}) {
                auto* strip = holder->get(form, static_cast<MeterType>(meter));
                EXPECT_EQ(strip->isShown(), frame->isChild(strip->getContainer()));
                if (strip->isShown()) shown.emplace_back(form, meter);
            }
        return shown;
    };
    // Opening a holder builds its strips but attaches none of them; only showOpen or showClosed
    // puts one on the frame.
    EXPECT_TRUE(attached(filters).empty());

    filters->showOpen(CPoint(0, 169), MeterType::RMS);
    EXPECT_EQ(attached(filters), (std::vector<std::pair<StripForm, int>>{{StripForm::open, 1}}));
    // Shown at (0, 169), the 53-pixel strip spans 169 to 222, the full width of 586.
    EXPECT_EQ(filters->get(StripForm::open, MeterType::RMS)->getContainer()->getViewSize(), CRect(0, 169, 586, 222));

    // Showing another form and meter takes the previous strip off the frame, so at most one strip
    // per holder is shown.
    filters->showClosed(CPoint(0, 169), MeterType::PPM);
    EXPECT_EQ(attached(filters), (std::vector<std::pair<StripForm, int>>{{StripForm::closed, 2}}));
    label->showClosed(CPoint(0, 182), MeterType::PPM);
    // The closed label bar at 182 ends at 195, as 182 + 13.
    EXPECT_EQ(label->get(StripForm::closed, MeterType::PPM)->getContainer()->getViewSize(), CRect(0, 182, 586, 195));

    // A meter outside 0..2 shows nothing, and its gestures reach no strip.
    filters->showOpen(CPoint(0, 169), static_cast<MeterType>(3));
    // The out-of-range meter also removes the strip that was shown before.
    EXPECT_TRUE(attached(filters).empty());
    set(kProcess, 1.0f);
    // PROCESS is on, so the ignored gesture below is due to the strip not being current, not to
    // processing being off.
    const float highPassState = get(kHighPassState);
    CControl* hiddenButton = filters->get(StripForm::open, MeterType::VU)->highPassInButton();
    // The hidden VU button's value is flipped and fed straight to the holder, bypassing the mouse.
    hiddenButton->setValue(1.0f - highPassState);
    filters->valueChanged(hiddenButton);
    EXPECT_EQ(get(kHighPassState), highPassState);

    // A strip that is not the current one ignores gestures too.
    filters->showOpen(CPoint(0, 169), MeterType::RMS);
    // Even with the RMS strip now current, the VU strip's button still leaves the high-pass state
    // unchanged.
    filters->valueChanged(hiddenButton);
    EXPECT_EQ(get(kHighPassState), highPassState);
}

TEST_F(StripsFixture, TypedFrequencies) {
    // The named points of the two laws: 20 Hz x 100^v and 300 Hz x 100^v.
    EXPECT_FLOAT_EQ(StripFiltersEditor::highPassValueFromText("2k"), 1.0f);
    EXPECT_FLOAT_EQ(StripFiltersEditor::highPassValueFromText("200"), 0.5f);
    EXPECT_FLOAT_EQ(StripFiltersEditor::lowPassValueFromText("3000"), 0.5f);

    // How each text is read, in hertz: "k" is the decimal point times 1000, and the low-pass field
    // takes a bare 0.3 to 30 as kilohertz.
    struct Case {
        const char* text;
        double highPassHz, lowPassHz;
    };
    // Examples: "5" reads as 5 Hz for the high-pass field but 5 kHz for the low-pass one. "0.2"
    // and "30.5" lie outside 0.3..30, so both fields keep them as hertz. Negative text and
    // non-numbers both give 0 Hz.
    const Case cases[] = {
        {"2k", 2000, 2000},    {"200", 200, 200},    {"5", 5, 5000},        {"3", 3, 3000},
        {"3k", 3000, 3000},    {"3000", 3000, 3000}, {"0.2", 0.2, 0.2},  {"30", 30, 30000},
        {"0.3", 0.3, 300},     {"30.5", 30.5, 30.5}, {"1k5", 1500, 1500}, {"0.5k", 500, 500},
        {"-200", 0, 0},        {"50000", 50000, 50000}, {"treble", 0, 0}, {"", 0, 0},
        {"nan", 0, 0},         {"k", 0, 0},          {"12 Hz", 12, 12000},
    };
    // Expected value: log base 100 of hz/base, clamped to 0..1. For example, 50000 Hz in the
    // high-pass field gives log100(2500) ≈ 1.7, which clamps to 1. Zero or negative hertz gives 0
    // without taking a log.
    auto law = [](double hz, double base) {
        return hz <= 0 ? 0.0f : static_cast<float>(std::clamp(std::log(hz / base) / std::log(100.0), 0.0, 1.0));
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StripFiltersEditor::highPassValueFromText(c.text), law(c.highPassHz, 20), 1e-6) << '"' << c.text << '"';
        EXPECT_NEAR(StripFiltersEditor::lowPassValueFromText(c.text), law(c.lowPassHz, 300), 1e-6) << '"' << c.text << '"';
    }
    // Compared exactly, not within 1e-6: the low-pass ends must come out as exactly 0 for 0.2 Hz
    // and exactly 1 for 30 kHz.
    EXPECT_EQ(StripFiltersEditor::lowPassValueFromText("0.2"), 0.0f);
    EXPECT_EQ(StripFiltersEditor::lowPassValueFromText("30"), 1.0f);

    // Typed into the fields of the shown strip, they set the frequencies and the fields show them.
    set(kProcess, 1.0f);
    showBothOpen();
    StripFiltersEditor* f = filters->get(StripForm::open, MeterType::VU);
    // Counts the host's automation calls, so each accepted entry can be checked to be reported
    // once.
    const int automationsBefore = velunor::testing::testHost().automations;
    typeInto(f->highPassText(), "2k");
    EXPECT_FLOAT_EQ(get(kHighPassFrequency), 1.0f);
    // A bare "3" in the low-pass field is 3 kHz, which is 300 × 10 and so 0.5.
    typeInto(f->lowPassText(), "3");
    EXPECT_FLOAT_EQ(get(kLowPassFrequency), 0.5f);
    EXPECT_EQ(velunor::testing::testHost().automations, automationsBefore + 2);
    char display[64];
    effect->getParameterDisplay(kLowPassFrequency, display);
    EXPECT_STREQ(f->lowPassText()->getText(), display);
    // After the value changes, the field moves to the position lowPassTextRect gives for 0.5.
    EXPECT_EQ(f->lowPassText()->getViewSize(), StripFiltersEditor::lowPassTextRect(0.5f));
    EXPECT_EQ(f->highPassSlider()->getValue(), 1.0f);
}

TEST_F(StripsFixture, TheFrequencyFieldsRideOnTheirSliders) {
    set(kProcess, 1.0f);
    showBothOpen(MeterType::RMS);
    StripFiltersEditor* f = filters->get(StripForm::open, MeterType::RMS);

    set(kHighPassFrequency, 0.5f);
    // From 0.25 (x 81) to 0.5 (x 117) the field moves 36 pixels. That is 144 pixels across the
    // whole range, matching the handle's travel.
    EXPECT_EQ(f->highPassText()->getViewSize(), CRect(117, 0, 159, 15));
    EXPECT_EQ(f->highPassText()->getBackOffset(), CPoint(117, 0));
    EXPECT_STREQ(f->highPassText()->getText(), "200");
    // Hidden strips follow as well.
    EXPECT_EQ(filters->get(StripForm::open, MeterType::PPM)->highPassText()->getViewSize(), CRect(117, 0, 159, 15));

    // Dragging the low-pass handle to the right end moves its field there.
    CQVXSliderAH* slider = f->lowPassSlider();
    set(kLowPassFrequency, 0.0f);
    // The grab starts at 0, and eight-pixel steps move 160 pixels. That is more than the 144-pixel
    // travel, so the value must clamp at 1.
    const CPoint grab = handleOf(f, slider);
    press(grab);
    for (CCoord dx = 8; dx <= 160; dx += 8) move(grab + CPoint(dx, 0));
    release(grab + CPoint(160, 0));
    EXPECT_FLOAT_EQ(get(kLowPassFrequency), 1.0f);
    // The low-pass field moves from x 418 at 0.75 to 454 at 1.0, again 36 pixels per quarter.
    EXPECT_EQ(f->lowPassText()->getViewSize(), CRect(454, 0, 496, 15));
    char display[64];
    effect->getParameterDisplay(kLowPassFrequency, display);
    EXPECT_STREQ(f->lowPassText()->getText(), display);
}

TEST_F(StripsFixture, WithProcessOffTheFilterControlsAskForProcess) {
    set(kProcess, 0.0f);
    showBothOpen();
    StripFiltersEditor* f = filters->get(StripForm::open, MeterType::VU);
    const float before = get(kHighPassFrequency);

    // Hints go to the hint line of the strip's meter, which is hints[0] for VU.
    hover(at(f->highPassSlider(), CPoint(80, 16)));
    EXPECT_STREQ(hints[0]->getText(), "Click PROCESS to activate FILTERS");
    const CPoint handle = handleOf(f, f->highPassSlider());
    press(handle);
    move(handle + CPoint(40, 0));
    release(handle + CPoint(40, 0));
    EXPECT_EQ(get(kHighPassFrequency), before);

    // Each control is paired with the parameter it would change, so a click can be shown to leave
    // that parameter alone.
    struct Blocked {
        CView* view;
        int32 parameter;
    };
    for (const Blocked& b : {Blocked{f->filtersInButton(), kFiltersIn}, Blocked{f->highPassInButton(), kHighPassState},
                             Blocked{f->lowPassSlopeSwitch(), kLowPassSlope}}) {
        const float value = get(b.parameter);
        hover(at(b.view));
        EXPECT_STREQ(hints[0]->getText(), "Click PROCESS to activate FILTERS");
        // Clicks two pixels in from the view's right and top edges, which is still inside its
        // rect.
        click(at(b.view, CPoint(b.view->getWidth() - 2, 2)));
        EXPECT_EQ(get(b.parameter), value) << b.view->getClassName();
    }
    click(at(f->highPassText()));
    // While PROCESS is off, clicking a frequency field does not open an edit.
    EXPECT_EQ(CQVXTextEdit::activeEdit(), nullptr);
    // The open/close button keeps working.
    hover(at(f->showButton()));
    EXPECT_STREQ(hints[0]->getText(), "Opens FILTERS editor");

    // PROCESS on: the same gestures work, and every form of every meter follows.
    set(kProcess, 1.0f);
    // The dispatch sends PROCESS to setProcessState, which activates the open and closed strips of
    // every meter, not just the shown one.
    for (int meter = 0; meter < 3; ++meter) {
        EXPECT_TRUE(filters->get(StripForm::open, static_cast<MeterType>(meter))->highPassSlider()->isActive());
        EXPECT_TRUE(filters->get(StripForm::closed, static_cast<MeterType>(meter))->filtersInButton()->isActive());
    }
    const float highPassState = get(kHighPassState);
    click(at(f->highPassInButton()));
    EXPECT_EQ(get(kHighPassState), 1.0f - highPassState);
    click(at(f->filtersInButton()));
    EXPECT_EQ(get(kFiltersIn), 1.0f);
    EXPECT_TRUE(effect->filtersIn());
    press(handle);
    move(handle + CPoint(40, 0));
    release(handle + CPoint(40, 0));
    EXPECT_GT(get(kHighPassFrequency), before);
}

TEST_F(StripsFixture, TheClosedFiltersStripSwitchesFiltersIn) {
    set(kProcess, 1.0f);
    filters->showClosed(CPoint(0, 169), MeterType::PPM);
    StripFiltersEditor* f = filters->get(StripForm::closed, MeterType::PPM);
    click(at(f->filtersInButton()));
    EXPECT_EQ(get(kFiltersIn), 1.0f);
    // The open/close button is the editor's: it opens the filters strip.
    click(at(f->showButton()));
    // Tag 7 reaches the dispatch, which automates it, so the effect's show-filters parameter turns
    // on.
    EXPECT_EQ(get(kShowFilters), 1.0f);
}

TEST_F(StripsFixture, LagTimeAdoptsTheHostsOutputLatency) {
    // At 50 kHz, 12800 samples are 0.256 s. In the 0..999 ms range that is 256 / 999 ≈ 0.256256.
    // 100000 samples are 2 s, so the value clamps to 1 and displays 999 ms.
    struct Case {
        VstInt32 latencySamples;
        float lagTimeBefore;
        float lagTime;
        const char* display;
    };
    // At 50 kHz: 0.256 s, from the control's own default and from elsewhere; none; and more than
    // the 999 ms LAG TIME holds.
    for (const Case& c : {Case{12800, 0.5f, 0.256256f, "256 ms"}, Case{12800, 0.1f, 0.256256f, "256 ms"},
                          Case{0, 0.5f, 0.0f, "0 ms"}, Case{100000, 0.2f, 1.0f, "999 ms"}}) {
        SCOPED_TRACE(c.latencySamples);
        velunor::testing::testHost().outputLatency = c.latencySamples;
        // The host's latency and the 50 kHz rate are set before resume, and the strip is shown
        // again on each pass.
        effect->setSampleRate(50000.0f);
        effect->resume();
        label->showOpen(CPoint(0, 169), MeterType::RMS);
        set(kLagTime, c.lagTimeBefore);
        CQVXLatencyControl* lag = label->get(StripForm::open, MeterType::RMS)->lagTimeControl();
        // A point inside the lag control's left edge, not on its top, receives the single click
        // and then the double click that adopts the latency.
        const CPoint beside = at(lag, CPoint(2, 20));
        click(beside);
        click(beside, kLButton | kDoubleClick);
        EXPECT_NEAR(get(kLagTime), c.lagTime, 1e-6);
        // The control's doubleClicked flag is false again after the double click has been handled.
        EXPECT_FALSE(lag->doubleClicked);
        EXPECT_FLOAT_EQ(lag->getValue(), get(kLagTime));
        char display[64];
        effect->getParameterDisplay(kLagTime, display);
        EXPECT_STREQ(display, c.display);
    }
    // A plain step is taken as it is.
    CQVXLatencyControl* lag = label->get(StripForm::open, MeterType::RMS)->lagTimeControl();
    set(kLagTime, 0.5f);
    // A click near the top of the control moves the value from 0.5 to 510 ms. The parameter then
    // takes the control's value unchanged.
    click(at(lag, CPoint(14, 3)));
    EXPECT_EQ(lag->getMilliseconds(), 510);
    EXPECT_FLOAT_EQ(get(kLagTime), lag->getValue());
}

TEST_F(StripsFixture, ATypedTrackNameIsCutTo38CharactersAndTravelsWithTheChunk) {
    showBothOpen(MeterType::PPM);
    const std::string typed = "Lead vocal, second verse, double-tracked, take 12b";
    // 50 characters typed, so 12 must be dropped.
    ASSERT_EQ(typed.size(), 50u);
    const std::string kept = typed.substr(0, 38);
    typeInto(label->get(StripForm::open, MeterType::PPM)->trackLabel(), typed);

    EXPECT_EQ(std::string(effect->label()), kept);
    // The name reaches the tape of every meter's open label strip, not only the one typed into.
    for (int meter = 0; meter < 3; ++meter) {
        EXPECT_EQ(std::string(label->get(StripForm::open, static_cast<MeterType>(meter))->trackLabel()->getText()), kept) << meter;
    }

    void* data = nullptr;
    const VstInt32 size = effect->getChunk(&data, false);
    // The chunk must reach past byte 44 so that the 40-byte label field at offset 4 lies within
    // it.
    ASSERT_GT(size, 44);
    const char* field = static_cast<const char*>(data) + 4;
    EXPECT_EQ(std::string(field, strnlen(field, 40)), kept);

    // A separate effect instance, given only the chunk, must come back with the cut name.
    Templete restored(&velunor::testing::testHostCallback);
    restored.setChunk(data, size, false);
    EXPECT_EQ(std::string(restored.label()), kept);
}

TEST_F(StripsFixture, ThePenWritesWhileTheTrackNameIsEdited) {
    showBothOpen();
    CQVXTapeLabel* tape = label->get(StripForm::open, MeterType::VU)->trackLabel();
    // Idles once before editing to show the pen stays at step 0 until the tape is clicked.
    label->idle();
    EXPECT_EQ(tape->getPenStep(), 0);
    click(at(tape));
    ASSERT_TRUE(tape->isEditing());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Polls idle every 10 ms for up to two seconds until the pen has moved twice, since it only
    // steps as idle is called over time.
    while (tape->getPenStep() < 2 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        label->idle();
    }
    EXPECT_GE(tape->getPenStep(), 2);

    // The closed form has no pen to move; the open strip's pen stays where it was.
    const int32 step = tape->getPenStep();
    // Showing the closed form takes the open strip off the frame; its pen must stay at the
    // recorded step through a later idle.
    label->showClosed(CPoint(0, 222), MeterType::VU);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    label->idle();
    EXPECT_EQ(tape->getPenStep(), step);
}

TEST_F(StripsFixture, HintsShowInTheHintLineOfTheStripsMeter) {
    set(kShowFilters, 1.0f);
    // With the RMS meter, hints go to hints[1], and the VU line hints[0] stays empty.
    showBothOpen(MeterType::RMS);
    hover(at(filters->get(StripForm::open, MeterType::RMS)->showButton()));
    EXPECT_STREQ(hints[1]->getText(), "Closes FILTERS editor");
    EXPECT_STREQ(hints[0]->getText(), "");
    // kShowLabel is off here, so the label strip's button offers to open.
    hover(at(label->get(StripForm::open, MeterType::RMS)->showButton()));
    EXPECT_STREQ(hints[1]->getText(), "Opens LABEL editor");
}

TEST_F(StripsFixture, ClosingReleasesEverything) {
    showBothOpen();
    CViewContainer* shown = filters->get(StripForm::open, MeterType::VU)->getContainer();
    // An extra reference keeps the container alive after both holders close, so its count can
    // still be read.
    shown->remember();
    filters->close();
    label->close();
    EXPECT_FALSE(frame->isChild(shown));
    // Only the reference taken above is left: neither the frame nor the holder holds the container
    // any longer.
    EXPECT_EQ(shown->getNbReference(), 1);
    shown->forget();
    EXPECT_EQ(frame->getNbViews(), 0);
    EXPECT_EQ(filters->get(StripForm::open, MeterType::VU), nullptr);
    // Nothing is left to reach.
    filters->setParameter(kProcess, 1.0f);
    filters->setProcessState(1.0f);
    label->idle();
}

TEST_F(StripsFixture, AFrameClosedBeforeItsStripsTakesNothingFromThem) {
    showBothOpen();
    CViewContainer* shown = label->get(StripForm::open, MeterType::VU)->getContainer();
    frame->close();
    // Closing the frame detaches the strip, yet the holder's own reference keeps its count at 1.
    EXPECT_FALSE(shown->isAttached());
    EXPECT_EQ(shown->getNbReference(), 1);
    label->close();
    filters->close();
    // A fresh frame, because TearDown closes the frame again.
    frame = guitest::makeOffscreenFrame(586, 261, &frameEditor);
}

// What the frame shows is the strips' artwork: the FILTERS IN switch in its lit frame once PROCESS
// is on, the slider handle where the value puts it, and the tape under the track name.
TEST_F(StripsFixture, TheFrameShowsTheStripsArtwork) {
    set(kProcess, 1.0f);
    set(kFiltersIn, 1.0f);
    set(kHighPassFrequency, 0.5f);
    effect->setLabel("Drums");
    // Sent straight to the label holder, so its tape picks up the name set above.
    label->setParameter(kLabelChanged, 0.0f);
    showBothOpen(MeterType::VU);
    // Idle draws the strips into the back buffer read below.
    frame->idle();
    const ArgbPixels shown = frame->getBackBuffer();

    // Compares one frame pixel with one pixel of a bitmap resource, loaded by its id.
    auto expectArt = [&](int resource, CPoint inBitmap, CPoint inFrame) {
        CBitmap art(resource);
        ASSERT_TRUE(art.isLoaded()) << resource;
        EXPECT_EQ(guitest::pixelAt(shown, static_cast<int>(inFrame.x), static_cast<int>(inFrame.y)),
                  guitest::pixelAt(art.getPixels(), static_cast<int>(inBitmap.x), static_cast<int>(inBitmap.y)))
            << resource << " at " << inFrame.x << "," << inFrame.y;
    };
    // Frame 2 of three (on and active), 30 pixels each.
    expectArt(10020, CPoint(15, 60 + 15), CPoint(541 + 15, 169 + 4 + 15));
    // The handle at 0.5 starts 72 pixels into its travel.
    expectArt(10024, CPoint(9, 16), CPoint(58 + 72 + 9, 169 + 10 + 16));
    // Between the filters: the strip's own bitmap; and the label strip's under its tape.
    expectArt(31000, CPoint(260, 45), CPoint(260, 169 + 45));
    // The label strip starts at 222, so bitmap row 3 lands on frame row 225.
    expectArt(34000, CPoint(30, 3), CPoint(30, 222 + 3));

    // PROCESS off: the same switch drops to its unlit frame.
    set(kProcess, 0.0f);
    // Turning PROCESS off reaches the strip through the dispatch, and idle redraws the switch one
    // 30-pixel frame higher.
    frame->idle();
    expectArt(10020, CPoint(15, 30 + 15), CPoint(541 + 15, 169 + 4 + 15));
}

}  // namespace
}  // namespace stripstest
