#pragma once
// What the two strip holders share: six strips, the open and the closed form for each of the three
// meters, all built when the editor opens and all kept up to date; at most one of them is on the
// frame, the one of the current form and meter. The holder is the editor's only way to a strip,
// and every call is safe whatever the holder holds.

#include <array>
#include <memory>

#include "core/ParameterIndex.h"
#include "gui/CBitmap.h"
#include "strips/StripEditor.h"

class CHelpHintLabel;

template <typename Strip>
class StripSafeEditor {
public:
    static constexpr int kMeters = velunor::kMeterTypeCount;

    StripSafeEditor(CControlListener* editor, Templete* effect) : editor_(editor), effect_(effect) {}
    virtual ~StripSafeEditor() { close(); }
    StripSafeEditor(const StripSafeEditor&) = delete;
    StripSafeEditor& operator=(const StripSafeEditor&) = delete;

    virtual bool open(CFrame* frame) {
        close();
        for (velunor::MeterType meter : velunor::kMeterTypes) {
            for (StripForm form : {StripForm::closed, StripForm::open}) {
                auto strip = std::make_unique<Strip>(editor_, effect_);
                CBitmap* background = Strip::newBackground(form, meter);
                strip->build(frame, background, form);
                if (background) background->forget();
                slot(form, meter) = std::move(strip);
            }
        }
        return true;
    }
    virtual void close() {
        for (auto& strip : strips_) {
            if (strip) strip->close();
            strip.reset();
        }
    }
    virtual void showOpen(const CPoint& position, velunor::MeterType meter) { show(StripForm::open, position, meter); }
    virtual void showClosed(const CPoint& position, velunor::MeterType meter) { show(StripForm::closed, position, meter); }
    virtual void setParameter(int32 index, float value) {
        for (auto& strip : strips_)
            if (strip) strip->setParameter(index, value);
    }
    virtual void valueChanged(CControl* control) {
        if (Strip* strip = current()) strip->valueChanged(control);
    }
    // Each strip shows its hints in the hint line of its meter's front panel.
    virtual void setPanels(CHelpHintLabel* vu, CHelpHintLabel* rms, CHelpHintLabel* ppm) {
        const std::array<CHelpHintLabel*, kMeters> labels{vu, rms, ppm};
        for (velunor::MeterType meter : velunor::kMeterTypes)
            for (StripForm form : {StripForm::open, StripForm::closed})
                if (Strip* strip = get(form, meter))
                    strip->setHintLabel(labels[static_cast<std::size_t>(velunor::meterNumber(meter))]);
    }

    // The strip of a form and meter; null for a number that names no meter, or before open.
    Strip* get(StripForm form, velunor::MeterType meter) const {
        const int number = velunor::meterNumber(meter);
        if (number < 0 || number >= kMeters) return nullptr;
        return strips_[index(form, meter)].get();
    }
    // The strip of the current form and meter, shown or not.
    Strip* current() const { return get(form_, meter_); }
    StripForm form() const { return form_; }
    velunor::MeterType meter() const { return meter_; }

private:
    static std::size_t index(StripForm form, velunor::MeterType meter) {
        return static_cast<std::size_t>(velunor::meterNumber(meter) * 2 + (form == StripForm::open ? 1 : 0));
    }
    std::unique_ptr<Strip>& slot(StripForm form, velunor::MeterType meter) { return strips_[index(form, meter)]; }
    void show(StripForm form, const CPoint& position, velunor::MeterType meter) {
        form_ = form;
        meter_ = meter;
        for (auto& strip : strips_)
            if (strip) strip->hide();
        if (Strip* strip = current()) strip->place(position);
    }

    CControlListener* editor_;
    Templete* effect_;
    std::array<std::unique_ptr<Strip>, kMeters * 2> strips_;
    StripForm form_ = StripForm::open;
    velunor::MeterType meter_ = velunor::MeterType::VU;
};
