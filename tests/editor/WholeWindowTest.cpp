// The whole editor window after each family of gestures, as a user gives them: through the real
// X11 window on a private Xvfb (XTest input, the window's pixels read back from the server) and
// through the offscreen frame (input sent as the window sends it). After the gestures the window
// must look, pixel for pixel, like the window of a fresh instance whose parameters and label were
// set directly, showing the same back panel. No audio plays, so the needles rest alike in both
// windows and the faces are compared too.
//
// The same gestures run on the editor at 1.5x and 2x, at the zoomed window coordinates of the 1x
// ones: every click, drag and wheel must reach the control it reaches at 1x (the steps check the
// parameters), and the zoomed window must be the zoomed window of the same parameters.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/CQVXTextEdit.h"
#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "effect/Templete.h"
#include "gui/CFrame.h"
#include "gui/VirtualKeys.h"
#include "meters/CalibrationStores.h"
#include "panels/BackPanel.h"
#include "panels/CQVXMeterFULLPANEL.h"
#include "platform/linux/LinuxPlatformFactory.h"
#include "platform/linux/X11Frame.h"
#include "tests/gui/PrivateXServer.h"
#include "tests/support/FixtureFont.h"
#include "tests/support/OffscreenPlatform.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Parameters = std::vector<std::pair<VstInt32, float>>;

// The font the installer puts next to the manual, so that the track name is drawn.
constexpr const char* kShippedFont = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf";
// Every parameter a window shows: the public ones and the three meters' settings.
bool isShownParameter(VstInt32 index) {
    return index <= 16 || (index >= 72 && index <= 81) || (index >= 83 && index <= 91) || (index >= 93 && index <= 100);
}

extern "C" VstIntPtr wholeWindowHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : (opcode == audioMasterSizeWindow ? 1 : 0);
}

// The window's pixels, as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;

    static Picture of(const ArgbPixels& pixels) {
        Picture p{pixels.width, pixels.height, {}};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.rgb.push_back(pixels.at(x, y) & 0xffffff);
        return p;
    }
    void save(const std::filesystem::path& file) const {
        std::vector<std::uint32_t> opaque(rgb.size());
        std::transform(rgb.begin(), rgb.end(), opaque.begin(), [](std::uint32_t c) { return c | 0xff000000u; });
        writePng(ArgbPixels{opaque.data(), width, height, width * 4}, file.string());
    }
};

// One instance of the plug-in with its editor open on `parent` of the installed platform.
class Session {
public:
    Session(const Parameters& start, const char* label, IPlatformFactory& platform, void* parent)
        : fx(std::make_unique<Templete>(&wholeWindowHost)) {
        for (const auto& [index, value] : start) fx->setParameter(index, value);
        if (label) fx->setLabel(label);
        setPlatformFactory(&platform);
        open_ = fx->dispatcher(effEditOpen, 0, 0, parent, 0.0f) != 0;
        idle();
    }
    ~Session() {
        if (open_) fx->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isOpen() const { return open_; }
    void idle() { fx->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f); }
    TemepleteEditor& editor() const { return *static_cast<TemepleteEditor*>(fx->getEditor()); }
    CFrame& frame() const { return *editor().getFrame(); }
    CQVXMeterFULLPANEL& panel() const { return *editor().panel(editor().currentMeter()); }
    bool backPanelShown() const { return panel().backPanel()->isShown(); }

    std::unique_ptr<Templete> fx;

private:
    bool open_ = false;
};

// What a user does: the window's own coordinates.
struct Step {
    enum Kind { click, drag, wheel, type, key, check } kind = click;
    CPoint at, to;
    float notches = 0;
    std::string text;
    unsigned char virt = 0;
    std::function<void(Session&)> verify;
};
Step make(Step::Kind kind, CPoint at = {}, CPoint to = {}) {
    Step s;
    s.kind = kind;
    s.at = at;
    s.to = to;
    return s;
}
Step click(CCoord x, CCoord y) { return make(Step::click, CPoint(x, y)); }
Step drag(CCoord x, CCoord y, CCoord toX, CCoord toY) { return make(Step::drag, CPoint(x, y), CPoint(toX, toY)); }
Step wheel(CCoord x, CCoord y, float notches) {
    Step s = make(Step::wheel, CPoint(x, y));
    s.notches = notches;
    return s;
}
Step type(std::string text) {
    Step s = make(Step::type);
    s.text = std::move(text);
    return s;
}
Step key(unsigned char virt) {
    Step s = make(Step::key);
    s.virt = virt;
    return s;
}
// Makes sure the gesture so far reached what it aimed at.
Step check(std::function<void(Session&)> verify) {
    Step s = make(Step::check);
    s.verify = std::move(verify);
    return s;
}

