/*
 * Turns Windows key messages into VST key codes. keyOfKeyMessage takes WM_KEYDOWN and WM_KEYUP and
 * keeps only keys with a VST virtual code, while CharacterKeys::onChar takes WM_CHAR units and
 * keeps one high surrogate between calls until its low half arrives. The modifiers come from
 * GetKeyState, so they are the ones held when the message was sent. Space is told only at its
 * key-down, as both a virtual key and a character.
 */
#include "platform/win32/Win32Keys.h"

#include <windows.h>

#include <cstdint>

#include "gui/VirtualKeys.h"

namespace velunor::platform {

unsigned char vstVirtualKeyOf(unsigned int windowsKey, bool extended) {
    switch (windowsKey) {
        case VK_BACK: return VKEY_BACK;
        case VK_TAB: return VKEY_TAB;
        case VK_CLEAR: return VKEY_CLEAR;
        // The extended bit is set only for the keypad's Enter.
        case VK_RETURN: return extended ? VKEY_ENTER : VKEY_RETURN;
        case VK_PAUSE: return VKEY_PAUSE;
        case VK_ESCAPE: return VKEY_ESCAPE;
        case VK_SPACE: return VKEY_SPACE;
        case VK_END: return VKEY_END;
        case VK_HOME: return VKEY_HOME;
        case VK_LEFT: return VKEY_LEFT;
        case VK_UP: return VKEY_UP;
        case VK_RIGHT: return VKEY_RIGHT;
        case VK_DOWN: return VKEY_DOWN;
        case VK_PRIOR: return VKEY_PAGEUP;
        case VK_NEXT: return VKEY_PAGEDOWN;
        case VK_SELECT: return VKEY_SELECT;
        case VK_PRINT: return VKEY_PRINT;
        case VK_SNAPSHOT: return VKEY_SNAPSHOT;
        case VK_INSERT: return VKEY_INSERT;
        case VK_DELETE: return VKEY_DELETE;
        case VK_HELP: return VKEY_HELP;
        case VK_NUMLOCK: return VKEY_NUMLOCK;
        case VK_SCROLL: return VKEY_SCROLL;
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return VKEY_SHIFT;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return VKEY_CONTROL;
        case VK_MENU: case VK_LMENU: case VK_RMENU: return VKEY_ALT;
        default: break;
    }
    // F-keys map by their offset from F1: VK_F5, four past VK_F1, becomes four past VKEY_F1.
    if (windowsKey >= VK_F1 && windowsKey <= VK_F12) return static_cast<unsigned char>(VKEY_F1 + (windowsKey - VK_F1));
    return 0;
}

unsigned char vstModifiers(bool shift, bool alt, bool control) {
    unsigned char bits = 0;
    if (shift) bits |= MODIFIER_SHIFT;
    if (alt) bits |= MODIFIER_ALTERNATE;
    if (control) bits |= MODIFIER_CONTROL;
    return bits;
}

unsigned char heldVstModifiers() {
    // The high bit of GetKeyState is set while the key is down.
    auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return vstModifiers(held(VK_SHIFT), held(VK_MENU), held(VK_CONTROL));
}

std::optional<VstKeyCode> keyOfKeyMessage(unsigned int windowsKey, bool extended, unsigned char modifiers) {
    VstKeyCode key{};
    key.virt = vstVirtualKeyOf(windowsKey, extended);
    if (!key.virt) return std::nullopt;
    // Space carries its character here, because onChar drops it, so it is told once.
    if (key.virt == VKEY_SPACE) key.character = ' ';
    key.modifier = modifiers;
    return key;
}

std::optional<VstKeyCode> CharacterKeys::onChar(wchar_t unit, unsigned char modifiers) {
    const auto u = static_cast<std::uint32_t>(static_cast<std::uint16_t>(unit));
    // Every unit clears the waiting high surrogate, so a high surrogate followed by anything but a
    // low one is dropped.
    const wchar_t high = pendingHigh_;
    pendingHigh_ = 0;
    std::uint32_t codePoint = u;
    if (u >= 0xd800 && u <= 0xdbff) {
        pendingHigh_ = unit;
        return std::nullopt;
    }
    if (u >= 0xdc00 && u <= 0xdfff) {
        // A low surrogate with no high one before it types nothing.
        if (!high) return std::nullopt;
        // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        codePoint = 0x10000 + ((static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) - 0xd800) << 10) +
                    (u - 0xdc00);
    }
    // Control characters and DEL came with WM_KEYDOWN, and Space came at its key-down.
    if (codePoint < 0x20 || codePoint == 0x7f || codePoint == ' ') return std::nullopt;
    VstKeyCode key{};
    key.character = static_cast<VstInt32>(codePoint);
    key.modifier = modifiers;
    return key;
}

}  // namespace velunor::platform
