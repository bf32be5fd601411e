// Bitmaps, lines and text drawn through CDrawContext, checked on the pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "GuiTestSupport.h"
#include "gui/CDrawContext.h"
#include "gui/CTextLabel.h"
#include "gui/IPlatformFactory.h"
#ifdef _WIN32
#include "platform/win32/GdiplusFont.h"
#else
#include "platform/linux/LinuxPlatformFactory.h"
#endif

using namespace guitest;

namespace {

// A 100 x 60 image, filled opaque black at construction so that any pixel not drawn reads {0, 0,
// 0, 255}.
struct Surface {
    CDrawContext context{DrawImage::create(100, 60)};
    Surface() { fill({0, 0, 0, 255}); }
    void fill(Rgba c) {
        context.setFillColor(MakeCColor(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                        static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)));
        context.drawRect(CRect(0, 0, 100, 60), kDrawFilled);
    }
    Rgba at(int x, int y) { return pixelAt(context.getPixels(), x, y); }
    // The columns / rows that hold white ink (the test colours have no green).
    std::pair<int, int> inkColumns(int top, int bottom) {
        // Scans the rows top..bottom-1 of every column. It returns {-1, -1} when no pixel has
        // green above 60.
        int first = -1, last = -1;
        for (int x = 0; x < 100; ++x)
            for (int y = top; y < bottom; ++y)
                if (at(x, y).g > 60) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
    // The last row, within the columns left..right-1, whose green is above 128. This is stricter
    // than inkColumns, so faint anti-aliased edges do not lower the result; it returns -1 when
    // there is no ink.
    int lowestInkRow(int left, int right) {
        int lowest = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = left; x < right; ++x)
                if (at(x, y).g > 128) lowest = y;
        return lowest;
    }
};

// The picture as PNG bytes, through a file as the tests that keep pictures write them.
std::vector<unsigned char> encodePng(const ArgbPixels& pixels) {
    const std::string path = ::testing::TempDir() + "drawing-test.png";
    // When writing fails, the result is empty, and that is what CBitmap::fromPng then receives.
    if (!writePng(pixels, path)) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

}  // namespace

TEST(Bitmap, CopiesTheAreaAtItsOffsetClippedToTheDestination) {
    Surface out;
    // Three frames, 10 x 10 each, so the strip is 30 high; the source offset (0, 10) selects frame
    // 1.
    CBitmap* strip = makeFilmStrip(10, 10, 3);
    strip->draw(&out.context, CRect(20, 20, 30, 30), CPoint(0, 10));
    EXPECT_EQ(out.at(20, 20), frameColor(1));
    EXPECT_EQ(out.at(29, 29), frameColor(1));
    EXPECT_EQ(out.at(30, 30), (Rgba{0, 0, 0, 255}));
    // Half a frame down: the top half of the destination shows frame 1, the bottom half frame 2.
    strip->draw(&out.context, CRect(40, 20, 50, 30), CPoint(0, 15));
    EXPECT_EQ(out.at(45, 24), frameColor(1));
    EXPECT_EQ(out.at(45, 25), frameColor(2));
    // Past the bitmap's end nothing is drawn.
    strip->draw(&out.context, CRect(60, 20, 70, 30), CPoint(0, 25));
    EXPECT_EQ(out.at(65, 24), frameColor(2));
    EXPECT_EQ(out.at(65, 25), (Rgba{0, 0, 0, 255}));
    // The context's offset moves everything.
    out.context.setOffset(CPoint(5, 5));
    // With the offset (5, 5), the rectangle 75..80 x 40..45 is drawn at 80..85 x 45..50.
    strip->draw(&out.context, CRect(75, 40, 80, 45), CPoint(0, 0));
    EXPECT_EQ(out.at(80, 45), frameColor(0));
    EXPECT_EQ(out.at(79, 44), (Rgba{0, 0, 0, 255}));
    strip->forget();
}

