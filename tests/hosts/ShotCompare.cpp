// Checks on screenshots of the editor, for scripts/windows-editor-test.sh, which makes them under
// Wine and on Linux:
//   velunor_shot_compare needle SHOT.png
//       the left VU needle stands on 0 VU, where the -18 dBFS line-up tone puts it (within 2
//       degrees); prints the angle
//   velunor_shot_compare same A.png B.png [--break shift|bitmap|text] [--slack 1]
//       A and B show the same layout, bitmaps and texts (the measure below); --break first spoils
//       B as a fault would (the panel shifted, a face bitmap missing, a label's text missing), to
//       show that the measure sees it; --slack 1 lets each pixel match one a pixel away (below)
//   velunor_shot_compare differ A.png B.png X,Y,W,H
//       the two differ inside the rectangle (where the needles are)
// Exit status 0 when the check holds, 1 when it does not; 2 for an unreadable picture or a wrong
// command line and 3 for a picture with no needle at all, so that neither passes for "does not
// hold".
//
// The measure of "the same": both pictures are blurred with a 3x3 box (so that a line drawn with
// and without anti-aliasing, or a glyph of Liberation Sans against Arial, differ little), then a
// pixel differs when one of its channels differs by more than kChannelThreshold. The needles are
// masked off: on each face, the (at most two) rays from the pivot along which the most pixels
// differ, a few degrees either side; a needle a fraction of a degree away, drawn with or without
// anti-aliasing, would otherwise weigh as much as a missing word. The pictures are the same when
// at most kMaxDifferingFraction of the other pixels differ and no kBlock x kBlock block has more
// than kMaxBlockFraction of them differing: a missing word or bitmap is a dense patch.
//
// Large text (the track name, 38 pixels high) is another matter: GDI+ fits each glyph and its
// advance to whole pixels, cairo does not, so a stroke's edge lands a pixel to one side and a
// blurred edge that moved a pixel differs by more than the threshold all along the word. With
// --slack 1 a pixel differs only when no pixel within one pixel of it in the other picture is
// close to it, both ways round; a word missing, or drawn in another face whose widths drift
// further, still leaves its strokes unmatched.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "resources/ScaleLaws.h"

namespace {

// Exit statuses besides 0 and 1.
constexpr int kCannotCheck = 2;
constexpr int kNoNeedle = 3;

constexpr int kChannelThreshold = 48;
constexpr double kMaxDifferingFraction = 0.02;
constexpr int kBlock = 8;
constexpr double kMaxBlockFraction = 0.15;
// The needles' mask: around a pivot between the meters' (their faces differ by a few pixels), a
// ray is a needle's when at least kNeedleRayPixels of its pixels differ.
constexpr velunor::scale::Point kNeedlePivot{127.0, 152.0};
constexpr double kMaskHalfDegrees = 3.0;
constexpr double kMaskRadius = 140.0;
constexpr int kNeedleRayPixels = 8;
constexpr int kNeedlesPerFace = 2;
// What the needle check takes for a needle: dark samples on an arc across the face.
constexpr double kNeedleRadius = 112;
constexpr double kDarkLuminance = 110;
constexpr double kNeedleToleranceDegrees = 2.0;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

bool load(const char* path, Picture& picture) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png(path), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot read '%s'\n", path);
        return false;
    }
    cairo_surface_flush(surface.get());
    picture.width = cairo_image_surface_get_width(surface.get());
    picture.height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.at(x, y) = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xffffff;
    return true;
}

Picture blurred(const Picture& in) {
    Picture out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= in.width || sy >= in.height) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += channel(in.at(sx, sy), 8 * c);
                    ++n;
                }
            std::uint32_t p = 0;
            for (int c = 0; c < 3; ++c) p |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
            out.at(x, y) = p;
        }
    return out;
}

bool differs(std::uint32_t a, std::uint32_t b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(channel(a, 8 * c) - channel(b, 8 * c)) > kChannelThreshold) return true;
    return false;
}

// Whether a's pixel at x,y differs from every pixel of b within `slack` pixels of it.
bool differsFromAllNear(const Picture& a, const Picture& b, int x, int y, int slack) {
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < b.width && sy < b.height && !differs(a.at(x, y), b.at(sx, sy))) return false;
        }
    return true;
}

