// Drives every standard control into its states on an offscreen frame and writes the picture to
// gui-controls.png in the build's bin folder (docs/gui-controls.png is a copy of it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "GuiTestSupport.h"
#include "gui/CAnimKnob.h"
#include "gui/CHorizontalSwitch.h"
#include "gui/CKickButton.h"
#include "gui/CMovieBitmap.h"
#include "gui/COnOffButton.h"
#include "gui/CRockerSwitch.h"
#include "gui/CSlider.h"
#include "gui/CTextLabel.h"
#include "platform/linux/LinuxPlatformFactory.h"

using namespace guitest;

namespace {

// A film strip of `frames` frames of w x h, each painted by `paint(context, frame)` in frame
// coordinates.
CBitmap* paintStrip(int w, int h, int frames, const std::function<void(CDrawContext&, int)>& paint) {
    // The bitmap stacks the frames vertically, with frame k at rows k*h to (k+1)*h.
    auto* bitmap = new CBitmap(w, h * frames);
    CDrawContext context(*bitmap);
    context.setDrawMode(kAntiAliasing);
    for (int k = 0; k < frames; ++k) {
        // Each frame's origin is moved to its own row and clipped to w x h. This lets `paint` draw
        // at 0,0 and keeps it from spilling into the next frame.
        context.setOffset(CPoint(0, k * h));
        context.setClipRect(CRect(0, 0, w, h));
        paint(context, k);
    }
    return bitmap;
}

CColor rgb(double r, double g, double b) {
    // Channels in 0..1 become bytes with rounding. For example, 0.95, 0.6 and 0.1 give 242, 153
    // and 26 (25.5 rounds up), which is the orange checked at the end.
    const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return MakeCColor(byte(r), byte(g), byte(b));
}

void box(CDrawContext& context, const CRect& rect, const CColor& fill) {
    context.setFillColor(fill);
    context.drawRect(rect, kDrawFilled);
}

void caption(CDrawContext& context, const char* text, const CRect& rect, const CColor& colour) {
    // One font object is shared by every caption call.
    static CFontDesc bold("Arial", 10, kBoldFace);
    context.setFont(&bold);
    context.setFontColor(colour);
    context.drawString(text, rect, kCenterText);
}

CBitmap* buttonStrip(int w, int h, const char* off, const char* on) {
    return paintStrip(w, h, 2, [&](CDrawContext& context, int k) {
        // Frame 0 is the dark off face and frame 1 the orange on face, so a control's value 0 or 1
        // picks the face.
        context.setFillColor(k ? rgb(0.95, 0.6, 0.1) : rgb(0.25, 0.25, 0.28));
        context.setFrameColor(rgb(0.8, 0.8, 0.8));
        context.setLineWidth(1);
        context.drawRect(CRect(1, 1, w - 1, h - 1), kDrawFilledAndStroked);
        caption(context, k ? on : off, CRect(0, 0, w, h), k ? rgb(0.1, 0.1, 0.1) : rgb(0.85, 0.85, 0.85));
    });
}

CBitmap* knobStrip(int size, int frames) {
    return paintStrip(size, size, frames, [&](CDrawContext& context, int k) {
        const double c = size / 2.0, r = size / 2.0 - 3;
        context.setFillColor(rgb(0.2, 0.2, 0.22));
        context.setFrameColor(rgb(0.7, 0.7, 0.7));
        context.setLineWidth(1.5);
        context.drawEllipse(CRect(c - r, c - r, c + r, c + r), kDrawFilledAndStroked);
        // The pointer sweeps from 5π/4 (down-left) clockwise through 1.5π to -π/4. With 31 frames
        // each frame turns 9°. Sine is subtracted because screen y grows downwards.
        const double a = 5 * M_PI / 4 - 1.5 * M_PI * k / (frames - 1);
        context.setFrameColor(rgb(1.0, 0.75, 0.2));
        context.setLineWidth(3);
        // The pointer is drawn from 0.3 to 0.9 of the radius, leaving the centre empty.
        context.drawLine(CPoint(c + std::cos(a) * r * 0.3, c - std::sin(a) * r * 0.3),
                         CPoint(c + std::cos(a) * r * 0.9, c - std::sin(a) * r * 0.9));
    });
}

CBitmap* plain(int w, int h, double r, double g, double b, bool rounded = true) {
    return paintStrip(w, h, 1, [&](CDrawContext& context, int) {
        context.setFillColor(rgb(r, g, b));
        if (!rounded) {
            context.drawRect(CRect(0, 0, w, h), kDrawFilled);
            return;
        }
        // A stadium: half discs at the ends of the shorter side.
        const int d = std::min(w, h);
        // Discs of the shorter side's diameter sit at both ends, with a rectangle joining their
        // centres. For the 110 x 10 track these are two 10-pixel discs joined by a rectangle from
        // x 5 to 105.
        context.drawEllipse(CRect(0, 0, d, d), kDrawFilled);
        context.drawEllipse(CRect(w - d, h - d, w, h), kDrawFilled);
        if (w > h) context.drawRect(CRect(d / 2.0, 0, w - d / 2.0, h), kDrawFilled);
        else context.drawRect(CRect(0, d / 2.0, w, h - d / 2.0), kDrawFilled);
    });
}

struct Gallery : ::testing::Test {
    // Installs the Linux platform once, before any test in the suite builds a frame.
    static void SetUpTestSuite() { velunor::platform::installLinuxPlatform(); }
    RecordingListener listener;
    RecordingEditor editor;
    CFrame* frame = nullptr;
    // The caption font for label(), kept as a member so it lives as long as the labels that use
    // it.
    CFontDesc captionFont{"Arial", 11, kBoldFace};

