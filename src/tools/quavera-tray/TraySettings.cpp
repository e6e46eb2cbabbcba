/*
 * Turns the text of tray.ini into a TraySettings and back; reading and writing files is left to
 * the caller. SettingsReader starts from the defaults, takes the text line by line, remembers the
 * section it is in and passes each name and value to that section's reader. A line it cannot use
 * becomes a numbered problem and reading goes on, so a slip costs one setting and not the file.
 * Keys shared by two actions are settled after the last line. The writer uses the same name
 * constants, so what it writes can be read again.
 */
#include "TraySettings.h"

#include "ListenBrainzAddress.h"
#include "TextHelpers.h"

namespace {

const char kSection[] = "hotkeys";
const char kOnOffName[] = "enabled";
const char kRemoteSection[] = "remote";
const char kMediaControlsSection[] = "mediacontrols";
const char kHistorySection[] = "history";
const char kListenBrainzSection[] = "listenbrainz";
const char kLastFmSection[] = "lastfm";
const char kBaseName[] = "base";
const char kKeyName[] = "key";
const char kSecretName[] = "secret";
const char kReachName[] = "reach";
const char kPortName[] = "port";

// The reaches ReadReach tries; one missing here could be written by WriteTraySettings but not read
// back.
constexpr RemoteReach kReaches[] = {RemoteReach::Off, RemoteReach::ThisComputer,
                                    RemoteReach::Network};

constexpr unsigned kCtrlAlt = HotkeyModifier::kCtrl | HotkeyModifier::kAlt;

// Writes to on only when the word is known, so after a bad value the setting keeps what it had,
// the default or an earlier line's.
bool ReadOnOff(const std::string& text, bool& on) {
    const std::string word = Lowered(text);
    if (word == "yes" || word == "on" || word == "true" || word == "1")
        on = true;
    else if (word == "no" || word == "off" || word == "false" || word == "0")
        on = false;
    else
        return false;
    return true;
}

// Compares with the names RemoteReachName gives, which the writer uses too, so the two cannot
// drift apart.
bool ReadReach(const std::string& text, RemoteReach& reach) {
    for (const RemoteReach each : kReaches)
        if (Lowered(text) == RemoteReachName(each)) {
            reach = each;
            return true;
        }
    return false;
}

bool ReadPort(const std::string& text, unsigned short& port) {
    long number = 0;
    // The range is checked while the number is still a long: cast first, 65536 would turn into 0
    // and 65537 into port 1.
    if (!ReadInteger(text, number) || number < 1 || number > 65535)
        return false;
    port = (unsigned short)number;
    return true;
}

// The place of the action in settings_.keys and givenOnLine_, or -1 for a name that is no
// action's.
int ActionIndex(const std::string& name) {
    for (int i = 0; i < kHotkeyActionCount; ++i)
        if (Lowered(name) == HotkeyActionName((HotkeyAction)i))
            return i;
    return -1;
}

// Serves one Read: the section, the line numbers and the settings gathered stay in the object, so
// a second text needs a new reader.
class SettingsReader {
public:
    explicit SettingsReader(std::vector<std::string>& problems) : problems_(problems) {}

    TraySettings Read(const std::string& text) {
        // A UTF-8 byte order mark is cut off, or a section header on the first line would not
        // begin with '[' and the lines below it would be skipped.
        std::string rest = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? text.substr(3) : text;
        size_t start = 0;
        // With <= the last line counts even without a newline after it. For "a\nb", size 3, the
        // starts are 0 and 2; then end is 3, start becomes 4 and the loop ends.
        for (int number = 1; start <= rest.size(); ++number) {
            size_t end = rest.find('\n', start);
            if (end == std::string::npos)
                end = rest.size();
            ReadLine(number, std::string(Trimmed(rest.substr(start, end - start))));
            start = end + 1;
        }
        // Has to wait for the last line: in a swap, the first changed key still equals the other
        // action's default until that action's own line is read.
        SettleSharedKeys();
        return settings_;
    }

private:
    void Complain(int number, const std::string& what) {
        problems_.push_back("line " + std::to_string(number) + ": " + what);
    }