struct Gesture {
    const char* name;
    Parameters start;
    std::vector<Step> steps;
};

auto parameterIs(VstInt32 index, float value) {
    return check([=](Session& s) { EXPECT_NEAR(s.fx->getParameter(index), value, 1e-3f) << "parameter " << index; });
}
auto parameterMoved(VstInt32 index, float from) {
    return check([=](Session& s) { EXPECT_NE(s.fx->getParameter(index), from) << "parameter " << index; });
}
Step backPanelShown(bool shown) {
    return check([=](Session& s) { EXPECT_EQ(s.backPanelShown(), shown); });
}
Step editing(bool running) {
    return check([=](Session&) { EXPECT_EQ(CQVXTextEdit::activeEdit() != nullptr, running); });
}

// Places in the window: the front panel (586 x 169 at the top), then the strips.
constexpr CCoord kSelectorMiddleX = 270, kSelectorY = 156;  // the meter selector, arrows 20 wide
constexpr CCoord kSettingsFreeX = 350, kSettingsFreeY = 150;  // no control of any back panel there
constexpr CCoord kStripButtonX = 580;
constexpr CCoord kFiltersTop = 169;
constexpr CCoord kLabelTopUnderClosedFilters = 182;

// A knob of a back panel at (x, y), dragged 30 pixels to the right from its middle.
std::vector<Step> turnKnobs(const std::vector<CPoint>& knobs) {
    std::vector<Step> steps;
    for (const CPoint& k : knobs) steps.push_back(drag(k.x + 21, k.y + 20, k.x + 51, k.y + 20));
    return steps;
}

