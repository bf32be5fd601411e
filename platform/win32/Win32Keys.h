#pragma once
// Keys as Windows reports them, as VST key codes: the same codes the X11 frame makes of the same
// keys. A key that names no character (Return, the arrows, F1) comes with WM_KEYDOWN and carries
// its virtual code; a typed character comes with WM_CHAR and carries its code point. Space is
// both, as on X11: it is told once, at its WM_KEYDOWN.

#include <optional>

#include "host/AEffEditor.h"

namespace velunor::platform {

// The VST virtual key of a Windows virtual key; 0 for keys that type characters (letters, digits,
// the keypad's digits and operators) and for keys VST has no name for. `extended` is bit 24 of
// the message's lParam, which tells the keypad's Enter from Return.
unsigned char vstVirtualKeyOf(unsigned int windowsKey, bool extended);

// MODIFIER_* bits.
unsigned char vstModifiers(bool shift, bool alt, bool control);
// Of the keys held as the message being handled was sent (GetKeyState).
unsigned char heldVstModifiers();

// WM_KEYDOWN, WM_KEYUP and their WM_SYS* twins: the key, when VST names it.
std::optional<VstKeyCode> keyOfKeyMessage(unsigned int windowsKey, bool extended, unsigned char modifiers);

// WM_CHAR delivers UTF-16 units one by one; this pairs surrogates into one character.
class CharacterKeys {
public:
    // The character typed, when `unit` completes one. Control characters are not (their keys
    // came with WM_KEYDOWN), nor is Space, nor a surrogate without its other half.
    std::optional<VstKeyCode> onChar(wchar_t unit, unsigned char modifiers);

private:
    wchar_t pendingHigh_ = 0;
};

}  // namespace velunor::platform
