#pragma once
// The settings side of a meter: a container on top of the whole editor with the meter engine's
// calibration knobs and switches and the calibration mode selector. A control writes its value
// straight to the effect (not automated); the effect reports the change back through the editor
// and the panel then re-reads the engine's value and text. While hidden the panel follows nothing;
// show() reloads it all, so it is current whenever it can be seen.
//
// One class serves the three meters: what differs between them is a BackPanelLayout, a table of
// controls (BackPanelLayouts.cpp) that open() walks. Everything runs on the editor thread, except
// parameterChanged, which runs on the thread that set the parameter (the editor thread for every
// change made on this panel).

#include <span>
#include <vector>

#include "core/ParameterIndex.h"
#include "gui/CGeometry.h"
#include "host/VstAbi.h"

class CBitmap;
class CControl;
class CControlListener;
class CFrame;
class CMovieBitmap;
class CQVXBackPanelContainer;
class CQVXCalibrationControl;
class CTextLabel;
class Templete;

namespace velunor {
class MeterEngine;
}

// The control classes a back panel is built from. The stepped knobs jump from one engraved label
// to the next; a plain knob turns finely and has its value written under it.
enum class BackControlKind {
    Knob,
    VuBackLitKnob,
    VuLedRefKnob,
    VuOverLedKnob,
    RmsLedRefKnob,
    RmsOverLedKnob,
    PpmLedRefKnob,
    PpmOverLedKnob,
    OnOffButton,
    HorizontalSwitch,
};

// One row of a back panel: the control, in the order it goes into the container.
struct BackControl {
    BackControlKind kind;
    VstInt32 tag;
    CRect size;               // knobs: only the top left counts, the knob strip gives the size
    int picture;              // buttons and switches; the knobs share the knob strip
    float defaultValue;       // knobs: what Control-click and a double click set
    float wheelStep;          // knobs: one wheel notch
    CRect labelSize;          // plain knobs: the value label under the knob
    const char* placeholder;  // plain knobs: the label's text until the engine's is read
};

struct BackPanelLayout {
    int backPicture;
    std::span<const BackControl> controls;
    CRect versionSize;  // where the plug-in's version is printed
};

// The layout of a meter's settings side.
const BackPanelLayout& backPanelLayout(velunor::MeterType meter);

// The knob strip: 51 frames of 41 pixels, one knob 43 pixels wide.
namespace backpanel {
constexpr int kKnobPicture = 10003;
constexpr CCoord kKnobWidth = 43;
constexpr CCoord kKnobHeight = 41;
constexpr int32 kKnobFrames = 51;
}  // namespace backpanel

class BackPanel {
public:
    // The calibration selector: only the letters and the mode name with the strips shown, the
    // whole sentence without them.
    static constexpr CRect kNarrowSelector{0, 1, 86, 12};
    static constexpr CRect kWideSelector{0, 1, 581, 12};

    // `editor` listens to every control.
    BackPanel(Templete* effect, CControlListener* editor, velunor::MeterType meter);
    ~BackPanel();
    BackPanel(const BackPanel&) = delete;
    BackPanel& operator=(const BackPanel&) = delete;

    // Loads the back picture, attaches it and builds the meter's controls; hidden afterwards.
    // False, with nothing built, when the frame or the picture is missing.
    bool open(CFrame* frame);
    // Releases the container with everything in it and forgets every control.
    void close();
    void show();
    void hide();
    void parameterChanged(VstInt32 index, float value);
    void controlChanged(CControl* control);

    bool isShown() const { return shown_; }
    CQVXBackPanelContainer* getContainer() const { return container_; }
    CQVXCalibrationControl* getCalibrationSelector() const { return calibrationSelector_; }
    CMovieBitmap* getCalibrationCaption() const { return calibrationCaption_; }

private:
    // A knob's text under it, re-read from the engine with the knob.
    struct ValueLabel {
        VstInt32 tag;
        CTextLabel* label;
    };

    // The container and the calibration controls.
    bool attach(CFrame* frame, CBitmap* background);
    CControl* addControl(const BackControl& row, CBitmap* knobStrip);
    CTextLabel* addLabel(const CRect& size, const char* placeholder);
    velunor::MeterEngine& engine() const;
    bool ownsTag(VstInt32 tag) const;
    void reload(CControl* control) const;
    void reload(const ValueLabel& label) const;
    CRect selectorSize() const;
    float calibrationMode() const;

    const velunor::MeterType meter_;
    const BackPanelLayout& layout_;
    bool shown_ = false;
    Templete* effect_ = nullptr;
    CControlListener* editor_ = nullptr;
    CFrame* frame_ = nullptr;
    CQVXBackPanelContainer* container_ = nullptr;
    CQVXCalibrationControl* calibrationSelector_ = nullptr;
    CMovieBitmap* calibrationCaption_ = nullptr;
    // The layout's controls and value labels, as built; the container holds them.
    std::vector<CControl*> controls_;
    std::vector<ValueLabel> valueLabels_;
};
