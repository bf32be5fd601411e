// The editor at 1.5x and 2x: the window the host is asked for in every strip state, how the zoom
// is chosen (the setting, the desktop, the moment it takes effect), and text and artwork drawn for
// the zoom rather than enlarged from the 1x picture.
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "editor/EditorZoom.h"
#include "gui/CDrawContext.h"
#include "panels/BackPanel.h"
#ifdef _WIN32
#include "platform/win32/Win32PlatformFactory.h"
#else
#include "platform/linux/DesktopZoom.h"
#endif
#include "tests/editor/EditorFixture.h"

using namespace editortest;

namespace {

constexpr VstInt32 kStrips = 6, kShowFilters = 7, kShowLabel = 15;

// What velunor-host gui --zoom sets; null: unset.
void setZoomEnvironment(const char* value) {
#ifdef _WIN32
    _putenv_s(velunor::kEditorZoomEnvironment, value ? value : "");  // empty removes it
#else
    if (value) setenv(velunor::kEditorZoomEnvironment, value, 1);
    else unsetenv(velunor::kEditorZoomEnvironment);
#endif
}

class ZoomedEditor : public EditorWithSettingsFixture {
protected:
    void TearDown() override {
        EditorWithSettingsFixture::TearDown();
        setZoomEnvironment(nullptr);
    }
    void setZoomSetting(const char* text) {
        auto key = store_->createForWriting();
        ASSERT_TRUE(key);
        key->setString(velunor::kEditorZoomSetting, text);
        key->close();
    }
};

// The luminance of `area` (1x) of a picture at 2x.
struct Luminance {
    int width = 0, height = 0;
    std::vector<double> values;
    double at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// `area` of the back buffer at `zoom`, read at 2x: a 2x picture pixel for pixel, a 1x one blown up
// with bilinear filtering, as a desktop enlarges a window that does not zoom itself.
Luminance lumaAt2x(const ArgbPixels& backBuffer, double zoom, const CRect& area) {
    Luminance l{static_cast<int>(area.getWidth() * 2), static_cast<int>(area.getHeight() * 2), {}};
    // Outside the picture counts as black, as on a black window.
    const auto luma = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= backBuffer.width || y >= backBuffer.height) return 0.0;
        const std::uint32_t pixel = backBuffer.at(x, y);
        return 0.299 * ((pixel >> 16) & 0xff) + 0.587 * ((pixel >> 8) & 0xff) + 0.114 * (pixel & 0xff);
    };
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            // The centre of this 2x pixel in the back buffer's pixels, sampled between the four
            // nearest pixel centres.
            const double sx = ((x + 0.5) / 2 + area.left) * zoom - 0.5, sy = ((y + 0.5) / 2 + area.top) * zoom - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            l.values.push_back((luma(x0, y0) * (1 - fx) + luma(x0 + 1, y0) * fx) * (1 - fy) +
                               (luma(x0, y0 + 1) * (1 - fx) + luma(x0 + 1, y0 + 1) * fx) * fy);
        }
    return l;
}

// The mean width of the edges in a picture, in 2x pixels: along every row and column, an edge is a
// run of steps of one direction, each of at least 3 (of 255), that together rise or fall by at
// least 48; its width is the number of those steps. An edge drawn for 2x takes one or two; a 1x
// edge blown up takes twice as many as it took at 1x.
double meanEdgeWidth(const Luminance& l) {
    long edges = 0, widths = 0;
    auto scan = [&](int count, auto&& value) {
        int direction = 0, steps = 0;
        double rise = 0;
        auto endRun = [&] {
            if (rise >= 48.0) {
                ++edges;
                widths += steps;
            }
            direction = 0;
            steps = 0;
            rise = 0;
        };
        for (int i = 1; i < count; ++i) {
            const double d = value(i) - value(i - 1);
            const int now = d >= 3.0 ? 1 : d <= -3.0 ? -1 : 0;
            if (now != direction) endRun();
            if (now == 0) continue;
            direction = now;
            ++steps;
            rise += std::abs(d);
        }
        endRun();
    };
    for (int y = 0; y < l.height; ++y) scan(l.width, [&](int x) { return l.at(x, y); });
    for (int x = 0; x < l.width; ++x) scan(l.height, [&](int y) { return l.at(x, y); });
    return edges ? static_cast<double>(widths) / static_cast<double>(edges) : std::nan("");
}

}  // namespace

TEST(EditorZoomChoice, TheSettingNamesOneOfTheThreeZoomsAndTheDesktopItsDpiOrScale) {
    const struct {
        const char* text;
        std::optional<double> zoom;
    } settings[] = {{"1", 1.0},         {"1.5", 1.5},       {"2", 2.0},         {" 2 ", 2.0},
                    {"2.0", 2.0},       {"3", std::nullopt}, {"1.25", std::nullopt}, {"", std::nullopt},
                    {"2x", std::nullopt}, {"nan", std::nullopt}, {"-2", std::nullopt}};
    for (const auto& c : settings) EXPECT_EQ(velunor::zoomFromText(c.text), c.zoom) << '"' << c.text << '"';

#ifdef _WIN32
    const struct {
        int dpi;
        double zoom;
    } dpis[] = {{96, 1.0}, {120, 1.0}, {143, 1.0}, {144, 1.5}, {191, 1.5}, {192, 2.0}, {288, 2.0}};
    for (const auto& d : dpis) EXPECT_EQ(velunor::platform::zoomForDpi(d.dpi), d.zoom) << d.dpi << " dpi";
#else
    const struct {
        std::optional<std::string_view> gdkScale;
        std::optional<double> dpi;
        double zoom;
    } desktops[] = {
        {std::nullopt, std::nullopt, 1.0}, {std::nullopt, 96.0, 1.0},  {std::nullopt, 143.9, 1.0},
        {std::nullopt, 144.0, 1.5},        {std::nullopt, 191.0, 1.5}, {std::nullopt, 192.0, 2.0},
        {std::nullopt, 288.0, 2.0},        {"2", 96.0, 2.0},           {"1", 192.0, 1.0},
        {"3", std::nullopt, 2.0},          {"abc", 192.0, 2.0},        {"0", 144.0, 1.5},
    };
    for (const auto& d : desktops)
        EXPECT_EQ(velunor::platform::zoomForDesktop(d.gdkScale, d.dpi), d.zoom)
            << "GDK_SCALE " << (d.gdkScale ? std::string(*d.gdkScale) : "unset") << ", Xft.dpi " << d.dpi.value_or(0);
#endif
}

