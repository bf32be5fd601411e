/*
 * Implements the GDI+ drawing backend on the flat API. Pictures are GdiplusImage pixel buffers
 * that a GDI+ bitmap wraps in place, and a GdiplusBackend draws on one picture through a GDI+
 * graphics bound to that bitmap. Every picture, PNG decode and PNG write holds a Session, and a
 * process-wide counter behind one mutex starts GDI+ for the first session and shuts it down when
 * the last one ends. Shapes are drawn in world units scaled by the backend's scale, while
 * drawImagePixels sets the scale aside so copies land on exact pixels. When the graphics could not
 * be made, every drawing call returns without drawing.
 */
#include "gui/gdiplus/GdiplusBackend.h"

#include <windows.h>
#include <objidl.h>
// After windows.h and objidl.h, which it needs; min and max are std's here (NOMINMAX).
#include <algorithm>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "gui/CDrawContext.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace velunor::gdiplus {
namespace {

// Shared by all sessions: `users` counts the sessions that started GDI+, and `token` is the one
// GdiplusStartup returned, kept for the matching GdiplusShutdown.
struct Startup {
    std::mutex lock;
    int users = 0;
    ULONG_PTR token = 0;
};

Startup& startup() {
    // Never destroyed: pictures may go after static objects.
    static auto* state = new Startup;
    return *state;
}

}  // namespace

// Only the first session calls GdiplusStartup. A failed start leaves `users` at 0, so the next
// session tries again, while this one reports started() false and its destructor does nothing.
Session::Session() {
    Startup& s = startup();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (s.users == 0) {
        GdiplusStartupInput input;
        if (GdiplusStartup(&s.token, &input, nullptr) != Ok) {
            started_ = false;
            return;
        }
    }
    ++s.users;
    started_ = true;
}

// GDI+ shuts down when the count falls from 1 to 0, under the same lock, so a concurrent
// constructor cannot start it in between.
Session::~Session() {
    if (!started_) return;
    Startup& s = startup();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (--s.users == 0) GdiplusShutdown(s.token);
}

int Session::openCount() {
    Startup& s = startup();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.users;
}

}  // namespace velunor::gdiplus

namespace {

// Every picture on this build comes from GdiplusImage::make, through DrawImage::create or
// decodePng, so the cast matches the real type.
GdiplusImage& imageOf(DrawImage& image) { return static_cast<GdiplusImage&>(image); }

// One GDI+ object of a kind, deleted by its own function.
template <typename T, GpStatus (*Delete)(T*)>
struct Owned {
    // Holds at most one object and deletes it when the holder goes out of scope; copying is
    // disabled, so the object is deleted once.
    T* object = nullptr;
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (object) Delete(object);
    }
};

// The flat API is stdcall on 32-bit Windows: template arguments take functions of our own.
GpStatus deletePen(GpPen* pen) { return GdipDeletePen(pen); }
GpStatus deleteBrush(GpBrush* brush) { return GdipDeleteBrush(brush); }
GpStatus disposeAttributes(GpImageAttributes* attributes) { return GdipDisposeImageAttributes(attributes); }
GpStatus disposeImage(GpImage* image) { return GdipDisposeImage(image); }
using OwnedPen = Owned<GpPen, deletePen>;
using OwnedBrush = Owned<GpBrush, deleteBrush>;
using OwnedAttributes = Owned<GpImageAttributes, disposeAttributes>;
using OwnedImage = Owned<GpImage, disposeImage>;

// The PNG encoder every GDI+ carries.
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

}  // namespace

// The product of the colour's alpha and `alpha` is clamped to 0..255 and rounded, then packed
// above the unscaled channels. For example, alpha 255 with `alpha` 0.5 gives 127.5, which rounds
// to 128, so red 0x12, green 0x34 and blue 0x56 become 0x80123456.
std::uint32_t gdiplusArgb(const CColor& color, double alpha) {
    const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(color.alpha * alpha, 0.0, 255.0)));
    return a << 24 | static_cast<std::uint32_t>(color.red) << 16 | static_cast<std::uint32_t>(color.green) << 8 |
           color.blue;
}

// Pixels start at 0, which is transparent black in premultiplied ARGB.
GdiplusImage::GdiplusImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {}

std::shared_ptr<GdiplusImage> GdiplusImage::make(int width, int height) {
    // Sizes are capped at 32767, which keeps the stride width * 4 within int (at most 131068
    // bytes).
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    std::shared_ptr<GdiplusImage> image(new GdiplusImage(width, height));
    if (!image->session_.started()) return nullptr;
    // The stride is width * 4 bytes with no padding, the layout pixels() reports, so GDI+ draws
    // straight into pixels_.
    if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                  reinterpret_cast<BYTE*>(image->pixels_.data()), &image->bitmap_) != Ok)
        return nullptr;
    return image;
}