    void ReadLine(int number, const std::string& line) {
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return;
        if (line[0] == '[') {
            // The whole trimmed line is compared, brackets included: "[Remote]" is known, while
            // "[remote] ; note" is not.
            section_ = Lowered(line);
            if (section_ != std::string("[") + kSection + "]" &&
                section_ != std::string("[") + kRemoteSection + "]" &&
                section_ != std::string("[") + kMediaControlsSection + "]" &&
                section_ != std::string("[") + kHistorySection + "]" &&
                section_ != std::string("[") + kListenBrainzSection + "]" &&
                section_ != std::string("[") + kLastFmSection + "]") {
                // An empty section_ makes the lines that follow be skipped quietly, so an unknown
                // section is reported once and not line by line.
                section_.clear();
                Complain(number, "unknown section " + line + "; its lines are left out");
            }
            return;
        }
        // Also true before the first header, so settings above it are passed over without a
        // problem.
        if (section_.empty())
            return;
        // Splits at the first '=', so a value may hold more of them: "a=b=c" is the name a with
        // the value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            return Complain(number, "not name=value");
        if (section_ == std::string("[") + kRemoteSection + "]")
            return ReadRemoteSetting(number, std::string(Trimmed(line.substr(0, equals))),
                                     std::string(Trimmed(line.substr(equals + 1))));
        if (section_ == std::string("[") + kMediaControlsSection + "]")
            return ReadSwitch(number, std::string(Trimmed(line.substr(0, equals))),
                              std::string(Trimmed(line.substr(equals + 1))),
                              settings_.mediaControlsOn);
        if (section_ == std::string("[") + kHistorySection + "]")
            return ReadSwitch(number, std::string(Trimmed(line.substr(0, equals))),
                              std::string(Trimmed(line.substr(equals + 1))), settings_.historyOn);
        if (section_ == std::string("[") + kListenBrainzSection + "]")
            return ReadListenBrainzSetting(number, std::string(Trimmed(line.substr(0, equals))),
                                           std::string(Trimmed(line.substr(equals + 1))));
        if (section_ == std::string("[") + kLastFmSection + "]")
            return ReadLastFmSetting(number, std::string(Trimmed(line.substr(0, equals))),
                                     std::string(Trimmed(line.substr(equals + 1))));
        // The one known section left is [hotkeys]; a section added to the list above needs its own
        // branch before this, or its lines would be read as hotkeys.
        ReadSetting(number, std::string(Trimmed(line.substr(0, equals))),
                    std::string(Trimmed(line.substr(equals + 1))));
    }

    void ReadSetting(int number, const std::string& name, const std::string& value) {
        // Looked at before the action names, as the switch shares the section with them.
        if (Lowered(name) == kOnOffName) {
            if (!ReadOnOff(value, settings_.hotkeysOn))
                Complain(number, "enabled is yes or no, not '" + value + "'");
            return;
        }
        const int index = ActionIndex(name);
        if (index < 0)
            return Complain(number, "unknown setting '" + name + "'");
        std::string error;
        if (!ParseHotkey(value, settings_.keys[index], error))
            return Complain(number, error);
        // Noted only for a key that could be read, so an action whose sole line was bad still
        // counts as having its default. If an action is given twice, the later line's number
        // stays.
        givenOnLine_[index] = number;
    }

    void ReadRemoteSetting(int number, const std::string& name, const std::string& value) {
        if (Lowered(name) == kReachName) {
            if (!ReadReach(value, settings_.remote))
                Complain(number, "reach is off, local or network, not '" + value + "'");
        } else if (Lowered(name) == kPortName) {
            if (!ReadPort(value, settings_.remotePort))
                Complain(number, "port is a number from 1 to 65535, not '" + value + "'");
        } else {
            Complain(number, "unknown setting '" + name + "'");
        }
    }

