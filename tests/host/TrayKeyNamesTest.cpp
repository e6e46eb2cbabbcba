// Hotkey names as a user writes them in tray.ini: what each reads as, the name given back, and
// the names refused.
#include "KeyNames.h"

#include <gtest/gtest.h>

namespace {

using namespace HotkeyModifier;

struct NameCase {
    const char* text;
    unsigned modifiers;
    unsigned key;
    const char* name; // what HotkeyName gives back
};

TEST(TrayKeyNames, NamesReadAsKeysAndBack) {
    const NameCase cases[] = {
        {"Ctrl+Alt+Space", kCtrl | kAlt, 0x20, "Ctrl+Alt+Space"},
        {"alt+ctrl+right", kCtrl | kAlt, 0x27, "Ctrl+Alt+Right"},
        {" Ctrl + Alt + Left ", kCtrl | kAlt, 0x25, "Ctrl+Alt+Left"},
        {"Ctrl+Alt+m", kCtrl | kAlt, 'M', "Ctrl+Alt+M"},
        {"Win+Shift+7", kWin | kShift, '7', "Shift+Win+7"},
        {"Ctrl+PageDown", kCtrl, 0x22, "Ctrl+PageDown"},
        {"MediaNext", 0, 0xB0, "MediaNext"},
        {"mediaplaypause", 0, 0xB3, "MediaPlayPause"},
        {"MediaStop", 0, 0xB2, "MediaStop"},
        {"MediaPrevious", 0, 0xB1, "MediaPrevious"},
        {"F1", 0, 0x70, "F1"},
        {"Shift+F24", kShift, 0x87, "Shift+F24"},
        {"Ctrl+Shift+MediaNext", kCtrl | kShift, 0xB0, "Ctrl+Shift+MediaNext"},
    };
    for (const NameCase& c : cases) {
        Hotkey key;
        std::string error;
        ASSERT_TRUE(ParseHotkey(c.text, key, error)) << c.text << ": " << error;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(key.key, c.key) << c.text;
        EXPECT_EQ(HotkeyName(key), c.name) << c.text;
    }
}

TEST(TrayKeyNames, EmptyIsNoKey) {
    Hotkey key{kCtrl, 'A'};
    std::string error;
    ASSERT_TRUE(ParseHotkey("", key, error));
    EXPECT_FALSE(key.IsSet());
    EXPECT_EQ(HotkeyName(key), "");
}

struct RefusedCase {
    const char* text;
    const char* reason; // a part of the error
};

TEST(TrayKeyNames, MistakesAreRefusedWithTheirReason) {
    const RefusedCase cases[] = {
        {"Ctrl+Alt+Enter", "'Enter' in 'Ctrl+Alt+Enter' is not a key name (A..Z, 0..9, F1..F24"},
        {"Ctrl+Alt+", "'' in 'Ctrl+Alt+' is not a key name"},
        {"Ctrl+Meta+X", "'Meta' in 'Ctrl+Meta+X' is not Ctrl, Alt, Shift or Win"},
        {"Right+Ctrl", "'Right' in 'Right+Ctrl' is not Ctrl"},
        {"Ctrl+Ctrl+X", "names Ctrl twice"},
        {"X", "'X' needs Ctrl, Alt or Win"},
        {"Shift+Space", "needs Ctrl, Alt or Win"},
        {"F0", "not a key name"},
        {"F25", "not a key name"},
        {"F01", "not a key name"},
        {"Ctrl+AB", "not a key name"},
        {"Ctrl+é", "not a key name"},
    };
    for (const RefusedCase& c : cases) {
        Hotkey key{kCtrl, 'Q'};
        std::string error;
        EXPECT_FALSE(ParseHotkey(c.text, key, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(key, (Hotkey{kCtrl, 'Q'})) << c.text << " must leave the key as it was";
    }
}

} // namespace
