// velunor-artwork: draws every bitmap of resources/resources.list into a folder as PNG, once for
// each zoom of the editor (NAME.png, NAME@1.5x.png, NAME@2x.png), and optionally the contact sheet
// with the 2x set.
//   velunor-artwork <resources.list> <output folder> [<contact sheet.png>]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/artwork/ContactSheet.h"
#include "resources/artwork/Draw.h"
#include "resources/artwork/Painters.h"
#include "resources/artwork/Problems.h"
#include "resources/artwork/ResourceList.h"

using namespace velunor::artwork;

namespace {

// The zooms every bitmap is drawn for, and the file name each adds before ".png".
struct Zoom {
    double scale;
    const char* suffix;
};
constexpr Zoom kZooms[] = {{1.0, ""}, {1.5, "@1.5x"}, {2.0, "@2x"}};
constexpr double kSheetScale = 2.0;

// The 1x coordinate c lands on the pixel round(c * scale), the rule the editor copies by.
int scaledPixels(double units, double scale) { return static_cast<int>(std::lround(units * scale)); }

// Draws `e` from its vector artwork at `scale`. The picture fills whole pixels: where the scaled
// size is not a whole number of pixels (87 x 1.5), the drawing is stretched by the fraction of a
// pixel that rounding adds, so that its edges stay opaque instead of half covered. Frame k of a
// film strip fills the pixel rows from round(k * frame height * scale) to the next frame's, each
// frame drawn on its own where those are not evenly spaced, so that no frame bleeds into the next.
cairo_surface_t* drawAt(Painter painter, const ResourceEntry& e, double scale, bool& failed) {
    const int width = scaledPixels(e.width, scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, scaledPixels(e.height, scale));
    cairo_t* cr = cairo_create(surface);
    const double scaleX = static_cast<double>(width) / e.width;
    const double frameRows = e.frameHeight() * scale;
    if (frameRows == std::floor(frameRows)) {
        cairo_scale(cr, scaleX, static_cast<double>(scaledPixels(e.height, scale)) / e.height);
        painter(cr, e);
    } else {
        for (int k = 0; k < e.frames; ++k) {
            const int top = scaledPixels(k * e.frameHeight(), scale);
            const int bottom = scaledPixels((k + 1) * e.frameHeight(), scale);
            cairo_save(cr);
            cairo_rectangle(cr, 0, top, width, bottom - top);
            cairo_clip(cr);
            cairo_translate(cr, 0, top);
            cairo_scale(cr, scaleX, static_cast<double>(bottom - top) / e.frameHeight());
            cairo_translate(cr, 0, -k * e.frameHeight());
            painter(cr, e);
            cairo_restore(cr);
        }
    }
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "velunor-artwork: drawing %d at %gx failed: %s\n", e.id, scale,
                     cairo_status_to_string(cairo_status(cr)));
        failed = true;
    }
    cairo_destroy(cr);
    return surface;
}

std::string zoomedFile(const std::string& file, const char* suffix) {
    const std::size_t dot = file.rfind(".png");
    return file.substr(0, dot) + suffix + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <resources.list> <output folder> [<contact sheet.png>]\n", argv[0]);
        return 2;
    }
    const ResourceListResult list = readResourceList(argv[1]);
    if (!list.error.empty()) {
        std::fprintf(stderr, "velunor-artwork: %s\n", list.error.c_str());
        return 1;
    }
    std::string missingFamily;
    if (!fontsInstalled(missingFamily)) {
        std::fprintf(stderr, "velunor-artwork: font \"%s\" is not installed (Debian: fonts-liberation)\n",
                     missingFamily.c_str());
        return 1;
    }
    const std::string folder = argv[2];
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<DrawnResource> drawn;
    int failures = 0;
    for (const ResourceEntry& e : list.entries) {
        const Painter painter = findPainter(e.id);
        if (!painter) {
            std::fprintf(stderr, "velunor-artwork: nothing draws resource %d\n", e.id);
            ++failures;
            continue;
        }
        for (const Zoom& zoom : kZooms) {
            bool failed = false;
            cairo_surface_t* surface = drawAt(painter, e, zoom.scale, failed);
            if (failed) ++failures;
            const std::string path = folder + "/" + zoomedFile(e.file, zoom.suffix);
            if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "velunor-artwork: cannot write %s\n", path.c_str());
                ++failures;
            }
            if (zoom.scale == kSheetScale) drawn.push_back({e, surface});
            else cairo_surface_destroy(surface);
        }
    }
    failures += problemCount();
    if (argc == 4 && failures == 0 && !writeContactSheet(drawn, kSheetScale, argv[3])) {
        std::fprintf(stderr, "velunor-artwork: cannot write %s\n", argv[3]);
        ++failures;
    }
    for (DrawnResource& d : drawn) cairo_surface_destroy(d.surface);
    // Hand back cairo's and fontconfig's caches, so that a sanitizer build sees a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return failures == 0 ? 0 : 1;
}
