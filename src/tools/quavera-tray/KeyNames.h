// Hotkeys by the names a user writes in the settings file ("Ctrl+Alt+Right", "MediaNext"):
// reading a name into a key with its modifiers and giving a key its name back. Portable, so
// it is tested on the host too; the numbers are Windows' own (MOD_* and virtual-key codes).
#pragma once

#include <string>

namespace HotkeyModifier {
constexpr unsigned kAlt = 0x1;
constexpr unsigned kCtrl = 0x2;
constexpr unsigned kShift = 0x4;
constexpr unsigned kWin = 0x8;
} // namespace HotkeyModifier

struct Hotkey {
    unsigned modifiers = 0; // HotkeyModifier bits
    unsigned key = 0;       // a virtual-key code; 0: no key

    bool IsSet() const { return key != 0; }
    bool operator==(const Hotkey& other) const {
        return modifiers == other.modifiers && key == other.key;
    }
    bool operator!=(const Hotkey& other) const { return !(*this == other); }
};

// One of the keyboard's media keys (next, previous, stop, play/pause), with or without
// modifiers.
bool IsMediaKey(const Hotkey& key);

// Reads "Ctrl+Alt+Right" (modifiers in any order and case, the key last). An empty text is no
// key. A letter, digit or other typing key needs Ctrl, Alt or Win, so that a hotkey never
// takes a key from typing; the media and function keys may stand alone. False, with the
// reason in `error`, for anything else.
bool ParseHotkey(const std::string& text, Hotkey& hotkey, std::string& error);

// The name ParseHotkey reads back: modifiers as Ctrl+Alt+Shift+Win, then the key. Empty for
// no key.
std::string HotkeyName(const Hotkey& hotkey);

// Every key name, for the README and error messages: "A..Z, 0..9, F1..F24, Space, ...".
std::string KeyNameList();