TEST(Bitmap, AlphaMultipliesTheContextsGlobalAlpha) {
    struct Case {
        float bitmapAlpha, globalAlpha;
    };
    // A white 10 x 10 bitmap, painted through a context of its own that is destroyed at the end of
    // the block, before the bitmap is used.
    CBitmap* white = new CBitmap(10, 10);
    {
        CDrawContext paint(*white);
        paint.setFillColor(kWhiteCColor);
        paint.drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    }
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 0.5f}, Case{0.5f, 0.5f}, Case{0.0f, 1.0f}}) {
        Surface out;
        out.context.setGlobalAlpha(c.globalAlpha);
        white->draw(&out.context, CRect(0, 0, 10, 10), CPoint(0, 0), c.bitmapAlpha);
        // Drawn over black, the red channel equals the combined alpha. For example, 0.5 x 0.5
        // gives 255 * 0.25 + 0.5 = 64.25, truncated to 64, within the tolerance of 1.
        const int expected = static_cast<int>(255 * c.bitmapAlpha * c.globalAlpha + 0.5f);
        EXPECT_NEAR(out.at(5, 5).r, expected, 1) << c.bitmapAlpha << " x " << c.globalAlpha;
    }
    white->forget();
}

TEST(Bitmap, LoadsFromPngBytesAndRefusesOthers) {
    CBitmap* strip = makeFilmStrip(4, 3, 2);
    // Two frames of 4 x 3, stacked, make a 4 x 6 image; the offset (0, 3) below selects frame 1.
    std::vector<unsigned char> png = encodePng(strip->getPixels());
    strip->forget();
    CBitmap* loaded = CBitmap::fromPng(png.data(), png.size());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getWidth(), 4);
    EXPECT_EQ(loaded->getHeight(), 6);
    Surface out;
    loaded->draw(&out.context, CRect(0, 0, 4, 3), CPoint(0, 3));
    EXPECT_EQ(out.at(1, 1), frameColor(1));
    loaded->forget();

    // Neither this short byte sequence nor the first half of a valid PNG is accepted, and neither
    // is a null pointer with a length of zero.
    const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_EQ(CBitmap::fromPng(garbage, sizeof garbage), nullptr);
    EXPECT_EQ(CBitmap::fromPng(png.data(), png.size() / 2), nullptr) << "a cut-off PNG";
    EXPECT_EQ(CBitmap::fromPng(nullptr, 0), nullptr);
    CBitmap missing(4242);  // a number the resource list does not use
    EXPECT_FALSE(missing.isLoaded());
    missing.draw(&out.context, CRect(0, 0, 10, 10));  // draws nothing, fails nothing
}

TEST(Bitmap, BitmapsOfOneResourceShareItsPixelsWhileAnyLives) {
    constexpr int kResource = 10025;  // the strip button, on every strip
    // Two bitmaps made from the same resource number point at one image.
    auto* first = new CBitmap(kResource);
    auto* second = new CBitmap(kResource);
    ASSERT_TRUE(first->isLoaded());
    EXPECT_EQ(first->getImage(), second->getImage());
    first->forget();
    // After the first bitmap is released, the second still has its 12 x 26 pixels. A bitmap made
    // after both are gone loads the pixels again.
    EXPECT_EQ(second->getWidth(), 12) << "the last user keeps the pixels";
    second->forget();
    CBitmap again(kResource);
    EXPECT_TRUE(again.isLoaded()) << "decoded afresh once none was left";
    EXPECT_EQ(again.getHeight(), 26);
}

TEST(DrawContext, LinesLieAtSubPixelPositions) {
    // A vertical anti-aliased line one pixel wide, centred on x = 10.5 covers column 10 fully;
    // centred on x = 10.25 it shares its ink between columns 9 and 10. The red of columns 8 to 12:
    auto columns = [](double x) {
        Surface out;
        out.context.setDrawMode(kAntiAliasing);
        out.context.setFrameColor(kWhiteCColor);
        out.context.setLineWidth(1);
        out.context.moveTo(CPoint(x, 5));
        out.context.lineTo(CPoint(x, 50));
        EXPECT_EQ(out.context.getPenPosition(), CPoint(x, 50));
        std::array<int, 5> red{};
        for (int i = 0; i < 5; ++i) red[static_cast<std::size_t>(i)] = out.at(8 + i, 20).r;
        return red;
    };
#ifdef _WIN32
    // Wine's GDI+ draws lines without anti-aliasing, and a line centred on a pixel edge into the
    // pixel right of it (Windows anti-aliases): the whole ink, in a column next to where it belongs.
    for (const double x : {10.5, 10.25}) {
        // Columns 8 and 12 must stay empty, and the ink must sum to one full column somewhere in
        // columns 9..11.
        const std::array<int, 5> red = columns(x);
        EXPECT_EQ(red[0] + red[4], 0) << x;
        EXPECT_NEAR(red[1] + red[2] + red[3], 255, 3) << x;
    }
#else
    // At x 10.5 the line covers 10..11, so column 10 gets 255 and column 9 gets 0. At x 10.25 it
    // covers 9.75..10.75: a quarter of a pixel in column 9 (about 64) and three quarters in column
    // 10 (about 191).
    const std::array<int, 5> whole = columns(10.5), shared = columns(10.25);
    EXPECT_EQ((std::pair{whole[1], whole[2]}), (std::pair{0, 255}));
    EXPECT_NEAR(shared[1], 64, 3);
    EXPECT_NEAR(shared[2], 191, 3);
#endif
}