std::vector<Gesture> gestures() {
    std::vector<Gesture> table = {
        {"VU settings opened and closed", {{3, 0.0f}},
         {click(kSelectorMiddleX, kSelectorY), backPanelShown(true), click(kSettingsFreeX, kSettingsFreeY),
          backPanelShown(false)}},
        {"RMS settings opened and closed", {{3, 0.5f}},
         {click(kSelectorMiddleX, kSelectorY), backPanelShown(true), click(kSettingsFreeX, kSettingsFreeY),
          backPanelShown(false)}},
        {"PPM settings opened and closed", {{3, 1.0f}},
         {click(kSelectorMiddleX, kSelectorY), backPanelShown(true), click(kSettingsFreeX, kSettingsFreeY),
          backPanelShown(false)}},
        {"next meter", {{3, 0.0f}}, {click(335, kSelectorY), parameterIs(3, 0.5f)}},
        {"previous meter", {{3, 0.5f}}, {click(205, kSelectorY), parameterIs(3, 0.0f)}},
        {"strips hidden", {}, {click(kStripButtonX, 7), parameterIs(6, 0.0f)}},
        {"strips shown", {{6, 0.0f}}, {click(kStripButtonX, 7), parameterIs(6, 1.0f)}},
        {"filters strip opened", {}, {click(kStripButtonX, kFiltersTop + 6), parameterIs(7, 1.0f)}},
        {"filters strip closed", {{7, 1.0f}}, {click(kStripButtonX, kFiltersTop + 6), parameterIs(7, 0.0f)}},
        {"label strip opened", {}, {click(kStripButtonX, kLabelTopUnderClosedFilters + 6), parameterIs(15, 1.0f)}},
        {"label strip closed", {{15, 1.0f}},
         {click(kStripButtonX, kLabelTopUnderClosedFilters + 6), parameterIs(15, 0.0f)}},
        {"trim typed, Return", {{0, 1.0f}}, {click(554, 153), type("6.5"), key(VKEY_RETURN), parameterIs(1, 0.6625f)}},
        {"trim typed, Escape", {{0, 1.0f}}, {click(554, 153), type("7"), editing(true), key(VKEY_ESCAPE), editing(false)}},
        {"high-pass frequency typed, Return", {{0, 1.0f}, {7, 1.0f}},
         {click(66, kFiltersTop + 7), type("500"), key(VKEY_RETURN), parameterIs(11, 0.699f)}},
        {"high-pass frequency typed, Escape", {{0, 1.0f}, {7, 1.0f}},
         {click(66, kFiltersTop + 7), type("1k"), editing(true), key(VKEY_ESCAPE), editing(false)}},
        {"low-pass frequency typed, Return", {{0, 1.0f}, {7, 1.0f}},
         {click(475, kFiltersTop + 7), type("3k"), key(VKEY_RETURN), parameterIs(14, 0.5f)}},
        {"low-pass frequency typed, Escape", {{0, 1.0f}, {7, 1.0f}},
         {click(475, kFiltersTop + 7), type("9"), editing(true), key(VKEY_ESCAPE), editing(false)}},
        {"track name typed, Return", {{15, 1.0f}},
         {click(270, kLabelTopUnderClosedFilters + 18), type("Jumpy gypsy quay, Bb"), key(VKEY_RETURN),
          check([](Session& s) { EXPECT_STREQ(s.fx->label(), "Jumpy gypsy quay, Bb"); })}},
        {"track name typed, Escape", {{15, 1.0f}},
         {click(270, kLabelTopUnderClosedFilters + 18), type("Gig"), editing(true), key(VKEY_ESCAPE),
          editing(false)}},
        {"trim and reference level dragged", {{0, 1.0f}},
         {drag(554, 80, 554, 50), parameterMoved(1, 0.5f), drag(160, 6, 200, 6), parameterMoved(83, 0.25f)}},
        {"filter frequencies dragged", {{0, 1.0f}, {7, 1.0f}},
         {drag(67, kFiltersTop + 26, 127, kFiltersTop + 26), parameterMoved(11, 0.0f),
          drag(476, kFiltersTop + 26, 400, kFiltersTop + 26), parameterMoved(14, 1.0f)}},
        {"wheel on the front and on LAG TIME", {{0, 1.0f}, {15, 1.0f}},
         {wheel(554, 80, 1), wheel(485, 156, 1), wheel(50, 156, 1), wheel(40, 6, 1),
          wheel(555, kLabelTopUnderClosedFilters + 20, 1), parameterMoved(1, 0.5f), parameterMoved(5, 0.0f),
          parameterMoved(4, 0.0f), parameterMoved(2, 0.5f), parameterMoved(16, 0.0f)}},
    };
    // The settings of each meter: every knob turned, a switch clicked and one wheeled; the panel
    // stays open.
    struct Settings {
        const char* name;
        float meter;
        std::vector<CPoint> knobs;
        CPoint switchAt, wheelAt;
        VstInt32 firstKnob;
    };
    const Settings settings[] = {
        {"VU settings turned", 0.0f,
         {{24, 36}, {105, 35}, {64, 111}, {195, 35}, {434, 35}, {475, 111}}, {172, 147}, {250, 147}, 83},
        {"RMS settings turned", 0.5f,
         {{54, 35}, {147, 35}, {24, 113}, {118, 113}, {213, 113}, {434, 35}, {498, 113}}, {500, 56}, {258, 70}, 72},
        {"PPM settings turned", 1.0f,
         {{24, 36}, {137, 35}, {80, 111}, {192, 111}, {418, 35}, {475, 111}}, {559, 60}, {235, 70}, 93},
    };
    for (const Settings& s : settings) {
        Gesture g{s.name, {{3, s.meter}}, {click(kSelectorMiddleX, kSelectorY), backPanelShown(true)}};
        for (Step& step : turnKnobs(s.knobs)) g.steps.push_back(std::move(step));
        g.steps.push_back(click(s.switchAt.x, s.switchAt.y));
        g.steps.push_back(wheel(s.wheelAt.x, s.wheelAt.y, -1));
        const VstInt32 firstKnob = s.firstKnob;
        auto before = std::make_shared<float>();
        g.steps.insert(g.steps.begin() + 2, check([=](Session& session) { *before = session.fx->getParameter(firstKnob); }));
        g.steps.push_back(check([=](Session& session) {
            EXPECT_TRUE(session.backPanelShown());
            EXPECT_NE(session.fx->getParameter(firstKnob), *before) << "parameter " << firstKnob;
        }));
        table.push_back(std::move(g));
    }
    return table;
}

