#include "controls/CQVXTextEdit.h"

#include <cmath>
#include <cstring>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/IPlatformFrame.h"
#include "gui/Utf8Text.h"

CQVXTextEdit* CQVXTextEdit::activeEdit_ = nullptr;

CQVXTextEdit::CQVXTextEdit(const CRect& size, CControlListener* listener, int32 tag, const char* text,
                           CBitmap* background, bool useOwnFont)
    : CTextLabel(size, text, background), useOwnFont_(useOwnFont) {
    setListener(listener);
    setTag(tag);
}

CQVXTextEdit::CQVXTextEdit(const CQVXTextEdit& other)
    : CTextLabel(other), CTextEditBoxListener(other), IPlatformTextEditOwner(other), useOwnFont_(other.useOwnFont_) {
    // A copy of a control being edited shows the text the edit started from.
    if (other.editing_) setText(other.restoreText_.c_str());
}

CQVXTextEdit::~CQVXTextEdit() {
    if (editing_) {
        CTextLabel::setText(restoreText_.c_str());
        editing_ = false;
        closeBox();
    }
}

void CQVXTextEdit::copyText(char* buffer, std::size_t size) const {
    if (!buffer || size == 0) return;
    const std::string_view text = utf8::cut(getText(), size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

void CQVXTextEdit::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size_, getBackOffset(), 1.0f);
    if (!editing_) drawText(context, getText());
    setDirty(false);
}

CMouseEventResult CQVXTextEdit::onMouseDown(CPoint&, const CButtonState&) {
    startEdit();
    return kMouseEventHandled;
}

bool CQVXTextEdit::removed(CView* parent) {
    // Taken off the screen (a panel detached, the window closing): the edit cannot go on.
    if (editing_) cancelEdit();
    return CTextLabel::removed(parent);
}

CRect CQVXTextEdit::editBoxRect(const CFontDesc& font) const {
    const CPoint origin = localToFrame(size_.getTopLeft());
    CRect inFrame(origin.x, origin.y - 1, origin.x + getWidth(), origin.y - 1 + getHeight());
    const CCoord f = font.getSize();
    const CCoord centre = std::trunc(inFrame.top + inFrame.getHeight() / 2);
    const CCoord top = std::trunc(centre - f / 2 - 1);
    return CRect(inFrame.left, top, inFrame.right, top + std::trunc(f + 3));
}

CFontDesc* CQVXTextEdit::makeEditFont() {
    CFontDesc* font = getFont();
    if (useOwnFont_ && font && font->getPlatformFont()) {
        font->remember();
        return font;
    }
    return new CFontDesc(font ? font->getName().c_str() : "", font ? font->getSize() : 12, kNormalFace);
}

bool CQVXTextEdit::startEdit() {
    CFrame* frame = getFrame();
    if (editing_ || !frame) return false;
    // Another edit loses the keyboard to this one, which accepts it.
    if (activeEdit_ && activeEdit_ != this) activeEdit_->acceptEdit();
    editing_ = true;
    setDirty();
    restoreText_ = getText();
    activeEdit_ = this;
    const std::string initial(utf8::cut(restoreText_, textLimitBytes()));
    CTextLabel::setText("");
    CFontDesc* font = makeEditFont();
    const CRect rect = editBoxRect(*font);
    platformEdit_ = openPlatformEdit(*frame, rect, initial, *font);
    if (!platformEdit_) {
        box_ = new CTextEditBox(rect, this, initial.c_str(), font, getFontColor(), getHoriAlign());
        frame->addView(box_);
        frame->setFocusView(box_);
    }
    font->forget();
    return true;
}

std::unique_ptr<IPlatformTextEdit> CQVXTextEdit::openPlatformEdit(CFrame& frame, const CRect& box,
                                                                  const std::string& text, CFontDesc& font) {
    IPlatformFrame* window = frame.getPlatformFrame();
    if (!window) return nullptr;
    const double zoom = frame.getZoom();
    PlatformTextEditRequest request;
    request.box = CRect(box.left * zoom, box.top * zoom, box.right * zoom, box.bottom * zoom);
    request.text = text;
    request.fontName = font.getName();
    request.fontSize = font.getSize() * zoom;
    request.ownFont = useOwnFont_ ? font.getPlatformFont() : nullptr;
    request.textColor = getFontColor();
    const CHoriTxtAlign align = getHoriAlign();
    request.align = align == kCenterText  ? TextEditAlign::kCenter
                    : align == kRightText ? TextEditAlign::kRight
                                          : TextEditAlign::kLeft;
    request.maxCharacters = CTextEditBox::kMaxCharacters;
    platformBox_ = box;
    return window->createTextEdit(*this, request);
}

void CQVXTextEdit::closeBox() {
    if (activeEdit_ == this) activeEdit_ = nullptr;
    // The platform's edit closes its window here, unless it has ended and closed it already.
    std::unique_ptr<IPlatformTextEdit> platformEdit = std::move(platformEdit_);
    platformEdit.reset();
    CTextEditBox* box = box_;
    box_ = nullptr;
    if (!box) return;
    box->setListener(nullptr);
    if (auto* parent = dynamic_cast<CViewContainer*>(box->getParentView())) parent->removeView(box, true);
    else box->forget();
}

void CQVXTextEdit::editBoxChanged(CTextEditBox& box) {
    CTextLabel::setText(std::string(utf8::cut(box.getText(), textLimitBytes())).c_str());
}

void CQVXTextEdit::editBoxEnded(CTextEditBox&, bool accepted) {
    if (accepted) acceptEdit();
    else cancelEdit();
}

void CQVXTextEdit::editBoxRemoved(CTextEditBox&) {
    // The frame let go of the box (it is closing): the box is gone, the text goes back.
    box_ = nullptr;
    if (activeEdit_ == this) activeEdit_ = nullptr;
    CTextLabel::setText(restoreText_.c_str());
    editing_ = false;
}

void CQVXTextEdit::platformTextEditChanged(const std::string& text) {
    CTextLabel::setText(std::string(utf8::cut(text, textLimitBytes())).c_str());
}

void CQVXTextEdit::platformTextEditEnded(TextEditEnd how, const std::string&) {
    // The platform's edit holds its final text until it is let go, which acceptEdit reads.
    if (isAccepted(how)) acceptEdit();
    else cancelEdit();
}

void CQVXTextEdit::platformTextEditDrawBackground(CDrawContext& context) {
    // The control, its text empty while it edits, drawn with the box's corner at the origin. The
    // frame's own drawing still has to happen: the dirty flag stays as it was.
    const bool dirty = isDirty();
    context.saveGlobalState();
    context.setOffset(localToFrame(CPoint(0, 0)) - platformBox_.getTopLeft());
    draw(&context);
    context.restoreGlobalState();
    setDirty(dirty);
}

void CQVXTextEdit::acceptEdit() {
    if (!editing_ || (!box_ && !platformEdit_)) return;
    remember();  // the listener may take this control away
    const std::string typed = box_ ? box_->getText() : platformEdit_->getText();
    CTextLabel::setText(std::string(utf8::cut(typed, textLimitBytes())).c_str());
    editing_ = false;
    setDirty();
    closeBox();
    beginEdit();
    valueChanged();
    endEdit();
    invalid();
    forget();
}

void CQVXTextEdit::cancelEdit() {
    if (!editing_) return;
    // The whole text the edit started from, even where it is longer than an edit may make it.
    CTextLabel::setText(restoreText_.c_str());
    editing_ = false;
    setDirty();
    invalid();
    closeBox();
}