// The bitmap is disposed of in the body, before any member goes. session_ is declared first, so it
// is destroyed last and GDI+ is still running here.
GdiplusImage::~GdiplusImage() {
    if (bitmap_) GdipDisposeImage(bitmap_);
}

std::shared_ptr<DrawImage> DrawImage::create(int width, int height) { return GdiplusImage::make(width, height); }

std::shared_ptr<DrawImage> DrawImage::decodePng(const void* data, std::size_t size) {
    // The 8 bytes every PNG starts with: GDI+ would read other formats too.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Data over 0x7fffffff bytes is refused, so the size survives the cast to UINT below.
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0 || size > 0x7fffffff)
        return nullptr;
    // This local session keeps GDI+ running while the stream is decoded, before any picture exists
    // to hold it.
    const velunor::gdiplus::Session session;
    if (!session.started()) return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size));
    if (!stream) return nullptr;
    OwnedImage decoded;
    GpBitmap* bitmap = nullptr;
    const GpStatus status = GdipCreateBitmapFromStream(stream, &bitmap);
    stream->Release();
    if (status != Ok || !bitmap) return nullptr;
    // From here on, `decoded` disposes of the decoded bitmap on every return.
    decoded.object = bitmap;
    UINT width = 0, height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    // A zero width or height from the decoder fails here, since make refuses sizes below 1.
    auto image = GdiplusImage::make(static_cast<int>(width), static_cast<int>(height));
    if (!image) return nullptr;
    // Decoded straight into our pixels, premultiplied.
    BitmapData into{};
    into.Width = width;
    into.Height = height;
    into.Stride = static_cast<INT>(width * 4);
    into.PixelFormat = PixelFormat32bppPARGB;
    into.Scan0 = image->data();
    const GpRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    // ImageLockModeUserInputBuf makes GDI+ write the converted pixels into the buffer set in
    // `into`, so a read lock fills the picture. If the lock fails, the null return drops the
    // picture made above.
    if (GdipBitmapLockBits(bitmap, &all, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                           &into) != Ok)
        return nullptr;
    GdipBitmapUnlockBits(bitmap, &into);
    return image;
}

bool writePng(const ArgbPixels& pixels, const std::string& path) {
    if (pixels.empty()) return false;
    const velunor::gdiplus::Session session;
    if (!session.started()) return false;
    // With length -1 the count includes the terminator, so `wide` holds it too.
    const int chars = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (chars <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(chars), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), chars);
    GpBitmap* bitmap = nullptr;
    // The bitmap wraps the caller's pixels with their own stride; the const_cast only fits the
    // API's non-const parameter.
    if (GdipCreateBitmapFromScan0(pixels.width, pixels.height, pixels.strideBytes, PixelFormat32bppPARGB,
                                  reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.data)), &bitmap) != Ok)
        return false;
    OwnedImage owned;
    owned.object = bitmap;
    return GdipSaveImageToFile(bitmap, wide.c_str(), &kPngEncoder, nullptr) == Ok;
}

std::unique_ptr<DrawBackend> DrawBackend::create(std::shared_ptr<DrawImage> target, double scale) {
    // This build always makes a GDI+ backend, which graphicsOf relies on.
    return std::make_unique<GdiplusBackend>(std::move(target), scale);
}

GdiplusBackend::GdiplusBackend(std::shared_ptr<DrawImage> target, double scale)
    : target_(std::move(target)), scale_(scale) {
    // On failure graphics_ stays null, and every drawing call checks for that and returns early.
    if (GdipGetImageGraphicsContext(imageOf(*target_).bitmap(), &graphics_) != Ok) {
        graphics_ = nullptr;
        return;
    }
    // Pixel (x, y) covers [x, x + 1) as in every other picture we make, not centred on (x, y).
    GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf);
    // Source-over blends each shape onto what is already there instead of replacing it.
    GdipSetCompositingMode(graphics_, CompositingModeSourceOver);
    GdipSetInterpolationMode(graphics_, InterpolationModeNearestNeighbor);
    GdipSetTextRenderingHint(graphics_, TextRenderingHintAntiAliasGridFit);
    GdipSetPageUnit(graphics_, UnitPixel);
    // Prepended scaling turns world units into pixels: with scale 2, a rectangle at (10, 10) of
    // size 5 covers pixels 20 to 30.
    GdipScaleWorldTransform(graphics_, static_cast<REAL>(scale), static_cast<REAL>(scale), MatrixOrderPrepend);
}