// The input a user gives, and the window as the user sees it. Steps are given in 1x coordinates
// and sent at the window's zoom.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    double zoom = 1.0;
    virtual void click(Session& s, CPoint at) = 0;
    virtual void drag(Session& s, CPoint from, CPoint to) = 0;
    virtual void wheel(Session& s, CPoint at, float notches) = 0;
    virtual void type(Session& s, const std::string& text) = 0;
    virtual void key(Session& s, unsigned char virt) = 0;
    // The pointer leaves the window, so that no control stays lit by it.
    virtual void leave(Session& s) = 0;
    virtual Picture picture(Session& s) = 0;

    void perform(Session& s, const Step& step) {
        switch (step.kind) {
            case Step::click: click(s, zoomed(step.at)); break;
            case Step::drag: drag(s, zoomed(step.at), zoomed(step.to)); break;
            case Step::wheel: wheel(s, zoomed(step.at), step.notches); break;
            case Step::type: type(s, step.text); break;
            case Step::key: key(s, step.virt); break;
            case Step::check: step.verify(s); break;
        }
    }

private:
    CPoint zoomed(CPoint p) const { return CPoint(p.x * zoom, p.y * zoom); }
};

// Input as the X11 window reports it to the frame.
class OffscreenWindow : public EditorWindow {
public:
    void click(Session& s, CPoint at) override {
        s.frame().platformOnMouseDown(at, kLButton);
        s.frame().platformOnMouseUp(at, kLButton);
        s.idle();
    }
    void drag(Session& s, CPoint from, CPoint to) override {
        s.frame().platformOnMouseDown(from, kLButton);
        for (int i = 1; i <= kDragSteps; ++i)
            s.frame().platformOnMouseMoved(CPoint(from.x + (to.x - from.x) * i / kDragSteps,
                                                  from.y + (to.y - from.y) * i / kDragSteps),
                                           kLButton);
        s.frame().platformOnMouseUp(to, kLButton);
        s.idle();
    }
    void wheel(Session& s, CPoint at, float notches) override {
        s.frame().platformOnMouseMoved(at, 0);
        s.frame().platformOnMouseWheel(at, kMouseWheelAxisY, notches, 0);
        s.idle();
    }
    void type(Session& s, const std::string& text) override {
        for (char c : text) {
            VstKeyCode k{c, 0, 0};
            s.frame().platformOnKeyDown(k);
        }
        s.idle();
    }
    void key(Session& s, unsigned char virt) override {
        VstKeyCode k{0, virt, 0};
        s.frame().platformOnKeyDown(k);
        s.idle();
    }
    void leave(Session& s) override {
        s.frame().platformOnMouseExited(CPoint(-1, -1), 0);
        s.idle();
    }
    Picture picture(Session& s) override { return Picture::of(s.frame().getBackBuffer()); }

    static constexpr int kDragSteps = 4;
};

// XTest input on a private X server, to a window embedded in a parent window at the root's
// origin; each action is waited for until the editor's window has handled it.
class X11Window : public EditorWindow {
public:
    explicit X11Window(Display* display) : display_(display) {}

