#pragma once
// A text entry that the platform's own window system draws and types into, opened over a part of
// a frame's window where the platform has one (a native edit window); where it has none, the
// toolkit draws its own (CTextEditBox). The platform tells its owner once how the edit ended and
// with which text; from then on the edit is closed, its window gone, and the keyboard back with
// the frame's window.
//
// This header stands on the geometry alone, so that a platform layer may implement it without the
// rest of the toolkit.

#include <cstddef>
#include <string>

#include "gui/CGeometry.h"

class CDrawContext;
class IPlatformFont;

enum class TextEditEnd {
    kReturn,     // accepted
    kTab,        // accepted
    kEscape,     // cancelled
    kFocusLost,  // accepted: the keyboard went elsewhere (a click outside, another window)
};

constexpr bool isAccepted(TextEditEnd how) { return how != TextEditEnd::kEscape; }

enum class TextEditAlign { kLeft, kCenter, kRight };

struct PlatformTextEditRequest {
    // In window pixels (the frame's coordinates times its zoom), like everything a platform frame
    // is handed.
    CRect box;
    // UTF-8; the edit opens with all of it selected.
    std::string text;
    // The face typed in, by family name, and its height in window pixels.
    std::string fontName;
    CCoord fontSize = 12;
    // The control's own font, when the edit should type in it rather than in a system face of
    // the same name; the platform uses it where it can.
    IPlatformFont* ownFont = nullptr;
    CColor textColor = kBlackCColor;
    TextEditAlign align = TextEditAlign::kLeft;
    // Characters the user may type in all; a platform that counts UTF-16 units (Windows) counts a
    // character outside the basic plane twice.
    std::size_t maxCharacters = 255;
};

class IPlatformTextEditOwner {
public:
    virtual ~IPlatformTextEditOwner() = default;
    // The text changed by typing (UTF-8); the edit goes on.
    virtual void platformTextEditChanged(const std::string& text) = 0;
    // Told once, after the edit has closed. `text` is what the edit held (UTF-8), whatever the
    // end; the owner decides what to keep.
    virtual void platformTextEditEnded(TextEditEnd how, const std::string& text) = 0;
    // Draws what the edit's background shows into `context`, whose origin is the box's top-left
    // corner in frame coordinates (the context's scale gives its pixels).
    virtual void platformTextEditDrawBackground(CDrawContext& context) = 0;
};

class IPlatformTextEdit {
public:
    // Closing an edit that has not ended closes its window without a word to the owner.
    virtual ~IPlatformTextEdit() = default;
    // UTF-8.
    virtual std::string getText() const = 0;
};
