/*
 * Draws and edits the track name on the tape. The face's size is set so that the platform font's
 * ascent plus descent fills the writing area's height. That face is cached in tapeFont_ until
 * setTapeRect changes the tape, and a smaller one is kept in longNameFont_ for names too wide for
 * the tape. makeEditFont gives the edit box the same tape face. While an edit runs, idle moves the
 * pen one entry of the compile-time move table per kStepMs, and draw shows the pen in place of the
 * name.
 */
#include "controls/CQVXTapeLabel.h"

#include <array>
#include <cmath>

#include "controls/CQVXCustomFont.h"
#include "controls/QVXCoreTextFont.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"

namespace {

// Where the pen sits: this far left of the right edge, at the top.
constexpr CCoord kPenRightMargin = 20;
// The name sits this much right of the middle of the tape.
constexpr CCoord kTextShiftX = 3;
// Paper kept clear around the writing: the torn ends, and a pixel above and below the letters.
constexpr CCoord kTapeEndMargin = 4;
constexpr CCoord kTapeEdgeMargin = 1;

// Per-step pen offsets in pixels, indexed by step; value-initialised to zero.
struct PenMoves {
    std::array<signed char, CQVXTapeLabel::kSteps> dx{};
    std::array<signed char, CQVXTapeLabel::kSteps> dy{};
};

// The pen's handwriting, step by step; steps not listed keep it still.
constexpr PenMoves makePenMoves() {
    PenMoves m;
    // Gives every listed step the same offset; a step listed twice would keep its last setting.
    auto set = [&m](std::initializer_list<int> steps, int dx, int dy) {
        for (int s : steps) {
            m.dx[static_cast<std::size_t>(s)] = static_cast<signed char>(dx);
            m.dy[static_cast<std::size_t>(s)] = static_cast<signed char>(dy);
        }
    };
    set({4, 6, 8, 10, 25, 26, 28, 29, 31, 35, 42, 45, 46, 48}, 0, 1);
    set({5, 7, 9, 11, 27, 30, 32, 34, 41, 43}, 1, 1);
    set({12, 33}, 1, 0);
    set({13, 15, 18, 36, 38, 50}, 1, -1);
    set({14, 16, 17, 19, 20, 21, 37, 39, 40}, 0, -1);
    set({44, 47}, 1, -2);
    set({49}, 0, 2);
    set({51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66}, -1, 0);
    set({60, 67, 68, 70, 71}, -1, -1);
    set({69}, -1, -2);
    return m;
}
// Built at compile time, so penMove only reads it.
constexpr PenMoves kPenMoves = makePenMoves();

}  // namespace

CQVXTapeLabel::CQVXTapeLabel(const CRect& size, CControlListener* listener, CBitmap* background)
    : CMyTextEdit(size, listener, kTag, kInitialText, background, true), pen_(new CBitmap(kPenBitmap)), tape_(size) {
    setFontColor(kTextColor);
    setFont(CQVXCustomFont::get());
    const CCoord w = pen_->getWidth(), h = pen_->getHeight();
    // For example, size.right 300 and a 16-pixel-wide pen give a rest rectangle from x 264 to 280,
    // at the label's top.
    penBaseRect_ = CRect(size.right - kPenRightMargin - w, size.top, size.right - kPenRightMargin, size.top + h);
    penRect_ = penBaseRect_;
}

// The copy shares the pen bitmap and starts with the pen at rest. Its font caches start null, so
// it builds its own instead of sharing references.
CQVXTapeLabel::CQVXTapeLabel(const CQVXTapeLabel& other)
    : CMyTextEdit(other),
      pen_(other.pen_),
      penRect_(other.penBaseRect_),
      penBaseRect_(other.penBaseRect_),
      tape_(other.tape_) {
    // Balances the forget in the destructor, since both labels now hold pen_.
    pen_->remember();
}

CQVXTapeLabel::~CQVXTapeLabel() {
    pen_->forget();
    if (tapeFont_) tapeFont_->forget();
    if (longNameFont_) longNameFont_->forget();
}

void CQVXTapeLabel::setTapeRect(const CRect& tape) {
    tape_ = tape;
    // The cached face was sized for the old tape's height; getTapeFont rebuilds it on next use.
    if (tapeFont_) tapeFont_->forget();
    tapeFont_ = nullptr;
    setDirty();
}

CRect CQVXTapeLabel::writingArea() const {
    CRect area = tape_;
    // For example, a 100 by 20 tape leaves a 92 by 18 area.
    return area.inset(kTapeEndMargin, kTapeEdgeMargin);
}