    void click(Session& s, CPoint at) override {
        pointer(at);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        settle(s);
    }
    void drag(Session& s, CPoint from, CPoint to) override {
        pointer(from);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        settle(s);
        for (int i = 1; i <= OffscreenWindow::kDragSteps; ++i) {
            pointer(CPoint(from.x + (to.x - from.x) * i / OffscreenWindow::kDragSteps,
                           from.y + (to.y - from.y) * i / OffscreenWindow::kDragSteps));
            settle(s);
        }
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        settle(s);
    }
    void wheel(Session& s, CPoint at, float notches) override {
        pointer(at);
        const unsigned int button = notches > 0 ? 4 : 5;
        for (int n = 0; n < std::abs(static_cast<int>(notches)); ++n) {
            XTestFakeButtonEvent(display_, button, True, CurrentTime);
            XTestFakeButtonEvent(display_, button, False, CurrentTime);
        }
        settle(s);
    }
    void type(Session& s, const std::string& text) override {
        // Printable ASCII characters are their own keysyms.
        for (char c : text) press(static_cast<KeySym>(static_cast<unsigned char>(c)));
        settle(s);
    }
    void key(Session& s, unsigned char virt) override {
        press(virt == VKEY_ESCAPE ? XK_Escape : XK_Return);
        settle(s);
    }
    void leave(Session& s) override {
        pointer(CPoint(TemepleteEditor::kWidth * zoom + 20, 470 * zoom));
        settle(s);
    }
    Picture picture(Session& s) override {
        settle(s);
        const auto window = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(s.frame().getPlatformFrame()->getNativeHandle()));
        const CRect size = s.frame().toWindowPixels(CRect(0, 0, s.frame().getWidth(), s.frame().getHeight()));
        const int w = static_cast<int>(size.getWidth()), h = static_cast<int>(size.getHeight());
        Picture p{w, h, {}};
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                                  ZPixmap);
        if (!image) return p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff);
        XDestroyImage(image);
        return p;
    }

private:
    void pointer(CPoint at) {
        XTestFakeMotionEvent(display_, -1, static_cast<int>(at.x), static_cast<int>(at.y), CurrentTime);
    }
    void press(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
        // The symbol sits on the shifted level of its key ('B', '?').
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    // Everything sent so far has reached the server, every event it made has reached the
    // editor's own connection, and the editor's idle has handled them and drawn the result.
    void settle(Session& s) {
        XSync(display_, False);
        auto* window = static_cast<velunor::platform::X11Frame*>(s.frame().getPlatformFrame());
        XSync(window->getDisplay(), False);
        s.idle();
        XSync(window->getDisplay(), False);
    }

    Display* display_;
};

class WholeWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        velunor::platform::installLinuxPlatform();
        std::string why;
        fontInstalled_ = velunor::testing::installFixtureFont(kShippedFont, why);
        velunor::setEditorFactory([](AudioEffect* e) -> AEffEditor* { return new TemepleteEditor(static_cast<Templete*>(e)); });
    }
    static void TearDownTestSuite() {
        velunor::setEditorFactory(nullptr);
        setPlatformFactory(nullptr);
    }
    void SetUp() override {
        if (!fontInstalled_) GTEST_SKIP() << "the track name's font is missing (is fonts-liberation installed?)";
    }

    // The window reached by setting the gestured instance's parameters and label on a fresh one,
    // showing the same back panel; made once per distinct state.
    Picture reference(const Session& gestured) {
        Parameters state;
        std::ostringstream key;
        for (VstInt32 i = 0; i <= 100; ++i) {
            if (!isShownParameter(i)) continue;
            state.emplace_back(i, gestured.fx->getParameter(i));
            key << state.back().second << ' ';
        }
        const std::string label = gestured.fx->label().data();
        const bool backPanel = gestured.backPanelShown();
        const double zoom = gestured.frame().getZoom();
        key << '|' << label << '|' << backPanel << '|' << zoom;
        if (auto known = references_.find(key.str()); known != references_.end()) return known->second;
        int parent = 0;
        offscreen_.desktopZoom = zoom;
        Session direct(state, label.c_str(), offscreen_, &parent);
        EXPECT_TRUE(direct.isOpen());
        EXPECT_EQ(direct.frame().getZoom(), zoom);
        if (backPanel) direct.panel().backPanel()->show();
        direct.frame().platformOnMouseExited(CPoint(-1, -1), 0);
        direct.idle();
        return references_[key.str()] = Picture::of(direct.frame().getBackBuffer());
    }

    // Walks every gesture on `window` (opened on `parent` of `platform`, at the window's zoom) and
    // compares.
    void walk(EditorWindow& window, IPlatformFactory& platform, void* parent) {
        for (const Gesture& g : gestures()) {
            SCOPED_TRACE(g.name);
            velunor::reloadCalibrationStores();
            Session s(g.start, nullptr, platform, parent);
            ASSERT_TRUE(s.isOpen());
            ASSERT_EQ(s.frame().getZoom(), window.zoom);
            for (const Step& step : g.steps) window.perform(s, step);
            window.leave(s);
            const Picture got = window.picture(s);
            const Picture want = reference(s);
            expectSame(got, want, g.name);
        }
    }

    static void expectSame(const Picture& got, const Picture& want, const std::string& name) {
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        // Anti-aliasing may round a level either way where two redraws meet.
        constexpr int kTolerance = 2;
        int wrong = 0;
        CRect where;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const std::uint32_t a = got.rgb[static_cast<std::size_t>(y * got.width + x)];
                const std::uint32_t b = want.rgb[static_cast<std::size_t>(y * got.width + x)];
                bool same = true;
                for (int shift : {0, 8, 16})
                    same = same && std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) <=
                                       kTolerance;
                if (same) continue;
                ++wrong;
                where.unite(CRect(x, y, x + 1, y + 1));
            }
        if (wrong == 0) return;
        ADD_FAILURE() << wrong << " pixels differ from the window reached directly, within (" << where.left << ","
                      << where.top << ")-(" << where.right << "," << where.bottom << ")";
        // For a look at what went wrong: next to the test programs.
        if (const char* bin = std::getenv("VELUNOR_BIN_DIR")) {
            std::string file = name;
            std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
            got.save(std::filesystem::path(bin) / ("whole-window-" + file + "-got.png"));
            want.save(std::filesystem::path(bin) / ("whole-window-" + file + "-want.png"));
        }
    }

    void walkX11(const char* dpi, double zoom);

    velunor::testing::OffscreenPlatform offscreen_;
    std::map<std::string, Picture> references_;
    static inline bool fontInstalled_ = false;
};

}  // namespace

TEST_F(WholeWindow, AfterEveryGestureTheOffscreenWindowIsTheWindowOfItsParameters) {
    for (double zoom : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        OffscreenWindow window;
        window.zoom = zoom;
        offscreen_.desktopZoom = zoom;
        int parent = 0;
        walk(window, offscreen_, &parent);
    }
    offscreen_.desktopZoom = 1.0;
}

// The real window on a private X server whose resource database says Xft.dpi `dpi` (none when
// empty): the editor takes its zoom from that, as it would from a desktop's.
void WholeWindow::walkX11(const char* dpi, double zoom) {
    guitest::PrivateXServer server;
    std::string why;
    ASSERT_TRUE(server.start(why)) << why;
    setenv("DISPLAY", server.display().c_str(), 1);
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor)) << "the server lacks XTest";
    unsetenv("GDK_SCALE");  // it would speak for the desktop instead of Xft.dpi
    if (*dpi) {
        // What xrdb -merge leaves on the root window; every connection opened later reads it.
        const std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
        XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
        XSync(display, False);
    }
    const ::Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                                static_cast<unsigned>(TemepleteEditor::kWidth * zoom),
                                                static_cast<unsigned>(261 * zoom), 0, 0, 0);
    XSelectInput(display, parent, StructureNotifyMask);
    XMapWindow(display, parent);
    XEvent e;
    do XNextEvent(display, &e);
    while (e.type != MapNotify);
    {
        velunor::platform::LinuxPlatformFactory platform;
        X11Window window(display);
        window.zoom = zoom;
        walk(window, platform, reinterpret_cast<void*>(parent));
        setPlatformFactory(nullptr);
    }
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    server.stop();
}

TEST_F(WholeWindow, AfterEveryGestureTheX11WindowIsTheWindowOfItsParameters) { walkX11("", 1.0); }

TEST_F(WholeWindow, OnADesktopOf192DpiTheX11WindowOpensAt2xAndEveryGestureLandsWhereItDoesAt1x) {
    walkX11("192", 2.0);
}