    // A section whose one setting is enabled=yes|no.
    void ReadSwitch(int number, const std::string& name, const std::string& value, bool& on) {
        if (Lowered(name) != kOnOffName)
            return Complain(number, "unknown setting '" + name + "'");
        if (!ReadOnOff(value, on))
            Complain(number, "enabled is yes or no, not '" + value + "'");
    }

    void ReadListenBrainzSetting(int number, const std::string& name, const std::string& value) {
        if (Lowered(name) == kOnOffName) {
            if (!ReadOnOff(value, settings_.listenBrainzOn))
                Complain(number, "enabled is yes or no, not '" + value + "'");
            return;
        }
        if (Lowered(name) != kBaseName)
            return Complain(number, "unknown setting '" + name + "'");
        // root is needed only for the check; the setting keeps the value as the user wrote it. An
        // empty value skips the check and stands for ListenBrainz's own server.
        std::string root, error;
        if (!value.empty() && !ListenBrainzApiRoot(value, root, error))
            return Complain(number, "base: " + error);
        settings_.listenBrainzBase = value;
    }

    void ReadLastFmSetting(int number, const std::string& name, const std::string& value) {
        const std::string lowered = Lowered(name);
        if (lowered == kOnOffName) {
            if (!ReadOnOff(value, settings_.lastFmOn))
                Complain(number, "enabled is yes or no, not '" + value + "'");
            return;
        }
        // Both names share the check below. A bad key is quoted in the problem, a bad secret
        // appears as "..." so that it does not end up in the message. An empty value passes and
        // leaves the setting empty.
        if (lowered != kKeyName && lowered != kSecretName)
            return Complain(number, "unknown setting '" + name + "'");
        // Last.fm gives both as hex digits; anything else is a slip of the pen, not a key.
        if (value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return Complain(number, lowered + " is the hex digits Last.fm gave, not '" +
                                        (lowered == kKeyName ? value : "...") + "'");
        (lowered == kKeyName ? settings_.lastFmKey : settings_.lastFmSecret) = value;
    }

    // A key can do one thing. One the file gives wins over a default (so keys can be swapped);
    // of two that the file gives, the earlier line wins and the later is reported.
    void SettleSharedKeys() {
        for (int first = 0; first < kHotkeyActionCount; ++first)
            for (int second = first + 1; second < kHotkeyActionCount; ++second) {
                // References into the settings, so clearing the loser shows at once: when first
                // loses, a is unset and the remaining pairs with it are skipped.
                Hotkey& a = settings_.keys[first];
                Hotkey& b = settings_.keys[second];
                if (!a.IsSet() || a != b)
                    continue;
                const bool dropFirst =
                    givenOnLine_[first] == 0 ||
                    (givenOnLine_[second] != 0 && givenOnLine_[second] < givenOnLine_[first]);
                const int loser = dropFirst ? first : second;
                const int winner = dropFirst ? second : first;
                // A default that gives way is dropped without a word. The problem is put together
                // before the key is cleared, since a may be the loser itself.
                if (givenOnLine_[loser] != 0)
                    Complain(givenOnLine_[loser], HotkeyName(a) + " is already " +
                                                      HotkeyActionName((HotkeyAction)winner) +
                                                      "'s key");
                settings_.keys[loser] = Hotkey{};
            }
    }

    std::vector<std::string>& problems_;
    // A setting the text does not mention keeps this default.
    TraySettings settings_ = DefaultTraySettings();
    std::string section_; // "[hotkeys]", "[remote]", "[mediacontrols]", "[history]",
                          // "[listenbrainz]" or "[lastfm]" in lower case; empty: none of ours
    int givenOnLine_[kHotkeyActionCount] = {}; // 0: the default
};

} // namespace

// The word used in the file for both reading and writing; a value outside the enum also comes out
// as "off".
const char* RemoteReachName(RemoteReach reach) {
    switch (reach) {
    case RemoteReach::ThisComputer:
        return "local";
    case RemoteReach::Network:
        return "network";
    case RemoteReach::Off:
        break;
    }
    return "off";
}

// The keys differ from each other and must go on doing so: SettleSharedKeys would drop one of two
// equal defaults without reporting it.
TraySettings DefaultTraySettings() {
    TraySettings settings;
    settings.Key(HotkeyAction::PlayPause) = {kCtrlAlt, ' '};
    settings.Key(HotkeyAction::Next) = {kCtrlAlt, 0x27};
    settings.Key(HotkeyAction::Previous) = {kCtrlAlt, 0x25};
    settings.Key(HotkeyAction::VolumeUp) = {kCtrlAlt, 0x26};
    settings.Key(HotkeyAction::VolumeDown) = {kCtrlAlt, 0x28};
    settings.Key(HotkeyAction::Mute) = {kCtrlAlt, 'M'};
    settings.Key(HotkeyAction::Stop) = {kCtrlAlt, 'S'};
    return settings;
}

// Works on its own copy, so the caller's settings keep their media keys.
TraySettings WithoutMediaKeys(TraySettings settings) {
    for (Hotkey& key : settings.keys)
        if (IsMediaKey(key))
            key = Hotkey{};
    return settings;
}

// Problems are added to the list, which is not emptied first, and the settings are returned
// whether or not there were some.
TraySettings ReadTraySettings(const std::string& text, std::vector<std::string>& problems) {
    return SettingsReader(problems).Read(text);
}

std::string WriteTraySettings(const TraySettings& settings) {
    std::string text = "; quavera-tray settings. A key left empty is not taken; key names are\n"
                       "; Ctrl+Alt+Shift+Win with " +
                       KeyNameList() + ".\n[" + kSection + "]\n" + kOnOffName + "=" +
                       (settings.hotkeysOn ? "yes" : "no") + "\n";
    // Each action gets a line, even one without a key: an action missing from the file would come
    // back with its default.
    for (int i = 0; i < kHotkeyActionCount; ++i)
        text += std::string(HotkeyActionName((HotkeyAction)i)) + "=" +
                HotkeyName(settings.keys[i]) + "\n";
    // Begins with a std::string because two string literals cannot be joined with +. The lines
    // starting with ';' are skipped on reading.
    text +=
        std::string("; the phone remote: reach is off, local (this computer only) or network\n[") +
        kRemoteSection + "]\n" + kReachName + "=" + RemoteReachName(settings.remote) + "\n" +
        kPortName + "=" + std::to_string(settings.remotePort) + "\n";
    text +=
        std::string("; the player in Windows' own media controls (volume flyout, lock screen)\n[") +
        kMediaControlsSection + "]\n" + kOnOffName + "=" +
        (settings.mediaControlsOn ? "yes" : "no") + "\n";
    text +=
        std::string("; the listening history, in %APPDATA%\\QuaveraControl\\listens.sqlite3\n[") +
        kHistorySection + "]\n" + kOnOffName + "=" + (settings.historyOn ? "yes" : "no") + "\n";
    // Base goes out as the user gave it; an empty one leaves "base=", which reads back as empty.
    text += std::string("; listens sent to ListenBrainz, or to the server at base (empty: "
                        "ListenBrainz's own)\n[") +
            kListenBrainzSection + "]\n" + kOnOffName + "=" +
            (settings.listenBrainzOn ? "yes" : "no") + "\n" + kBaseName + "=" +
            settings.listenBrainzBase + "\n";
    text += std::string("; listens sent to Last.fm; key and secret: an application's own from "
                        "Last.fm, for a build made without them\n[") +
            kLastFmSection + "]\n" + kOnOffName + "=" + (settings.lastFmOn ? "yes" : "no") + "\n" +
            kKeyName + "=" + settings.lastFmKey + "\n" + kSecretName + "=" + settings.lastFmSecret +
            "\n";
    return text;
}
