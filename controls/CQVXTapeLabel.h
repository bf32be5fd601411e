#pragma once
// The track name on the label strip, in the private font, written on the strip's paper tape: at
// the size whose ascender-to-descender height fits the tape, centred on it, and smaller still
// when a long name would run off its ends. While it is edited a pen is drawn instead of the text
// and writes on the tape: a 95-step loop of at least 30 ms a step, moved on by the label strip's
// idle; the edit box types in the same face and size. Its text may hold 38 bytes, the track
// label's length.

#include "controls/CMyTextEdit.h"
#include "core/ParameterIndex.h"

class CQVXTapeLabel : public CMyTextEdit {
public:
    static constexpr int32 kTag = velunor::kLabelChanged;
    static constexpr std::size_t kTapeTextLimitBytes = 38;
    static constexpr int kPenBitmap = 10008;
    static constexpr uint32 kStepMs = 30;
    static constexpr int32 kSteps = 95;
    static constexpr CColor kTextColor{4, 45, 85, 205};
    static constexpr const char* kInitialText = "www.vantorell.com";

    CQVXTapeLabel(const CRect& size, CControlListener* listener, CBitmap* background);
    CQVXTapeLabel(const CQVXTapeLabel& other);
    ~CQVXTapeLabel() override;

    void draw(CDrawContext* context) override;

    // Where the tape lies, in the coordinates of the label's rectangle; until set, the label's
    // own rectangle.
    void setTapeRect(const CRect& tape);
    const CRect& getTapeRect() const { return tape_; }
    // The face the name is written in when it fits the tape's length, with the tape's size; null
    // without the private font.
    CFontDesc* getTapeFont();

    // One step of the pen, when an edit runs and kStepMs have passed since the last one; by the
    // frame's clock, or at `nowMs`.
    void idle();
    void idle(uint32 nowMs);

    const CRect& getPenRect() const { return penRect_; }
    const CRect& getPenBaseRect() const { return penBaseRect_; }
    int32 getPenStep() const { return step_; }

    // How far step `step` (1 to kSteps - 1) moves the pen; step 0 puts it back.
    static CPoint penMove(int32 step);

    VELUNOR_CLASS_METHODS(CQVXTapeLabel, CMyTextEdit)

protected:
    std::size_t textLimitBytes() const override { return kTapeTextLimitBytes; }
    CFontDesc* makeEditFont() override;

private:
    // Inside the tape, where ink may go.
    CRect writingArea() const;
    void drawName(CDrawContext* context);
    // The label's face at `size`, with a reference for the caller.
    CFontDesc* faceAtSize(CCoord size) const;

    CBitmap* pen_;
    CRect penRect_;
    CRect penBaseRect_;
    uint32 lastStepMs_ = 0;
    int32 step_ = 0;
    CRect tape_;
    CFontDesc* tapeFont_ = nullptr;
    // A name too long for the tape: the face at the size that fits it, kept for the next redraw.
    CFontDesc* longNameFont_ = nullptr;
};
