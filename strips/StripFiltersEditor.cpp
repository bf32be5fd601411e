/*
 * Builds and drives the filters strip's controls. The open form has in/out buttons, frequency
 * sliders, slope switches and frequency fields that ride over the sliders. The closed form has
 * only the show button, a caption and the filters-in button. build sizes the container for the
 * chosen form and calls that form's builder. setParameter pushes effect values into the matching
 * control, and for frequencies it also moves and rewrites the field. valueChanged sends gestures
 * and typed frequencies back to the effect as automated parameters. close forgets every control
 * pointer, so later calls find null and skip.
 */
#include "strips/StripFiltersEditor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/COnOffButtonH.h"
#include "controls/CMyTextEdit.h"
#include "controls/CQVXHorizontalSwitch.h"
#include "controls/CQVXOnOffButton.h"
#include "controls/CQVXSlider.h"
#include "controls/NumberText.h"
#include "controls/StripActiveButton.h"
#include "effect/ParameterTable.h"
#include "effect/Templete.h"
#include "gui/CFontDesc.h"
#include "gui/CMovieBitmap.h"
#include "gui/CViewContainer.h"
#include "strips/StripArtwork.h"

namespace {

using namespace velunor;

constexpr int kFiltersInBitmap = 10020;
constexpr int kFiltersInClosedBitmap = 10103;
constexpr int kShowButtonBitmap = 10025;
constexpr int kFilterInOutBitmap = 10021;
constexpr int kHandleBitmap = 10024;
constexpr int kSlopeSwitchBitmap = 31001;
constexpr int kCaptionBitmap = 10102;

// The frequency sliders: the handle travels 162 pixels, itself included, minimum at the left.
// Style 9 of the early library releases is horizontal plus left.
constexpr int32 kSliderTravel = 162;
constexpr int32 kSliderStyle = CSlider::kHorizontal | CSlider::kLeft;
constexpr float kSliderDefault = 0.5f;
constexpr float kSliderFineFactor = 0.1f;

// A frequency field spans 42 pixels and rides 144 pixels over the slider's range.
constexpr CCoord kTextTravel = 144;
constexpr CCoord kTextWidth = 42;
constexpr CCoord kTextHeight = 15;
constexpr CCoord kHighPassTextLeft = 45;
constexpr CCoord kLowPassTextLeft = 310;
constexpr CColor kTextColor{170, 170, 170, 255};

// Frequencies the parameters span: base x 100^v.
constexpr double kHighPassBaseHz = 20.0;
constexpr double kLowPassBaseHz = 300.0;
constexpr double kDecadesOfRange = 100.0;
// A bare number in this range typed into the low-pass field means kilohertz.
constexpr double kLowPassKilohertzMin = 0.3;
constexpr double kLowPassKilohertzMax = 30.0;

// The number typed, in hertz: a "k" stands for the decimal point and multiplies by 1000
// ("2k5" is 2500); anything negative counts as 0.
double typedHertz(const char* text, bool bareKilohertz) {
    // A null text is parsed as an empty string.
    std::string s = text ? text : "";
    double factor = 1.0;
    // Only the first lowercase 'k' counts. Worked example: "2k5" becomes "2.5", which times 1000
    // gives 2500.
    if (const auto k = s.find('k'); k != std::string::npos) {
        s[k] = '.';
        factor = 1000.0;
    }
    double hz = editor::parseNumberText(s.c_str()) * factor;
    // For the low-pass field, a typed "20" gives 20000 Hz and "2k5" stays at 2500 Hz. A bare "300"
    // falls outside 0.3 to 30 and stays at 300 Hz.
    if (bareKilohertz && hz >= kLowPassKilohertzMin && hz <= kLowPassKilohertzMax) hz *= 1000.0;
    return std::max(hz, 0.0);
}

// This is the inverse of base × 100^v. For the high-pass, 200 Hz gives log(10) / log(100) = 0.5.
// Zero or negative hertz returns 0 before the log is taken.
float normalisedFrequency(double hz, double baseHz) {
    if (hz <= 0.0) return 0.0f;
    const double v = std::log(hz / baseHz) / std::log(kDecadesOfRange);
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

CRect textRect(CCoord left, float value) {
    // The field's left edge moves kTextTravel times the value from its form's left edge. Its top
    // is 0 here, and moveFrequencyText later keeps the field's current top and bottom instead.
    const CCoord x = left + kTextTravel * static_cast<CCoord>(value);
    return CRect(x, 0, x + kTextWidth, kTextHeight);
}

// Any value of 0.5 or more counts as on.
bool isOn(float value) { return value >= 0.5f; }

}  // namespace

float StripFiltersEditor::highPassValueFromText(const char* text) {
    return normalisedFrequency(typedHertz(text, false), kHighPassBaseHz);
}

// Worked example: a typed "1" reads as 1000 Hz, giving log10(1000 / 300) / 2 ≈ 0.26.
float StripFiltersEditor::lowPassValueFromText(const char* text) {
    return normalisedFrequency(typedHertz(text, true), kLowPassBaseHz);
}

CRect StripFiltersEditor::highPassTextRect(float value) { return textRect(kHighPassTextLeft, value); }
CRect StripFiltersEditor::lowPassTextRect(float value) { return textRect(kLowPassTextLeft, value); }

CBitmap* StripFiltersEditor::newBackground(StripForm form, velunor::MeterType meter) {
    // The open form's bitmap depends on the meter, while the closed form uses the bar shared by
    // both strips.
    return loadBackground(form == StripForm::open ? 31000 + 100 * velunor::meterNumber(meter) : closedBackgroundId(meter));
}

bool StripFiltersEditor::build(CFrame* frame, CBitmap* background, StripForm form) {
    // When there is no background, open fails and nothing is built. Otherwise, the process state
    // is applied last so that new controls start greyed or live to match the effect.
    if (!open(frame, background, form == StripForm::open ? kOpenHeight : kClosedHeight)) return false;
    if (form == StripForm::open) buildOpen(background);
    else buildClosed();
    setProcessState(effect_->getParameter(kProcess));
    return true;
}

void StripFiltersEditor::buildOpen(CBitmap* background) {
    {
        const StripArtwork art(kFiltersInBitmap);
        // The button's height is a third of its bitmap's height, and the show button below is half
        // of its bitmap's height.
        filtersIn_ = add(new StripActiveButton(CRect(541, 4, 541 + art.width(), 4 + art.height() / 3), editor_,
                                               kFiltersIn, art.get()),
                         kFiltersIn);
    }
    {
        const StripArtwork art(kShowButtonBitmap);
        showButton_ = add(new COnOffButtonH(CRect(574, 0, 574 + art.width(), art.height() / 2), editor_,
                                            kShowFilters, art.get()),
                          kShowFilters);
    }
    {
        const StripArtwork art(kFilterInOutBitmap);
        const CCoord w = art.width(), h = art.height() / 2;
        highPassIn_ = add(new CQVXOnOffButtonAH(CRect(16, 20, 16 + w, 20 + h), editor_, kHighPassState, art.get()),
                          kHighPassState);
        lowPassIn_ = add(new CQVXOnOffButtonAH(CRect(281, 20, 281 + w, 20 + h), editor_, kLowPassState, art.get()),
                         kLowPassState);
    }
    {
        const StripArtwork art(kHandleBitmap);
        // Each slider is kSliderTravel pixels wide, double-clicks back to 0.5 and moves at a tenth
        // of its speed in fine mode.
        auto slider = [&](CCoord left, int32 tag) {
            auto* s = new CQVXSliderAH(CRect(left, 10, left + kSliderTravel, 10 + art.height()), editor_, tag,
                                       CPoint(0, 0), kSliderTravel, art.get(), nullptr, CPoint(0, 0), kSliderStyle);
            s->setDefaultValue(kSliderDefault);
            s->setFineFactor(kSliderFineFactor);
            return add(s, tag);
        };
        highPassSlider_ = slider(58, kHighPassFrequency);
        lowPassSlider_ = slider(323, kLowPassFrequency);
    }
    {
        const StripArtwork art(kSlopeSwitchBitmap);
        const CCoord w = art.width(), h = art.height() / 2;
        auto slope = [&](CCoord left, int32 tag) {
            auto* s = new CQVXHorizontalSwitchAH(CRect(left, 8, left + w, 8 + h), editor_, tag, 2, h, 2, art.get());
            // The slope switches span 0 to 1.
            s->setMin(0.0f);
            s->setMax(1.0f);
            return add(s, tag);
        };
        highPassSlope_ = slope(223, kHighPassSlope);
        lowPassSlope_ = slope(489, kLowPassSlope);
    }
    // The fields start at their sliders' current positions. moveFrequencyText then fills in the
    // displayed text, which is empty until this call.
    highPassText_ = makeFrequencyText(kHighPassTextTag,
                                      highPassTextRect(effect_->getParameter(kHighPassFrequency)), background);
    lowPassText_ = makeFrequencyText(kLowPassTextTag,
                                     lowPassTextRect(effect_->getParameter(kLowPassFrequency)), background);
    moveFrequencyText(highPassText_, kHighPassFrequency, effect_->getParameter(kHighPassFrequency));
    moveFrequencyText(lowPassText_, kLowPassFrequency, effect_->getParameter(kLowPassFrequency));
}

void StripFiltersEditor::buildClosed() {
    {
        const StripArtwork art(kShowButtonBitmap);
        showButton_ = add(new COnOffButtonH(CRect(574, 0, 574 + art.width(), art.height() / 2), editor_,
                                            kShowFilters, art.get()),
                          kShowFilters);
    }
    {
        const StripArtwork art(kCaptionBitmap);
        caption_ = add(new CMovieBitmap(CRect(503, 2, 503 + art.width(), 2 + art.height()), editor_, kStripCaptionTag,
                                        1, art.height(), art.get()),
                       -1);
        caption_->setValue(0.0f);
    }
    {
        const StripArtwork art(kFiltersInClosedBitmap);
        filtersIn_ = add(new StripActiveButton(CRect(547, 1, 547 + art.width(), 1 + art.height() / 3), editor_,
                                               kFiltersIn, art.get()),
                         kFiltersIn);
    }
}

CMyTextEditAH* StripFiltersEditor::makeFrequencyText(int32 tag, const CRect& rect, CBitmap* background) {
    auto* text = new CMyTextEditAH(rect, editor_, tag, "", background, false);
    text->setFont(kNormalFontVerySmall);
    text->setFontColor(kTextColor);
    // Index -1 means the field takes no parameter value. Its text comes only from
    // moveFrequencyText.
    return add(text, -1);
}

void StripFiltersEditor::moveFrequencyText(CMyTextEditAH* text, int32 parameter, float value) {
    // In the closed form there are no fields, so this returns straight away.
    if (!text) return;
    const CRect& now = text->getViewSize();
    CRect rect = textRect(parameter == kHighPassFrequency ? kHighPassTextLeft : kLowPassTextLeft, value);
    // Only the horizontal position follows the value. The height stays as it was built.
    rect.top = now.top;
    rect.bottom = now.bottom;
    text->setViewSize(rect, false);
    char display[64] = {};
    // The text shown is the effect's own display of the parameter, so it matches the host's view
    // of it.
    effect_->getParameterDisplay(parameter, display);
    text->setText(display);
}

void StripFiltersEditor::place(const CPoint& position) {
    StripEditor::place(position);
    // A strip that was hidden may have missed parameter changes, so placing it reloads every value
    // and repaints it.
    if (!shown_) return;
    reload();
    container_->setDirty();
}

void StripFiltersEditor::reload() {
    // Each index in this range passes through setParameter. Any index that no case handles is
    // ignored.
    for (int32 index = kShowFilters; index <= kLowPassFrequency; ++index)
        setParameter(index, effect_->getParameter(index));
    setProcessState(effect_->getParameter(kProcess));
}

void StripFiltersEditor::setParameter(int32 index, float value) {
    // Controls of the form that was not built are null and are skipped.
    CControl* control = nullptr;
    switch (index) {
        case kShowFilters: control = showButton_; break;
        case kFiltersIn: control = filtersIn_; break;
        case kHighPassState: control = highPassIn_; break;
        case kHighPassSlope: control = highPassSlope_; break;
        case kLowPassState: control = lowPassIn_; break;
        case kLowPassSlope: control = lowPassSlope_; break;
        case kHighPassFrequency:
        case kLowPassFrequency: {
            const bool high = index == kHighPassFrequency;
            CQVXSliderAH* slider = high ? highPassSlider_ : lowPassSlider_;
            if (slider) {
                slider->setValue(value);
                slider->setDirty();
            }
            moveFrequencyText(high ? highPassText_ : lowPassText_, index, value);
            // Moving a field leaves its old area behind, so the whole container is repainted.
            if (container_) container_->setDirty();
            return;
        }
        default: return;
    }
    if (control) {
        control->setValue(value);
        control->setDirty();
    }
}

void StripFiltersEditor::valueChanged(CControl* control) {
    // Only gestures on this strip's own controls, and only while the user can see it.
    if (!shown_ || !control || control->getParentView() != container_) return;
    const int32 tag = control->getTag();
    // The editor itself automates the open/close button (kShowFilters), as it does every shared button.
    if (tag >= kFiltersIn && tag <= kLowPassFrequency) {
        effect_->setParameterAutomated(tag, control->getValue());
        control->invalid();
    } else if (tag == kHighPassTextTag || tag == kLowPassTextTag) {  // typed into "HPFreq" or "LPFreq"
        auto* field = tag == kHighPassTextTag ? highPassText_ : lowPassText_;
        // Acts only when the sender is the field itself, not another control that carries the same
        // tag.
        if (control != field) return;
        char text[256] = {};
        field->copyText(text, sizeof text);
        if (tag == kHighPassTextTag) effect_->setParameterAutomated(kHighPassFrequency, highPassValueFromText(text));
        else effect_->setParameterAutomated(kLowPassFrequency, lowPassValueFromText(text));
    }
}

void StripFiltersEditor::setProcessState(float value) {
    // filtersIn_ is cast so that it shares the loop with the two in/out buttons.
    const bool active = isOn(value);
    for (CQVXOnOffButtonAH* button : {static_cast<CQVXOnOffButtonAH*>(filtersIn_), highPassIn_, lowPassIn_}) {
        if (!button) continue;
        const bool wasActive = button->isActive();
        button->setActive(active);
        button->setDirty();
        // A hint is cleared only when a button turns from inactive to active.
        if (active && !wasActive) button->clearHint();
    }
    for (CQVXSliderAH* slider : {highPassSlider_, lowPassSlider_}) {
        if (!slider) continue;
        slider->setActive(active);
        slider->setDirty();
    }
    for (CMyTextEditAH* text : {highPassText_, lowPassText_})
        if (text) text->setActive(active);
    for (CQVXHorizontalSwitchAH* slope : {highPassSlope_, lowPassSlope_})
        if (slope) slope->setActive(active);
}

void StripFiltersEditor::close() {
    // The base releases the controls first. Clearing the pointers afterwards keeps later
    // setParameter or setProcessState calls from touching released controls.
    StripEditor::close();
    clearPointers();
}

void StripFiltersEditor::clearPointers() {
    filtersIn_ = nullptr;
    showButton_ = nullptr;
    highPassIn_ = lowPassIn_ = nullptr;
    highPassSlider_ = lowPassSlider_ = nullptr;
    highPassSlope_ = lowPassSlope_ = nullptr;
    highPassText_ = lowPassText_ = nullptr;
    caption_ = nullptr;
}