CFontDesc* CQVXTapeLabel::faceAtSize(CCoord size) const {
    CFontDesc* font = getFont();
    if (auto* custom = dynamic_cast<CQVXCustomFont*>(font)) return custom->atSize(size);
    // Either way the caller receives a reference it must forget.
    return new CFontDesc(font->getName().c_str(), size, font->getStyle());
}

CFontDesc* CQVXTapeLabel::getTapeFont() {
    if (tapeFont_) return tapeFont_;
    CFontDesc* font = getFont();
    IPlatformFont* platformFont = font ? font->getPlatformFont() : nullptr;
    if (!platformFont || !platformFont->getPainter()) return nullptr;
    // The face's ascent and descent bound every glyph it has; both grow with the size.
    const double extentPerPixel = (platformFont->getAscent() + platformFont->getDescent()) / font->getSize();
    // Also rejects NaN, which a zero size with a zero extent would give.
    if (!(extentPerPixel > 0)) return nullptr;
    // For example, size 12 with ascent 9 and descent 3 gives 1 per pixel, so an 18-pixel writing
    // area gives size 18. The label keeps the reference; callers get none.
    tapeFont_ = faceAtSize(writingArea().getHeight() / extentPerPixel);
    return tapeFont_;
}

CFontDesc* CQVXTapeLabel::makeEditFont() {
    if (CFontDesc* font = getTapeFont()) {
        // The caller forgets the font after use, while tapeFont_ keeps its own reference.
        font->remember();
        return font;
    }
    return CMyTextEdit::makeEditFont();
}

CPoint CQVXTapeLabel::penMove(int32 step) {
    // Out-of-range steps, and step 0 (handled as a reset by idle), give no move.
    if (step <= 0 || step >= kSteps) return {};
    const auto i = static_cast<std::size_t>(step);
    return CPoint(kPenMoves.dx[i], kPenMoves.dy[i]);
}

void CQVXTapeLabel::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size_, getBackOffset(), 1.0f);
    if (isEditing()) {
        pen_->draw(context, penRect_, CPoint(0, 0), 1.0f);
    } else if (*getText()) {
        drawName(context);
    }
    // Cleared here because the whole label, background included, has just been redrawn.
    setDirty(false);
}

void CQVXTapeLabel::drawName(CDrawContext* context) {
    CFontDesc* font = getTapeFont();
    if (!font) return;
    const CRect writing = writingArea();
    // The text is shifted right by kTextShiftX, so that much is reserved on both sides.
    const CCoord room = writing.getWidth() - 2 * kTextShiftX;
    context->saveGlobalState();
    context->setFontColor(getFontColor());
    context->setFont(font);
    CCoord width = context->getStringWidth(getText());
    if (width > room) {
        // Narrower at a smaller size, in proportion, as long as hinting leaves the advances alone.
        const CCoord size = std::floor(font->getSize() * room / width * 64) / 64;
        if (!longNameFont_ || longNameFont_->getSize() != size) {
            if (longNameFont_) longNameFont_->forget();
            longNameFont_ = faceAtSize(size);
        }
        font = longNameFont_;
        context->setFont(font);
        // Measured again at the new size, so the centring below uses the actual width.
        width = context->getStringWidth(getText());
    }
    IPlatformFont* platformFont = font->getPlatformFont();
    if (platformFont && platformFont->getPainter()) {
        const double ascent = platformFont->getAscent(), descent = platformFont->getDescent();
        // The ascender-to-descender band, centred on the writing area.
        const double baseline = writing.top + (writing.getHeight() - (ascent + descent)) / 2 + ascent;
        auto* core = dynamic_cast<QVXCoreTextFont*>(platformFont);
        const CPoint point(writing.getCenter().x + kTextShiftX - width / 2,
                           baseline + (core ? core->baselineAbovePoint() : 0));
        context->drawString(getText(), point, true);
    }
    context->restoreGlobalState();
}

void CQVXTapeLabel::idle() {
    // Without a frame there is no clock, and the pen stays still.
    if (CFrame* frame = getFrame()) idle(frame->getTicks());
}

void CQVXTapeLabel::idle(uint32 nowMs) {
    // Unsigned subtraction keeps the interval correct across a tick-counter wraparound.
    if (!isEditing() || nowMs - lastStepMs_ < kStepMs) return;
    // After step 94 the loop wraps to 0.
    step_ = step_ + 1 >= kSteps ? 0 : step_ + 1;
    lastStepMs_ = nowMs;
    if (step_ == 0) {
        // Returning to the rest rectangle at each wrap stops the summed offsets from drifting the
        // pen away over repeated loops.
        penRect_ = penBaseRect_;
    } else {
        const CPoint move = penMove(step_);
        penRect_.offset(move.x, move.y);
    }
    setDirty();
}