GdiplusBackend::~GdiplusBackend() {
    if (graphics_) GdipDeleteGraphics(graphics_);
}

// FlushIntentionSync waits until pending drawing is done, so the target's pixels can be read
// afterwards.
void GdiplusBackend::flush() {
    if (graphics_) GdipFlush(graphics_, FlushIntentionSync);
}

// The clip replaces any earlier one and is given in world units, so it scales with the transform.
void GdiplusBackend::setClip(const CRect& clip) {
    if (!graphics_) return;
    GdipSetClipRect(graphics_, static_cast<REAL>(clip.left), static_cast<REAL>(clip.top),
                    static_cast<REAL>(clip.getWidth()), static_cast<REAL>(clip.getHeight()), CombineModeReplace);
}

namespace {

// The width is in UnitWorld, so the pen widens with the scale; `out` deletes the pen whatever this
// returns.
bool makePen(const DrawBackend::Pen& pen, OwnedPen& out) {
    if (GdipCreatePen1(gdiplusArgb(pen.color, pen.alpha), static_cast<REAL>(pen.width), UnitWorld, &out.object) != Ok)
        return false;
    if (pen.dashed) {
        // Dashes and gaps as long as the line is wide.
        const REAL dashes[] = {1.0f, 1.0f};
        GdipSetPenDashArray(out.object, dashes, 2);
    }
    return true;
}

// The solid fill is stored as a brush, so OwnedBrush deletes it through GdipDeleteBrush.
bool makeBrush(const CColor& color, double alpha, OwnedBrush& out) {
    GpSolidFill* fill = nullptr;
    if (GdipCreateSolidFill(gdiplusArgb(color, alpha), &fill) != Ok) return false;
    out.object = fill;
    return true;
}

}  // namespace

