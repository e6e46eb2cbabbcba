/*
 * Translates between hotkey texts and pairs of modifier bits and key code. ParseHotkey splits the
 * text at plus signs, looks up all parts but the last as modifiers and the last as the key, then
 * checks that a typing key is held with a strong enough modifier. HotkeyName goes the other way
 * through the same two tables, so a name added there is both read and written. Letters, digits and
 * function keys are computed instead of listed.
 */
#include "KeyNames.h"

#include "Refuse.h"

#include <cctype>
#include <vector>

namespace {

struct NamedKey {
    const char* name;
    unsigned code;
    bool standsAlone; // a key that does not type, so it needs no modifier
};

// clang-format off
const NamedKey kNamedKeys[] = {
    {"Space", 0x20, false},    {"PageUp", 0x21, false}, {"PageDown", 0x22, false},
    {"End", 0x23, false},      {"Home", 0x24, false},   {"Left", 0x25, false},
    {"Up", 0x26, false},       {"Right", 0x27, false},  {"Down", 0x28, false},
    {"Insert", 0x2D, false},   {"Delete", 0x2E, false},
    {"MediaNext", 0xB0, true}, {"MediaPrevious", 0xB1, true},
    {"MediaStop", 0xB2, true}, {"MediaPlayPause", 0xB3, true},
};

struct NamedModifier {
    const char* name;
    unsigned bit;
};
// This order is also the order in which HotkeyName writes the modifiers.
const NamedModifier kModifiers[] = {
    {"Ctrl", HotkeyModifier::kCtrl}, {"Alt", HotkeyModifier::kAlt},
    {"Shift", HotkeyModifier::kShift}, {"Win", HotkeyModifier::kWin},
};
// clang-format on

constexpr unsigned kF1 = 0x70;
constexpr unsigned kFirstMediaKey = 0xB0; // MediaNext .. MediaPlayPause
constexpr unsigned kLastMediaKey = 0xB3;
constexpr int kFunctionKeys = 24;

bool SameWord(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    // Both must end together, so a mere prefix such as "Ctr" does not match "Ctrl".
    return i == a.size() && b[i] == '\0';
}

std::vector<std::string> SplitOnPlus(const std::string& text) {
    // Starts with one part, so the result is never empty and back() is valid. Spaces are dropped:
    // "Ctrl + Alt + Right" gives three clean parts, while "Ctrl+" gives "Ctrl" and an empty key,
    // which FindKey refuses.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '+')
            parts.emplace_back();
        else if (c != ' ')
            parts.back() += c;
    }
    return parts;
}

// The key's code and whether it may stand alone; false for no key of that name.
bool FindKey(const std::string& word, unsigned& code, bool& standsAlone) {
    standsAlone = false;
    // Virtual-key codes of letters and digits equal their uppercase ASCII codes, so "a" becomes
    // 0x41. A lone "F" is taken here as the letter, before the function keys are tried.
    if (word.size() == 1 && std::isalnum((unsigned char)word[0])) {
        code = (unsigned)std::toupper((unsigned char)word[0]);
        return true;
    }
    for (const NamedKey& key : kNamedKeys)
        if (SameWord(word, key.name)) {
            code = key.code;
            standsAlone = key.standsAlone;
            return true;
        }
    if (word.size() >= 2 && word.size() <= 3 && std::toupper((unsigned char)word[0]) == 'F') {
        int number = 0;
        for (size_t i = 1; i < word.size(); ++i) {
            if (!std::isdigit((unsigned char)word[i]))
                return false;
            number = number * 10 + (word[i] - '0');
        }
        // A leading zero is refused, so each function key has one spelling: "F5" is read, "F05" is
        // not.
        if (word[1] == '0' || number < 1 || number > kFunctionKeys)
            return false;
        // F1 is the base, so F5 gives 0x70 + 5 - 1 = 0x74.
        code = kF1 + (unsigned)number - 1;
        standsAlone = true;
        return true;
    }
    return false;
}

} // namespace

bool ParseHotkey(const std::string& text, Hotkey& hotkey, std::string& error) {
    const std::vector<std::string> parts = SplitOnPlus(text);
    if (parts.size() == 1 && parts[0].empty()) {
        hotkey = Hotkey{};
        return true;
    }
    // Filled aside and copied at the end, so a refused text leaves the caller's hotkey as it was.
    Hotkey read;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const NamedModifier* found = nullptr;
        for (const NamedModifier& modifier : kModifiers)
            if (SameWord(parts[i], modifier.name))
                found = &modifier;
        if (found == nullptr)
            return Refuse("'" + parts[i] + "' in '" + text + "' is not Ctrl, Alt, Shift or Win",
                          error);
        if (read.modifiers & found->bit)
            return Refuse("'" + text + "' names " + found->name + " twice", error);
        read.modifiers |= found->bit;
    }
    bool standsAlone = false;
    if (!FindKey(parts.back(), read.key, standsAlone))
        return Refuse("'" + parts.back() + "' in '" + text + "' is not a key name (" +
                          KeyNameList() + ")",
                      error);
    // Shift is left out because Shift with a letter still types: "Shift+A" is refused, "Shift+F5"
    // passes as a key that stands alone.
    const unsigned holding = HotkeyModifier::kCtrl | HotkeyModifier::kAlt | HotkeyModifier::kWin;
    if (!standsAlone && (read.modifiers & holding) == 0)
        return Refuse("'" + text + "' needs Ctrl, Alt or Win, or it would take a typing key",
                      error);
    hotkey = read;
    return true;
}

std::string HotkeyName(const Hotkey& hotkey) {
    if (!hotkey.IsSet())
        return "";
    std::string name;
    for (const NamedModifier& modifier : kModifiers)
        if (hotkey.modifiers & modifier.bit)
            name += std::string(modifier.name) + "+";
    for (const NamedKey& key : kNamedKeys)
        if (key.code == hotkey.key)
            return name + key.name;
    if (hotkey.key >= kF1 && hotkey.key < kF1 + kFunctionKeys)
        return name + "F" + std::to_string(hotkey.key - kF1 + 1);
    // What remains is a letter or digit, whose code is its own character.
    return name + static_cast<char>(hotkey.key);
}

std::string KeyNameList() {
    std::string list = "A..Z, 0..9, F1..F24";
    for (const NamedKey& key : kNamedKeys)
        list += std::string(", ") + key.name;
    return list;
}

bool IsMediaKey(const Hotkey& key) {
    return key.key >= kFirstMediaKey && key.key <= kLastMediaKey;
}