bool differsAt(const Picture& a, const Picture& b, int x, int y, int slack) {
    if (slack == 0) return differs(a.at(x, y), b.at(x, y));
    return differsFromAllNear(a, b, x, y, slack) || differsFromAllNear(b, a, x, y, slack);
}

// The faults --break makes: the whole panel two pixels to the right; the left face's bitmap gone
// (its rectangle one flat colour); the "METER SETTINGS" label's text gone (its button's colour).
bool spoil(Picture& p, const std::string& how) {
    if (how == "shift") {
        const Picture original = p;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.at(x, y) = original.at(std::max(0, x - 2), y);
    } else if (how == "bitmap" || how == "text") {
        const int left = how == "bitmap" ? 12 : 222, top = how == "bitmap" ? 18 : 148;
        const int right = how == "bitmap" ? 262 : 316, bottom = how == "bitmap" ? 134 : 164;
        const std::uint32_t fill = p.at(left, top);
        for (int y = top; y < bottom && y < p.height; ++y)
            for (int x = left; x < right && x < p.width; ++x) p.at(x, y) = fill;
    } else {
        return false;
    }
    return true;
}

// The pixels that belong to the needles: wedges around the rays along which the most pixels differ.
std::vector<bool> needleMask(const Picture& ba, const Picture& bb) {
    namespace scale = velunor::scale;
    std::vector<bool> mask(ba.pixels.size(), false);
    for (const scale::Point origin : {scale::kLeftViewOrigin, scale::kRightViewOrigin}) {
        const scale::Point pivot = scale::offsetBy(kNeedlePivot, origin);
        std::vector<std::pair<int, double>> rays;  // differing pixels, angle
        for (double a = 20; a <= 160; a += 0.5) {
            int count = 0;
            for (double r = 30; r <= 135; r += 1) {
                const scale::Point q = scale::pointOnRay(pivot, r, scale::degreesToRadians(a));
                const int x = static_cast<int>(q.x), y = static_cast<int>(q.y);
                if (x >= 0 && y >= 0 && x < ba.width && y < ba.height && differs(ba.at(x, y), bb.at(x, y))) ++count;
            }
            rays.push_back({count, a});
        }
        std::sort(rays.begin(), rays.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
        std::vector<double> needles;
        for (const auto& [count, angle] : rays) {
            if (count < kNeedleRayPixels || static_cast<int>(needles.size()) == kNeedlesPerFace) break;
            bool near = false;
            for (double n : needles) near = near || std::abs(n - angle) < 2 * kMaskHalfDegrees;
            if (!near) needles.push_back(angle);
        }
        for (double n : needles) std::printf("needle masked at %.1f degrees on the face at %.0f,%.0f\n", n, origin.x, origin.y);
        for (int y = 0; y < ba.height; ++y)
            for (int x = 0; x < ba.width; ++x) {
                const double dx = x + 0.5 - (pivot.x + 0.5), dy = (pivot.y + 0.5) - (y + 0.5);
                if (std::hypot(dx, dy) > kMaskRadius || dy < 0) continue;
                const double angle = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
                for (double n : needles)
                    if (std::abs(angle - n) <= kMaskHalfDegrees) mask[static_cast<std::size_t>(y) * ba.width + x] = true;
            }
    }
    return mask;
}

int same(const Picture& a, Picture b, const std::string& breakHow, int slack) {
    if (!breakHow.empty() && !spoil(b, breakHow)) {
        std::fprintf(stderr, "--break takes shift, bitmap or text\n");
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::printf("different sizes: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    const Picture ba = blurred(a), bb = blurred(b);
    const std::vector<bool> masked = needleMask(ba, bb);
    long differing = 0, compared = 0;
    double worstBlock = 0;
    int worstX = 0, worstY = 0;
    for (int by = 0; by < a.height; by += kBlock)
        for (int bx = 0; bx < a.width; bx += kBlock) {
            int inBlock = 0, count = 0;
            for (int y = by; y < std::min(by + kBlock, a.height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, a.width); ++x) {
                    if (masked[static_cast<std::size_t>(y) * a.width + x]) continue;
                    ++count;
                    if (differsAt(ba, bb, x, y, slack)) ++inBlock;
                }
            differing += inBlock;
            compared += count;
            // A block mostly under the mask says little.
            if (count < kBlock * kBlock / 2) continue;
            const double fraction = static_cast<double>(inBlock) / count;
            if (fraction > worstBlock) {
                worstBlock = fraction;
                worstX = bx;
                worstY = by;
            }
        }
    const double fraction = static_cast<double>(differing) / static_cast<double>(std::max(1L, compared));
    const bool ok = fraction <= kMaxDifferingFraction && worstBlock <= kMaxBlockFraction;
    std::printf("%.2f%% of the pixels outside the needles differ (at most %.0f%%); worst %dx%d block at %d,%d: %.0f%% "
                "(at most %.0f%%)\n",
                100 * fraction, 100 * kMaxDifferingFraction, kBlock, kBlock, worstX, worstY, 100 * worstBlock,
                100 * kMaxBlockFraction);
    return ok ? 0 : 1;
}

int differIn(const Picture& a, const Picture& b, const std::string& rectangle) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(rectangle.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0 || x < 0 || y < 0) {
        std::fprintf(stderr, "the rectangle is X,Y,W,H\n");
        return 2;
    }
    if (a.width != b.width || a.height != b.height || x + w > a.width || y + h > a.height) {
        std::printf("the pictures' sizes do not hold the rectangle\n");
        return 1;
    }
    long count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (differs(a.at(i, j), b.at(i, j))) ++count;
    std::printf("%ld pixels differ in %dx%d at %d,%d\n", count, w, h, x, y);
    return count > 0 ? 0 : 1;
}

int needle(const Picture& p) {
    namespace scale = velunor::scale;
    const scale::Point pivot = scale::offsetBy(scale::kVuFace.pivot, scale::kLeftViewOrigin);
    double samples = 0, moment = 0;
    for (double a = 40; a <= 145; a += 0.05) {
        const scale::Point q = scale::pointOnRay(pivot, kNeedleRadius, scale::degreesToRadians(a));
        const int x = static_cast<int>(q.x), y = static_cast<int>(q.y);
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        const std::uint32_t c = p.at(x, y);
        if (0.299 * channel(c, 16) + 0.587 * channel(c, 8) + 0.114 * channel(c, 0) < kDarkLuminance) {
            samples += 1;
            moment += a;
        }
    }
    const double expected = scale::vuAngleDegrees(1.0);
    if (samples == 0) {
        std::printf("no needle on the left VU face (0 VU is at %.2f degrees)\n", expected);
        return kNoNeedle;
    }
    const double angle = moment / samples;
    std::printf("the left VU needle stands at %.2f degrees; 0 VU is at %.2f\n", angle, expected);
    return std::abs(angle - expected) <= kNeedleToleranceDegrees ? 0 : 1;
}

int usage() {
    std::fputs("usage: velunor_shot_compare needle SHOT.png\n"
               "       velunor_shot_compare same A.png B.png [--break shift|bitmap|text] [--slack 1]\n"
               "       velunor_shot_compare differ A.png B.png X,Y,W,H\n",
               stderr);
    return kCannotCheck;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Picture a, b;
    if (args.size() == 2 && args[0] == "needle") return load(argv[2], a) ? needle(a) : kCannotCheck;
    if (args.size() >= 3 && args[0] == "same") {
        std::string breakHow;
        int slack = 0;
        for (std::size_t i = 3; i < args.size(); i += 2) {
            if (i + 1 == args.size()) return usage();
            if (args[i] == "--break") breakHow = args[i + 1];
            else if (args[i] == "--slack" && args[i + 1] == "1") slack = 1;
            else return usage();
        }
        return load(argv[2], a) && load(argv[3], b) ? same(a, b, breakHow, slack) : kCannotCheck;
    }
    if (args.size() == 4 && args[0] == "differ")
        return load(argv[2], a) && load(argv[3], b) ? differIn(a, b, args[3]) : kCannotCheck;
    return usage();
}
