#pragma once
// The plug-in's editor: the window's frame, the three front panels (one attached at a time) and,
// below them, the two strips (each a holder of its six forms). Host-side parameter changes reach the views here, and control
// gestures become automated parameter changes here.
//
// Threads: only the user-interface thread touches views or the window. That thread is the one
// that called open (its id is kept from then on). setParameter on it applies at once; from any
// other thread it is posted to a mailbox with one slot per index, applied by the next idle in
// index order.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "core/ParameterIndex.h"
#include "core/Relaxed.h"
#include "editor/ParameterMailbox.h"
#include "gui/CBitmap.h"
#include "presets/CPresetSystemEditor.h"

class CQVXMeterFULLPANEL;
class MyFrame;
class StripFiltersSafeEditor;
class StripLabelSafeEditor;
class Templete;

class TemepleteEditor : public CPresetSystemEditor {
public:
    static constexpr VstInt16 kWidth = 586;
    static constexpr VstInt16 kInitialHeight = 195;
    static constexpr int kFrontPanelHeight = 169;
    static constexpr int kBackgroundPicture = 10000;
    static constexpr VstInt32 kLinearKnobMode = 2;

    explicit TemepleteEditor(Templete* effect);
    // The plug-in's editor factory (core/EditorFactory.h): an editor for a Templete, none for
    // another effect.
    static AEffEditor* make(AudioEffect* effect);
    ~TemepleteEditor() override;

    // While no window is open, each call chooses the zoom afresh (EditorZoom.h) for the window to
    // come; open chooses once more.
    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CControl* control) override;

    // The meter shown; VU before a window first selects one.
    velunor::MeterType currentMeter() const { return currentMeter_.value_or(velunor::MeterType::VU); }
    // The front panel of a meter, while the window is open.
    CQVXMeterFULLPANEL* panel(velunor::MeterType meter) const;
    // The strip holders, while the window is open.
    StripFiltersSafeEditor* filtersStrip() const { return filtersStrip_.get(); }
    StripLabelSafeEditor* labelStrip() const { return labelStrip_.get(); }
    // The window height the strip parameters ask for.
    static int windowHeight(bool strips, bool filtersOpen, bool labelOpen);

private:
    bool onUserInterfaceThread() const { return uiThread_.load() == std::this_thread::get_id(); }
    // Tears the window down without reaching the effect.
    void closeWindow();
    void applyParameter(VstInt32 index, float value);
    void selectMeter(float value);
    void layoutStrips();
    void resizeEditor(int height);
    void chooseZoom();
    double blockPhase() const;

    Templete* templete_;
    CBitmap* background_ = nullptr;
    void* parentWindow_ = nullptr;
    // By MeterType.
    std::array<std::unique_ptr<CQVXMeterFULLPANEL>, 3> panels_;
    // The filters strip and the label strip hang below the panel.
    std::unique_ptr<StripFiltersSafeEditor> filtersStrip_;
    std::unique_ptr<StripLabelSafeEditor> labelStrip_;
    // None between a window's opening and its first selection, so that the first always lays out.
    std::optional<velunor::MeterType> currentMeter_;
    std::array<int, 3> stripCache_{-1, -1, -1};
    velunor::Relaxed<std::thread::id> uiThread_{};
    ParameterMailbox mailbox_;
    // Windows open in the process: the last to close lets go of the fonts the process caches. A
    // host may delete an instance with its window open from another thread than its windows'.
    static std::atomic<int> openWindows_;
};