TEST(DrawContext, AtAZoomEverythingCoversZoomTimesThePixels) {
    CBitmap* strip = makeFilmStrip(10, 10, 2);
    CBitmap artwork(10025);  // drawn for each zoom
    ASSERT_TRUE(artwork.isLoaded());
    for (const double zoom : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(zoom);
        // The context keeps a logical width of 100, while its pixel buffer is 100 * zoom wide.
        auto context = CDrawContext::createOffscreen(100, 60, zoom);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->getWidth(), 100);
        context->setFillColor(kBlackCColor);
        context->drawRect(CRect(0, 0, 100, 60), kDrawFilled);
        context->setFillColor(kWhiteCColor);
        context->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
        strip->draw(context.get(), CRect(30, 10, 40, 20), CPoint(0, 10));
        artwork.draw(context.get(), CRect(50, 0, 62, 26));
        const ArgbPixels pixels = context->getPixels();
        ASSERT_EQ(pixels.width, static_cast<int>(100 * zoom));
        // Maps logical coordinates to pixels. At zoom 1.5, px(10) is 15 and px(20) is 30, so the
        // white square fills columns 15..29; px(15) is 22.5, which lround makes 23.
        const auto px = [zoom](double c) { return static_cast<int>(std::lround(c * zoom)); };
        EXPECT_EQ(pixelAt(pixels, px(10), px(10)), (Rgba{255, 255, 255, 255}));
        EXPECT_EQ(pixelAt(pixels, px(20) - 1, px(20) - 1), (Rgba{255, 255, 255, 255}));
        EXPECT_EQ(pixelAt(pixels, px(10) - 1, px(15)), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixelAt(pixels, px(20), px(15)), (Rgba{0, 0, 0, 255}));
        // A bitmap without artwork for the zoom is enlarged whole.
#ifdef _WIN32
        // Wine's GDI+ leaves out the first column of a picture it enlarges by 1.5 (its nearest
        // pixel falls outside the picture); the editor draws such zooms from their own artwork.
        const int firstColumn = zoom == 1.5 ? px(30) + 1 : px(30);
#else
        const int firstColumn = px(30);
#endif
        EXPECT_EQ(pixelAt(pixels, firstColumn, px(10)), frameColor(1));
        EXPECT_EQ(pixelAt(pixels, px(40) - 1, px(20) - 1), frameColor(1));
        EXPECT_EQ(pixelAt(pixels, px(40), px(15)), (Rgba{0, 0, 0, 255}));
        // The artwork drawn for the zoom lands pixel for pixel.
        DrawImage* drawn = zoom == 1.0 ? artwork.getImage().get() : artwork.getImage(zoom);
        ASSERT_NE(drawn, nullptr);
        const ArgbPixels source = drawn->pixels();
        int unlike = 0;
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                unlike += pixels.at(px(50) + x, y) != (source.at(x, y) | 0xff000000u) && source.at(x, y) >> 24 == 255;
        EXPECT_EQ(unlike, 0);
    }
    strip->forget();
}

TEST(DrawContext, ClipRectsAndSavedStatesNest) {
    Surface out;
    // The clip is set to 10..20 before the state is saved, so the restore keeps it.
    out.context.setClipRect(CRect(10, 10, 20, 20));
    out.context.saveGlobalState();
    out.context.setOffset(CPoint(5, 0));
    out.context.setFillColor(kWhiteCColor);
    out.context.drawRect(CRect(0, 0, 100, 60), kDrawFilled);
    // Drawing is still limited to pixels 10..19. With the offset of 5, the same clip reads as
    // 5..15 in the offset's coordinates.
    EXPECT_EQ(out.context.getClipRect(), CRect(5, 10, 15, 20)) << "the clip in offset coordinates";
    out.context.restoreGlobalState();
    // Restoring the saved state undoes the offset.
    EXPECT_EQ(out.context.getOffset(), CPoint(0, 0));
    EXPECT_EQ(out.at(10, 10).r, 255);
    EXPECT_EQ(out.at(9, 10).r, 0);
    EXPECT_EQ(out.at(20, 15).r, 0);
}

