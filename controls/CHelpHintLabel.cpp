/*
 * Picks the help text for a hovered control from its tag, its value and, for the meter selector,
 * the arrow zone under the pointer. The meter selector's text names the meter that the arrow would
 * switch to. Other tags are looked up in an inclusive range table, and the first match wins.
 * setHintText shows the result.
 */
#include "controls/CHelpHintLabel.h"

#include "core/ParameterIndex.h"

namespace {

using namespace velunor;

// Texts that only depend on the tag, and on whether the value is above one half.
struct HintEntry {
    // firstTag and lastTag form an inclusive range, so one entry can cover a run of consecutive
    // parameter indices.
    int32 firstTag;
    int32 lastTag;
    const char* lowText;   // value <= 0.5
    const char* highText;  // value > 0.5
};

constexpr HintEntry kHints[] = {
    {kProcess, kProcess, "Activates the Trim and FILTERS", "Activates the Trim and FILTERS"},
    {kTrim, kTrim, "Click PROCESS to activate the Trim", "Click PROCESS to activate the Trim"},
    {kTrimTextTag, kTrimTextTag, "Click PROCESS to activate the Trim", "Click PROCESS to activate the Trim"},
    {kStrips, kStrips, "Shows Strips", "Hides Strips"},
    {kShowFilters, kShowFilters, "Opens FILTERS editor", "Closes FILTERS editor"},
    {kFiltersIn, kLowPassFrequency, "Click PROCESS to activate FILTERS", "Click PROCESS to activate FILTERS"},
    {kHighPassTextTag, kLowPassTextTag, "Click PROCESS to activate FILTERS", "Click PROCESS to activate FILTERS"},
    {kShowLabel, kShowLabel, "Opens LABEL editor", "Closes LABEL editor"},
    {kRmsReference, kRmsReference, "Click and drag to adjust RMS reference level",
     "Click and drag to adjust RMS reference level"},
    {kVuReference, kVuReference, "Click and drag to adjust VU reference level",
     "Click and drag to adjust VU reference level"},
    {kPpmReference, kPpmReference, "Click and drag to adjust PPM reference level",
     "Click and drag to adjust PPM reference level"},
    {kManualButtonTag, kManualButtonTag, "Click to open the manual", "Click to open the manual"},
};

constexpr int32 kLeftZone = 0;
constexpr int32 kRightZone = 1;

// The meter an arrow selects: left is the previous one, right the next, in the order VU, RMS, PPM.
constexpr const char* kPreviousMeter[] = {"Changes current meter to PPMK", "Changes current meter to VUK",
                                          "Changes current meter to RMSK"};
constexpr const char* kNextMeter[] = {"Changes current meter to RMSK", "Changes current meter to PPMK",
                                      "Changes current meter to VUK"};

}  // namespace

CHelpHintLabel::CHelpHintLabel(const CRect& size) : CTextLabel(size, "") {}

const char* CHelpHintLabel::hintText(int32 tag, float value, const int32* zone) {
    if (tag == kMeter) {
        // Without a zone, or with a zone other than the two arrows, the label is emptied.
        if (!zone || (*zone != kLeftZone && *zone != kRightZone)) return "";
        // Rounds value * 2 to the meter index: 0 is VU, 0.5 is RMS and 1 is PPM. For example, 0.5
        // gives 1, so the left arrow names VU and the right arrow names PPM.
        const int meter = static_cast<int>(value * 2.0f + 0.5f);
        // A value that is negative, NaN or rounds past 2 yields null, and setHintText then keeps
        // the text already shown.
        if (!(value >= 0.0f) || meter < 0 || meter > 2) return nullptr;
        return *zone == kLeftZone ? kPreviousMeter[meter] : kNextMeter[meter];
    }
    for (const HintEntry& entry : kHints) {
        // Exactly 0.5 still picks the low text.
        if (tag >= entry.firstTag && tag <= entry.lastTag) return value > 0.5f ? entry.highText : entry.lowText;
    }
    // A tag with no entry clears the label.
    return "";
}

void CHelpHintLabel::setHintText(int32 tag, float value, const int32* zone) {
    // A null text leaves the label's text as it is but still marks it for redraw.
    if (const char* text = hintText(tag, value, zone)) setText(text);
    else setDirty();
}
