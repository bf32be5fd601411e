#pragma once
// Small pieces the GUI tests share: film strips drawn in memory, pixel reads from a frame's back
// buffer, and listeners and editors that record what reaches them.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui/CBitmap.h"
#include "gui/CControl.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"

namespace guitest {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// The colour of frame k of a test film strip: distinct, opaque, easy to tell apart.
inline Rgba frameColor(int k) { return {40 + 50 * k, 200 - 40 * k, (k * 97) % 256, 255}; }

// A vertical film strip of `frames` frames of w x h, each a solid frameColor(k).
inline CBitmap* makeFilmStrip(int w, int h, int frames) {
    auto* bitmap = new CBitmap(w, h * frames);
    CDrawContext context(*bitmap);
    for (int k = 0; k < frames; ++k) {
        Rgba c = frameColor(k);
        context.setFillColor(MakeCColor(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)));
        context.drawRect(CRect(0, k * h, w, (k + 1) * h), kDrawFilled);
    }
    return bitmap;
}

// Unpremultiplied colour of one pixel of a picture.
inline Rgba pixelAt(const ArgbPixels& pixels, int x, int y) {
    const std::uint32_t p = pixels.at(x, y);
    int a = static_cast<int>(p >> 24);
    auto un = [a](std::uint32_t v) { return a ? static_cast<int>((v * 255 + a / 2) / static_cast<std::uint32_t>(a)) : 0; };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}

// A PNG file read back, or null.
struct BitmapForget {
    void operator()(CBitmap* bitmap) const { bitmap->forget(); }
};
inline std::unique_ptr<CBitmap, BitmapForget> readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::unique_ptr<CBitmap, BitmapForget>(bytes.empty() ? nullptr : CBitmap::fromPng(bytes.data(), bytes.size()));
}

inline bool near(const Rgba& x, const Rgba& y, int tolerance = 2) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
           std::abs(x.b - y.b) <= tolerance && std::abs(x.a - y.a) <= tolerance;
}

struct RecordingListener : CControlListener {
    struct Change {
        CControl* control;
        int32 tag;
        float value;
        bool editing;
    };
    std::vector<Change> changes;
    int beginEdits = 0;
    int endEdits = 0;
    void valueChanged(CControl* control) override {
        changes.push_back({control, control->getTag(), control->getValue(), control->isEditing()});
    }
    void controlBeginEdit(CControl*) override { ++beginEdits; }
    void controlEndEdit(CControl*) override { ++endEdits; }
};

struct RecordingEditor : VSTGUIEditorInterface {
    std::vector<std::string> calls;  // "begin 3", "end 3"
    int32 knobMode = kCircularMode;
    void beginEdit(int32 index) override { calls.push_back("begin " + std::to_string(index)); }
    void endEdit(int32 index) override { calls.push_back("end " + std::to_string(index)); }
    int32 getKnobMode() const override { return knobMode; }
};

// An offscreen frame of w x h with a black background, opened.
inline CFrame* makeOffscreenFrame(int w, int h, VSTGUIEditorInterface* editor = nullptr) {
    auto* frame = new CFrame(CRect(0, 0, w, h), editor);
    frame->open(nullptr);
    return frame;
}

}  // namespace guitest