#ifdef _WIN32
// The fonts of the Windows platform layer, offscreen (the Win32 window is not needed here).
struct GdiplusFonts : IPlatformFactory {
    // No frame is made here; this factory serves only fonts.
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback&, const CRect&, void*) override {
        return nullptr;
    }
    IPlatformFont* createFont(const char* name, CCoord size, int32 style) override {
        return velunor::platform::GdiplusFont::fromFamily(name, size, style);
    }
    IPlatformFont* createFontFromFile(const char* path, CCoord size, int32 style) override {
        return velunor::platform::GdiplusFont::fromFile(path, size, style);
    }
};
void installFonts() {
    // Static, so the factory that is registered by pointer lives until the process ends.
    static GdiplusFonts fonts;
    setPlatformFactory(&fonts);
}
#else
void installFonts() { velunor::platform::installLinuxPlatform(); }
#endif

struct Text : ::testing::Test {
    // Installed once before any Text test, because font descriptions get their platform fonts
    // through the installed factory.
    static void SetUpTestSuite() { installFonts(); }
};

TEST_F(Text, StandardFontsComeFromTheSystem) {
    IPlatformFont* font = kNormalFontVerySmall->getPlatformFont();
    ASSERT_NE(font, nullptr) << "fontconfig found no font for Arial at all";
    // The two standard small fonts are 9 and 10 in size. The cap height of the smaller font must
    // fall between 4 and 9, and its ascent must be taller than its cap height.
    EXPECT_EQ(kNormalFontVerySmall->getSize(), 9);
    EXPECT_EQ(kNormalFontSmaller->getSize(), 10);
    EXPECT_GT(font->getCapHeight(), 4);
    EXPECT_LT(font->getCapHeight(), 9);
    EXPECT_GT(font->getAscent(), font->getCapHeight());
}

TEST_F(Text, LabelsAlignTheirTextAndSitItOnTheCapHeightLine) {
    struct Case {
        CHoriTxtAlign align;
        int minFirst, maxFirst, minLast, maxLast;
    };
    // The label spans x 10..90; "HHHH" at Arial 20 is about 58 pixels wide.
    for (const Case& c : {Case{kLeftText, 10, 13, 60, 72}, Case{kCenterText, 17, 25, 75, 83},
                          Case{kRightText, 28, 40, 86, 89}}) {
        Surface out;
        CFontDesc font("Arial", 20);
        CTextLabel label(CRect(10, 10, 90, 50), "HHHH");
        label.setFont(&font);
        label.setHoriAlign(c.align);
        label.setStyle(CParamDisplay::kNoFrame);
        label.setFontColor(kWhiteCColor);
        label.setBackColor(MakeCColor(0, 0, 0));
        label.draw(&out.context);
        auto [first, last] = out.inkColumns(10, 50);
        EXPECT_GE(first, c.minFirst) << c.align;
        EXPECT_LE(first, c.maxFirst) << c.align;
        EXPECT_GE(last, c.minLast) << c.align;
        EXPECT_LE(last, c.maxLast) << c.align;
        // The base line: vertical centre 30 plus half the cap height (about 14.3 / 2).
        const double capHeight = font.getPlatformFont()->getCapHeight();
        // The ink ends one row above the base line. For example, a cap height of 14.3 gives 30 +
        // 7.15 - 1 = 36.15, so the lowest row must be 35..37.
        EXPECT_NEAR(out.lowestInkRow(10, 90), 30 + capHeight / 2 - 1, 1.0) << c.align;
    }
}