    // A left-aligned, 14-pixel-high caption with no frame or background, placed at the row's left
    // edge.
    void label(const char* text, CCoord x, CCoord y, CCoord w = 110) {
        auto* l = new CTextLabel(CRect(x, y, x + w, y + 14), text);
        l->setFont(&captionFont);
        l->setFontColor(MakeCColor(200, 200, 200));
        l->setTransparency(true);
        l->setStyle(CParamDisplay::kNoFrame);
        l->setHoriAlign(kLeftText);
        frame->addView(l);
    }
    void stateLabel(const char* text, CCoord centreX, CCoord y) {
        // An 80-pixel-wide caption centred on centreX, placed under the control it describes.
        auto* l = new CTextLabel(CRect(centreX - 40, y, centreX + 40, y + 12), text);
        l->setFont(kNormalFontVerySmall);
        l->setFontColor(MakeCColor(150, 150, 150));
        l->setTransparency(true);
        l->setStyle(CParamDisplay::kNoFrame);
        frame->addView(l);
    }
};

}  // namespace

TEST_F(Gallery, EveryStandardControlInItsStates) {
    const int width = 720, height = 500;
    frame = makeOffscreenFrame(width, height, &editor);
    frame->setBackgroundColor(MakeCColor(30, 32, 36));
    // Controls start at x 130 and sit 90 pixels apart. Some rows use their own spacing: 125 for
    // horizontal sliders and 95 for LEDs.
    const CCoord col0 = 130, step = 90;
    CCoord y = 12;

    // COnOffButton: off, on (clicked).
    label("COnOffButton", 10, y + 8);
    CBitmap* onOff = buttonStrip(60, 26, "OFF", "ON");
    for (int i = 0; i < 2; ++i) {
        // Each button starts at the value i, so the first shows off. The second starts on, and the
        // click below flips its state.
        frame->addView(new COnOffButton(CRect(col0 + i * step, y, col0 + i * step + 60, y + 26), &listener, i, onOff));
        stateLabel(i ? "clicked: on" : "off", col0 + i * step + 30, y + 28);
    }
    onOff->forget();
    // This clicks the second on/off button at its centre. At y 12 that centre is y 25, the row
    // sampled at the end.
    frame->platformOnMouseDown(CPoint(col0 + step + 30, y + 13), kLButton);

    // CKickButton: released, held down.
    y += 50;
    label("CKickButton", 10, y + 8);
    CBitmap* kick = buttonStrip(60, 26, "KICK", "KICK");
    for (int i = 0; i < 2; ++i) {
        // The 26 is the height of one face in the two-frame strip.
        frame->addView(new CKickButton(CRect(col0 + i * step, y, col0 + i * step + 60, y + 26), &listener, 10 + i, 26, kick));
        stateLabel(i ? "held down" : "released", col0 + i * step + 30, y + 28);
    }
    kick->forget();

    // CSlider: horizontal at 0, dragged to 0.5, 1; vertical at 0, 0.5, 1.
    y += 50;
    label("CSlider", 10, y + 8);
    CBitmap* track = plain(110, 10, 0.15, 0.15, 0.17);
    CBitmap* handleH = plain(12, 10, 0.9, 0.9, 0.95);
    CSlider* sliders[3];
    for (int i = 0; i < 3; ++i) {
        sliders[i] = new CSlider(CRect(col0 + i * 125, y + 8, col0 + i * 125 + 110, y + 18), &listener, 20 + i,
                                 CPoint(0, 0), 110, handleH, track, CPoint(0, 0), CSlider::kHorizontal | CSlider::kLeft);
        frame->addView(sliders[i]);
        stateLabel(i == 0 ? "0" : i == 1 ? "dragged to 0.5" : "1", col0 + i * 125 + 55, y + 20);
    }
    // The third slider is set directly to 1. The second is moved by a real drag instead.
    sliders[2]->setValue(1.0f);
    track->forget();
    handleH->forget();
    // Grab the middle slider's handle (x 0..12) and drag it 49 pixels: half of its 98-pixel travel.
    frame->platformOnMouseDown(CPoint(col0 + 125 + 6, y + 12), kLButton);
    frame->platformOnMouseMoved(CPoint(col0 + 125 + 55, y + 12), kLButton);
    frame->platformOnMouseUp(CPoint(col0 + 125 + 55, y + 12), kLButton);
    // The drag moves the value from 0 to 0.5.
    EXPECT_FLOAT_EQ(sliders[1]->getValue(), 0.5f);

    y += 40;
    label("CSlider vertical", 10, y + 20);
    CBitmap* trackV = plain(10, 60, 0.15, 0.15, 0.17);
    CBitmap* handleV = plain(10, 12, 0.9, 0.9, 0.95);
    for (int i = 0; i < 3; ++i) {
        auto* s = new CSlider(CRect(col0 + 25 + i * step, y, col0 + 35 + i * step, y + 60), &listener, 30 + i,
                              CPoint(0, 0), 60, handleV, trackV, CPoint(0, 0), CSlider::kVertical | CSlider::kBottom);
        // The three vertical sliders are set directly to 0, 0.5 and 1. Each sits 25 pixels in, so
        // its 10-pixel width is centred under its label at +30.
        s->setValue(i * 0.5f);
        frame->addView(s);
        stateLabel(i == 0 ? "0" : i == 1 ? "0.5" : "1", col0 + 30 + i * step, y + 62);
    }
    trackV->forget();
    handleV->forget();

    // CKnob (handle drawn as a line) and CAnimKnob (31-frame strip): 0, wheel to 0.5, 1.
    y += 82;
    label("CKnob", 10, y + 14);
    CBitmap* knobBack = paintStrip(40, 40, 1, [](CDrawContext& context, int) {
        context.setFillColor(rgb(0.2, 0.3, 0.45));
        context.drawEllipse(CRect(3, 3, 37, 37), kDrawFilled);
    });
    CBitmap* animStrip = knobStrip(40, 31);
    for (int i = 0; i < 3; ++i) {
        // No handle bitmap is given, so the knob's handle is drawn in the colour set on the next
        // line.
        auto* knob = new CKnob(CRect(col0 + i * step, y, col0 + i * step + 40, y + 40), &listener, 40 + i, knobBack, nullptr);
        knob->setColorHandle(MakeCColor(255, 255, 255));
        frame->addView(knob);
        auto* anim = new CAnimKnob(CRect(col0 + 300 + i * step, y, col0 + 340 + i * step, y + 40), &listener, 50 + i, 31,
                                   40, animStrip);
        frame->addView(anim);
        if (i == 1) {
            for (int n = 0; n < 5; ++n) {
                // Five notches are sent at the centre of each knob in the middle column. The plain
                // knob's centre is +20 and the animated knob's is +320.
                frame->platformOnMouseWheel(CPoint(col0 + i * step + 20, y + 20), kMouseWheelAxisY, 1.0f, 0);
                frame->platformOnMouseWheel(CPoint(col0 + 320 + i * step, y + 20), kMouseWheelAxisY, 1.0f, 0);
            }
        } else if (i == 2) {
            knob->setValue(1.0f);
            anim->setValue(1.0f);
        }
        stateLabel(i == 0 ? "0" : i == 1 ? "5 wheel notches" : "1", col0 + i * step + 20, y + 42);
        stateLabel(i == 0 ? "0" : i == 1 ? "5 wheel notches" : "1", col0 + 320 + i * step, y + 42);
    }
    // The caption for the animated knobs, which start 300 pixels to the right in the same row.
    label("CAnimKnob", col0 + 220, y + 14, 80);
    knobBack->forget();
    animStrip->forget();

    // CHorizontalSwitch: three positions, clicked in each cell.
    y += 62;
    label("CHorizontalSwitch", 10, y + 6);
    const char* names[] = {"A", "B", "C"};
    // Frame k lights cell k in green. The three 24-pixel cells fill the 72-pixel width.
    CBitmap* switchStrip = paintStrip(72, 22, 3, [&](CDrawContext& context, int k) {
        for (int cell = 0; cell < 3; ++cell) {
            const CRect face(cell * 24 + 1, 1, cell * 24 + 23, 21);
            box(context, face, cell == k ? rgb(0.3, 0.7, 0.35) : rgb(0.25, 0.25, 0.28));
            caption(context, names[cell], face, rgb(0.95, 0.95, 0.95));
        }
    });
    for (int i = 0; i < 3; ++i) {
        const CCoord left = col0 + i * step;
        frame->addView(new CHorizontalSwitch(CRect(left, y, left + 72, y + 22), &listener, 60 + i, switchStrip));
        // Clicking 5 pixels into cell i, at x offset 24*i + 5, sets switch i to position i.
        frame->platformOnMouseDown(CPoint(left + 24 * i + 5, y + 10), kLButton);
        frame->platformOnMouseUp(CPoint(left + 24 * i + 5, y + 10), kLButton);
        stateLabel(i == 0 ? "clicked A" : i == 1 ? "clicked B" : "clicked C", left + 36, y + 24);
    }
    switchStrip->forget();

    // CRockerSwitch: pressed left, at rest, pressed right (held).
    y += 44;
    label("CRockerSwitch", 10, y + 6);
    CBitmap* rockerStrip = paintStrip(60, 22, 3, [&](CDrawContext& context, int k) {
        box(context, CRect(1, 1, 59, 21), rgb(0.25, 0.25, 0.28));
        for (int side = 0; side < 2; ++side) {
            // Frame 0 lights the left arrow, frame 2 the right one, and frame 1 neither.
            const bool lit = (k == 0 && side == 0) || (k == 2 && side == 1);
            // An arrow head pointing outwards.
            context.setFrameColor(lit ? rgb(1.0, 0.75, 0.2) : rgb(0.6, 0.6, 0.6));
            context.setLineWidth(3);
            const double x = side ? 45 : 15, tip = x + (side ? 6 : -6), back = x + (side ? -4 : 4);
            context.drawLine(CPoint(back, 5), CPoint(tip, 11));
            context.drawLine(CPoint(tip, 11), CPoint(back, 17));
        }
    });
    CRockerSwitch* rockers[3];
    for (int i = 0; i < 3; ++i) {
        rockers[i] = new CRockerSwitch(CRect(col0 + i * step, y, col0 + i * step + 60, y + 22), &listener, 70 + i, 22, rockerStrip);
        frame->addView(rockers[i]);
        stateLabel(i == 0 ? "pressed left" : i == 1 ? "at rest" : "pressed right", col0 + i * step + 30, y + 24);
    }
    // Values -1 and 1 show the pressed-left and pressed-right faces. The middle switch stays at
    // rest.
    rockers[0]->setValue(-1.0f);
    rockers[2]->setValue(1.0f);
    rockerStrip->forget();

    // CMovieBitmap: a five-step LED ladder at 0, 0.25 ... 1.
    y += 44;
    label("CMovieBitmap", 10, y + 6);
    CBitmap* ledStrip = paintStrip(50, 14, 5, [](CDrawContext& context, int k) {
        for (int led = 0; led < 4; ++led) {
            // Frame k lights the first k of four LEDs, and the fourth is red. Five frames cover
            // values 0, 0.25, 0.5, 0.75 and 1.
            if (led < k) context.setFillColor(led == 3 ? rgb(1.0, 0.2, 0.2) : rgb(0.2, 0.9, 0.2));
            else context.setFillColor(rgb(0.2, 0.22, 0.2));
            context.drawEllipse(CRect(2 + led * 12, 2, 12 + led * 12, 12), kDrawFilled);
        }
    });
    for (int i = 0; i < 5; ++i) {
        auto* movie = new CMovieBitmap(CRect(col0 + i * 95, y, col0 + i * 95 + 50, y + 14), &listener, 80 + i, ledStrip);
        movie->setValue(i * 0.25f);
        frame->addView(movie);
        stateLabel(i == 0 ? "0" : i == 1 ? "0.25" : i == 2 ? "0.5" : i == 3 ? "0.75" : "1", col0 + i * 95 + 25, y + 16);
    }
    ledStrip->forget();

    // CParamDisplay and CTextLabel: value text, alignments, a transparent one, one without frame.
    y += 40;
    label("CParamDisplay", 10, y + 4);
    for (int i = 0; i < 2; ++i) {
        // A frame-less parameter display that shows its value as text, with a 0.25 and a 0.75
        // example side by side.
        auto* display = new CParamDisplay(CRect(col0 + i * step, y, col0 + i * step + 70, y + 20));
        display->setValue(i ? 0.75f : 0.25f);
        display->setBackColor(MakeCColor(10, 10, 12));
        display->setFrameColor(MakeCColor(120, 120, 130));
        display->setFontColor(MakeCColor(120, 230, 120));
        frame->addView(display);
        stateLabel(i ? "value 0.75" : "value 0.25", col0 + i * step + 35, y + 22);
    }
    y += 40;
    label("CTextLabel", 10, y + 4);
    const CHoriTxtAlign aligns[] = {kLeftText, kCenterText, kRightText};
    for (int i = 0; i < 3; ++i) {
        auto* text = new CTextLabel(CRect(col0 + i * step, y, col0 + i * step + 80, y + 20), "Velunor");
        text->setHoriAlign(aligns[i]);
        text->setFont(kNormalFontSmaller);
        text->setBackColor(MakeCColor(60, 50, 40));
        text->setFrameColor(MakeCColor(200, 160, 90));
        frame->addView(text);
        stateLabel(i == 0 ? "left" : i == 1 ? "centre" : "right", col0 + i * step + 40, y + 22);
    }
    // Sits in the fourth column of the text-label row.
    auto* bare = new CTextLabel(CRect(col0 + 3 * step, y, col0 + 3 * step + 80, y + 20), "transparent");
    bare->setTransparency(true);
    bare->setStyle(CParamDisplay::kNoFrame);
    bare->setFontColor(MakeCColor(220, 213, 213));
    bare->setFont(kNormalFontVerySmall);
    frame->addView(bare);
    stateLabel("no back, no frame", col0 + 3 * step + 40, y + 22);

    // Hold the second kick button down while the picture is taken.
    frame->platformOnMouseDown(CPoint(col0 + step + 30, 62 + 13), kLButton);
    // Lets the frame redraw before the back buffer is read.
    frame->idle();

    const ArgbPixels picture = frame->getBackBuffer();
    // A few pixels that prove the states: the on button's orange, the pressed kick button's.
    EXPECT_TRUE(near(pixelAt(picture, static_cast<int>(col0 + step + 10), 25), Rgba{242, 153, 26, 255}, 3));
    EXPECT_TRUE(near(pixelAt(picture, static_cast<int>(col0 + 10), 25), Rgba{64, 64, 71, 255}, 3));
    // The held kick button shows its second, orange face.
    EXPECT_TRUE(near(pixelAt(picture, static_cast<int>(col0 + step + 10), 62 + 13), Rgba{242, 153, 26, 255}, 3));

    // Without VELUNOR_BIN_DIR the picture is written to the current folder.
    const char* bin = std::getenv("VELUNOR_BIN_DIR");
    const std::string path = std::string(bin ? bin : ".") + "/gui-controls.png";
    ASSERT_TRUE(writePng(picture, path)) << path;
    // Reading the file back checks that a real 720 x 500 PNG was written.
    const auto reread = readPngFile(path);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getWidth(), width);
    EXPECT_EQ(reread->getHeight(), height);
    frame->platformOnMouseUp(CPoint(col0 + step + 30, 62 + 13), kLButton);
    frame->close();
}