TEST_F(ZoomedEditor, TheWindowIsTheLayoutTimesTheZoomInEveryStripState) {
    for (double zoom : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        setDesktopZoom(zoom);
        ASSERT_TRUE(openEditor());
        ASSERT_EQ(frame()->getZoom(), zoom);
        for (int state = 0; state < 8; ++state) {
            const bool strips = state & 1, filters = state & 2, label = state & 4;
            effect->setParameter(kStrips, strips ? 1.0f : 0.0f);
            effect->setParameter(kShowFilters, filters ? 1.0f : 0.0f);
            effect->setParameter(kShowLabel, label ? 1.0f : 0.0f);
            editor->idle();
            const int height = TemepleteEditor::windowHeight(strips, filters, label);
            const auto scaled = [zoom](int units) { return static_cast<int>(std::lround(units * zoom)); };
            SCOPED_TRACE("1x height " + std::to_string(height));
            EXPECT_EQ(windowWidth(), scaled(TemepleteEditor::kWidth));
            EXPECT_EQ(windowHeight(), scaled(height));
            if (zoom == 2.0) {
                EXPECT_EQ(windowHeight(), 2 * height);
            }
            ASSERT_FALSE(hostLog().resizes.empty());
            EXPECT_EQ(hostLog().resizes.back(), std::make_pair(scaled(TemepleteEditor::kWidth), scaled(height)));
            // The views keep their 1x layout; the picture has the window's pixels.
            EXPECT_EQ(frame()->getHeight(), height);
            EXPECT_EQ(frame()->getBackBuffer().width, scaled(TemepleteEditor::kWidth));
            EXPECT_EQ(frame()->getBackBuffer().height, scaled(height));
        }
        editor->close();
    }
}

// windowWidth() asks as a host does, before the window opens and while it is open.
TEST_F(ZoomedEditor, TheSettingOverridesTheDesktopFromTheNextOpenOn) {
    setDesktopZoom(1.5);
    EXPECT_EQ(windowWidth(), 879);
    setZoomSetting("2");
    EXPECT_EQ(windowWidth(), 1172);
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(frame()->getZoom(), 2.0);
    // Changed while the window is open: the open window keeps its zoom and its size.
    setZoomSetting("1");
    EXPECT_EQ(windowWidth(), 1172);
    EXPECT_EQ(frame()->getZoom(), 2.0);
    editor->close();
    EXPECT_EQ(windowWidth(), 586);
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(frame()->getZoom(), 1.0);
    editor->close();
    // A value that names no zoom leaves the choice to the desktop.
    setZoomSetting("3");
    EXPECT_EQ(windowWidth(), 879);
    // velunor-host gui --zoom speaks above the setting.
    setZoomSetting("2");
    setZoomEnvironment("1.5");
    EXPECT_EQ(windowWidth(), 879);
}

// Text and printed scales at 2x against the 1x window blown up to 2x: the mean edge width
// (meanEdgeWidth) drawn for 2x must be at most 0.7 of the blown-up one's. Measured: 0.3 to 0.56.
TEST_F(ZoomedEditor, TextAndScalesAt2xAreDrawnForTheZoomNotBlownUp) {
    const struct {
        const char* what;
        CRect area;  // 1x
        bool backPanel;
    } places[] = {
        {"trim scale: marks, +20, +10, 0", CRect(520, 20, 586, 90), false},
        {"TRIM dB and the trim value", CRect(530, 145, 586, 169), false},
        {"METER SETTINGS", CRect(225, 146, 320, 166), false},
        {"VU settings' engraved knob scales", CRect(0, 20, 140, 100), true},
        {"the whole front", CRect(0, 0, 586, 169), false},
    };
    std::vector<std::vector<double>> widths(2);
    for (double zoom : {1.0, 2.0}) {
        setDesktopZoom(zoom);
        ASSERT_TRUE(openEditor());
        for (const auto& place : places) {
            if (place.backPanel && !shown()->backPanel()->isShown()) click(CPoint(270 * zoom, 156 * zoom));
            if (!place.backPanel && shown()->backPanel()->isShown()) click(CPoint(350 * zoom, 150 * zoom));
            editor->idle();
            widths[zoom == 1.0 ? 0 : 1].push_back(meanEdgeWidth(lumaAt2x(frame()->getBackBuffer(), zoom, place.area)));
        }
        editor->close();
    }
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(places[i].what);
        const double blownUp = widths[0][i], drawn = widths[1][i];
        ASSERT_FALSE(std::isnan(blownUp) || std::isnan(drawn)) << "no edges found";
        EXPECT_LE(drawn, 0.7 * blownUp) << "drawn at 2x " << drawn << " px, 1x blown up " << blownUp << " px";
        std::printf("%s: mean edge width drawn at 2x %.2f px, 1x blown up %.2f px (%.2f)\n", places[i].what, drawn,
                    blownUp, drawn / blownUp);
    }
}