TEST_F(Text, LabelsClipTheirTextAndMarkThemselvesDirty) {
    Surface out;
    CFontDesc font("Arial", 20);
    CTextLabel label(CRect(40, 10, 60, 50), "WWWWWWWW");
    label.setFont(&font);
    label.setStyle(CParamDisplay::kNoFrame);
    // With transparency set, the label fills no background, so only the text's ink changes the
    // black surface.
    label.setTransparency(true);
    label.draw(&out.context);
    auto [first, last] = out.inkColumns(0, 60);
    // The text is far wider than the label, yet the ink stays within x 40..59: the label's
    // rectangle, with its right edge excluded.
    EXPECT_EQ(first, 40);
    EXPECT_EQ(last, 59);
    // Drawing leaves the label clean, and setText marks it dirty again.
    EXPECT_FALSE(label.isDirty());
    label.setText("x");
    EXPECT_TRUE(label.isDirty());
    EXPECT_STREQ(label.getText(), "x");
}

TEST_F(Text, ParamDisplaysFillTheirBackAndFrameUnlessTold) {
    Surface out;
    CParamDisplay display(CRect(10, 10, 50, 30));
    display.setBackColor(MakeCColor(0, 0, 200));
    display.setFrameColor(MakeCColor(200, 0, 0));
    display.setValue(0.5f);
    display.draw(&out.context);
    EXPECT_EQ(out.at(10, 10), (Rgba{200, 0, 0, 255})) << "frame";
    EXPECT_EQ(out.at(12, 12), (Rgba{0, 0, 200, 255})) << "back";
    auto [first, last] = out.inkColumns(11, 29);
    EXPECT_GT(first, 11) << "\"0.50\" is drawn inside";
    // Replaces the default value text ("0.50" for 0.5) with a whole percentage, so 0.5 becomes
    // "50%".
    display.setValueToStringProc([](float v, char* text, void*) {
        std::snprintf(text, 256, "%d%%", static_cast<int>(v * 100));
        return true;
    });
    display.setStyle(CParamDisplay::kNoFrame);
    display.setTransparency(true);
    Surface second;
    display.draw(&second.context);
    // With no frame and with transparency set, the display leaves both the frame pixel and the
    // back pixel black.
    EXPECT_EQ(second.at(10, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(second.at(12, 12), (Rgba{0, 0, 0, 255}));
}

TEST_F(Text, AFontFileOpensPrivatelyAndAnythingElseIsRefused) {
    IPlatformFactory* factory = getPlatformFactory();
    const std::string path = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    IPlatformFont* font = factory->createFontFromFile(path.c_str(), 38, 0);
    ASSERT_NE(font, nullptr) << path;
    EXPECT_GT(font->getCapHeight(), 20);
    CFontDesc desc("doesn't matter", 38);
    // The description's own family name plays no part once a platform font is set. The later use
    // of desc.getPlatformFont(), after font->forget(), depends on setPlatformFont having taken a
    // reference of its own.
    desc.setPlatformFont(font);
    font->forget();
    Surface out;
    out.context.setFont(&desc);
    out.context.setFontColor(kWhiteCColor);
    out.context.drawString("Hi", CPoint(5, 45));
    EXPECT_GT(out.context.getStringWidth("Hi"), 30);
    EXPECT_NE(out.inkColumns(0, 60).first, -1);

    // The private font comes in a file with an extension of its own.
    const std::string renamed = std::string(std::getenv("VELUNOR_TEST_TMP")) + "/renamed.qxf";
    {
        std::ifstream original(path, std::ios::binary);
        std::ofstream copy(renamed, std::ios::binary);
        copy << original.rdbuf();
    }
    IPlatformFont* fromRenamed = factory->createFontFromFile(renamed.c_str(), 38, 0);
    ASSERT_NE(fromRenamed, nullptr) << renamed;
    EXPECT_NEAR(fromRenamed->getCapHeight(), desc.getPlatformFont()->getCapHeight(), 0.5);
    fromRenamed->forget();

    // A missing path, a file that holds text rather than a font, and an empty path are each
    // refused with nullptr.
    EXPECT_EQ(factory->createFontFromFile("/nonexistent/QVXVelunor.qxf", 38, 0), nullptr);
    const std::string notAFont = std::string(std::getenv("VELUNOR_TEST_TMP")) + "/QVXVelunor.qxf";
    FILE* f = std::fopen(notAFont.c_str(), "w");
    std::fputs("not a font", f);
    std::fclose(f);
    EXPECT_EQ(factory->createFontFromFile(notAFont.c_str(), 38, 0), nullptr);
    EXPECT_EQ(factory->createFontFromFile("", 38, 0), nullptr);
}