void GdiplusBackend::strokeLine(const CPoint& from, const CPoint& to, const Pen& pen) {
    OwnedPen p;
    if (!graphics_ || !makePen(pen, p)) return;
    // Smoothing is part of the shared graphics state, so every drawing call sets its own before it
    // draws.
    GdipSetSmoothingMode(graphics_, pen.antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    GdipDrawLine(graphics_, p.object, static_cast<REAL>(from.x), static_cast<REAL>(from.y), static_cast<REAL>(to.x),
                 static_cast<REAL>(to.y));
}

void GdiplusBackend::fillRect(const CRect& rect, const CColor& color, double alpha) {
    OwnedBrush b;
    if (!graphics_ || !makeBrush(color, alpha, b)) return;
    // With no smoothing and the half-pixel offset, a rectangle on whole pixels covers whole pixels
    // with no blended edge.
    GdipSetSmoothingMode(graphics_, SmoothingModeNone);
    GdipFillRectangle(graphics_, b.object, static_cast<REAL>(rect.left), static_cast<REAL>(rect.top),
                      static_cast<REAL>(rect.getWidth()), static_cast<REAL>(rect.getHeight()));
}

void GdiplusBackend::strokeRect(const CRect& rect, const Pen& pen) {
    if (!graphics_) return;
    if (!pen.antialias && !pen.dashed) {
        // Four bands filled: the frame covers exactly the pixels inside the rectangle's edges.
        // (Wine's GDI+ puts a one-pixel pen on a pixel centre into the pixel after it.)
        const double w = std::min(pen.width, std::min(rect.getWidth(), rect.getHeight()) / 2);
        // The band width is clamped to half the shorter side, so opposite bands never overlap. For
        // rect 0,0,10,6 with pen width 4, the width is min(4, 3) = 3: the top band covers rows 0
        // to 3, the bottom band 3 to 6, and the side bands run from 3 to 3 and are empty.
        fillRect(CRect(rect.left, rect.top, rect.right, rect.top + w), pen.color, pen.alpha);
        fillRect(CRect(rect.left, rect.bottom - w, rect.right, rect.bottom), pen.color, pen.alpha);
        fillRect(CRect(rect.left, rect.top + w, rect.left + w, rect.bottom - w), pen.color, pen.alpha);
        fillRect(CRect(rect.right - w, rect.top + w, rect.right, rect.bottom - w), pen.color, pen.alpha);
        return;
    }
    OwnedPen p;
    if (!makePen(pen, p)) return;
    GdipSetSmoothingMode(graphics_, pen.antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    // GDI+ centres the pen on the path, so the path is inset by half the width to keep the stroke
    // inside. A rect 0..10 wide with width 2 is drawn from 1 with width 8, and the stroke covers
    // 0..2 and 8..10.
    const double half = pen.width / 2;
    GdipDrawRectangle(graphics_, p.object, static_cast<REAL>(rect.left + half), static_cast<REAL>(rect.top + half),
                      static_cast<REAL>(rect.getWidth() - pen.width), static_cast<REAL>(rect.getHeight() - pen.width));
}

void GdiplusBackend::fillEllipse(const CRect& rect, const CColor& color, double alpha) {
    OwnedBrush b;
    if (!graphics_ || !makeBrush(color, alpha, b)) return;
    GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias);
    GdipFillEllipse(graphics_, b.object, static_cast<REAL>(rect.left), static_cast<REAL>(rect.top),
                    static_cast<REAL>(rect.getWidth()), static_cast<REAL>(rect.getHeight()));
}

void GdiplusBackend::strokeEllipse(const CRect& rect, const Pen& pen) {
    OwnedPen p;
    if (!graphics_ || !makePen(pen, p)) return;
    GdipSetSmoothingMode(graphics_, pen.antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    GdipDrawEllipse(graphics_, p.object, static_cast<REAL>(rect.left), static_cast<REAL>(rect.top),
                    static_cast<REAL>(rect.getWidth()), static_cast<REAL>(rect.getHeight()));
}

void GdiplusBackend::drawImage(DrawImage& source, const CRect& area, const CPoint& topLeft, double alpha) {
    // The whole source is drawn at its own size in world units, so it scales with the backend.
    const CRect dest(topLeft.x, topLeft.y, topLeft.x + source.width(), topLeft.y + source.height());
    copy(source, area, dest, CRect(0, 0, source.width(), source.height()), alpha);
}

void GdiplusBackend::drawImagePixels(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart,
                                     double alpha) {
    if (!graphics_) return;
    // In pixels: the world transform set aside while the copy is made.
    GraphicsState state = 0;
    GdipSaveGraphics(graphics_, &state);
    GdipResetWorldTransform(graphics_);
    copy(source, area, dest, sourcePart, alpha);
    // Restoring brings the transform back, so later calls draw in world units again.
    GdipRestoreGraphics(graphics_, state);
}

void GdiplusBackend::copy(DrawImage& source, const CRect& area, const CRect& dest, const CRect& sourcePart,
                          double alpha) {
    if (!graphics_) return;
    OwnedAttributes attributes;
    // The colour matrix is the identity except for the alpha entry, which multiplies each pixel's
    // alpha: alpha 0.25 turns a pixel alpha of 200 into 50. At 1 or above no attributes are made,
    // and the null pointer draws the image unchanged.
    if (alpha < 1.0) {
        if (GdipCreateImageAttributes(&attributes.object) != Ok) return;
        ColorMatrix matrix{};
        for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
        matrix.m[3][3] = static_cast<REAL>(alpha);
        GdipSetImageAttributesColorMatrix(attributes.object, ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                          ColorMatrixFlagsDefault);
    }
    GraphicsState state = 0;
    // Saving the state lets the intersected clip and the modes below go when the copy ends,
    // leaving the caller's clip as it was.
    GdipSaveGraphics(graphics_, &state);
    // The area is intersected with the current clip, so the copy reaches outside neither.
    GdipSetClipRect(graphics_, static_cast<REAL>(area.left), static_cast<REAL>(area.top),
                    static_cast<REAL>(area.getWidth()), static_cast<REAL>(area.getHeight()), CombineModeIntersect);
    // Nearest neighbour repeats source pixels when dest and sourcePart differ in size, instead of
    // blending them.
    GdipSetInterpolationMode(graphics_, InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf);
    // sourcePart is read in source pixels (UnitPixel); dest is in the units of the current
    // transform.
    GdipDrawImageRectRect(graphics_, imageOf(source).bitmap(), static_cast<REAL>(dest.left), static_cast<REAL>(dest.top),
                          static_cast<REAL>(dest.getWidth()), static_cast<REAL>(dest.getHeight()),
                          static_cast<REAL>(sourcePart.left), static_cast<REAL>(sourcePart.top),
                          static_cast<REAL>(sourcePart.getWidth()), static_cast<REAL>(sourcePart.getHeight()), UnitPixel,
                          attributes.object, nullptr, nullptr);
    GdipRestoreGraphics(graphics_, state);
}

GpGraphics* graphicsOf(const CDrawContext& context) {
    // The cast holds because DrawBackend::create makes only GdiplusBackend here.
    return static_cast<GdiplusBackend&>(context.getBackend()).graphics();
}
