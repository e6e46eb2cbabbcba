// tray.ini as the companion reads and writes it: the defaults for whatever cannot be read, one
// problem per unreadable line, and the written text reading back the same.
#include "TraySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HotkeyModifier;

constexpr unsigned kCtrlAlt = kCtrl | kAlt;

TEST(TraySettings, DefaultsAreCtrlAltKeysAndLeaveTheMediaKeys) {
    const TraySettings defaults = DefaultTraySettings();
    EXPECT_TRUE(defaults.hotkeysOn);
    const std::pair<HotkeyAction, const char*> keys[] = {
        {HotkeyAction::PlayPause, "Ctrl+Alt+Space"}, {HotkeyAction::Next, "Ctrl+Alt+Right"},
        {HotkeyAction::Previous, "Ctrl+Alt+Left"},   {HotkeyAction::VolumeUp, "Ctrl+Alt+Up"},
        {HotkeyAction::VolumeDown, "Ctrl+Alt+Down"}, {HotkeyAction::Mute, "Ctrl+Alt+M"},
        {HotkeyAction::Stop, "Ctrl+Alt+S"},
    };
    for (const auto& key : keys)
        EXPECT_EQ(HotkeyName(defaults.Key(key.first)), key.second) << HotkeyActionName(key.first);
}

// What a file holds, the settings it gives and the problems it reports (parts, in order).
struct FileCase {
    const char* what;
    std::string text;
    bool hotkeysOn;
    std::vector<std::pair<HotkeyAction, Hotkey>> changed; // from the defaults
    std::vector<const char*> problems;
    RemoteReach remote = RemoteReach::Off;
    unsigned short remotePort = kDefaultRemotePort;
    bool mediaControlsOn = true;
    bool historyOn = true;
    bool listenBrainzOn = false;
    std::string listenBrainzBase = "";
};

TEST(TraySettings, EachFileGivesWhatItCanAndTheDefaultsForTheRest) {
    const FileCase cases[] = {
        {"missing or empty", "", true, {}, {}},
        {"only comments", "; nothing\n# here\n", true, {}, {}},
        {"hotkeys off", "[hotkeys]\nenabled=no\n", false, {}, {}},
        {"a changed and a removed key, CRLF and a byte-order mark",
         "\xef\xbb\xbf[hotkeys]\r\nnext = Ctrl+Shift+N\r\nmute=\r\n",
         true,
         {{HotkeyAction::Next, {kCtrl | kShift, 'N'}}, {HotkeyAction::Mute, {}}},
         {}},
        {"a media key",
         "[hotkeys]\nplay-pause=MediaPlayPause\n",
         true,
         {{HotkeyAction::PlayPause, {0, 0xB3}}},
         {}},
        {"two keys swapped",
         "[hotkeys]\nnext=Ctrl+Alt+Left\nprevious=Ctrl+Alt+Right\n",
         true,
         {{HotkeyAction::Next, {kCtrlAlt, 0x25}}, {HotkeyAction::Previous, {kCtrlAlt, 0x27}}},
         {}},
        {"a default's key taken by another action",
         "[hotkeys]\nstop=Ctrl+Alt+M\n",
         true,
         {{HotkeyAction::Stop, {kCtrlAlt, 'M'}}, {HotkeyAction::Mute, {}}},
         {}},
        {"one key given twice",
         "[hotkeys]\nstop=Ctrl+Alt+X\nmute=Ctrl+Alt+X\n",
         true,
         {{HotkeyAction::Stop, {kCtrlAlt, 'X'}}, {HotkeyAction::Mute, {}}},
         {"line 3: Ctrl+Alt+X is already stop's key"}},
        {"unknown key name",
         "[hotkeys]\nnext=Ctrl+Alt+Enter\nstop=Ctrl+Alt+Q\n",
         true,
         {{HotkeyAction::Stop, {kCtrlAlt, 'Q'}}},
         {"line 2: 'Enter' in 'Ctrl+Alt+Enter' is not a key name"}},
        {"unknown setting and bad on/off",
         "[hotkeys]\nenabled=maybe\nrewind=Ctrl+Alt+R\n",
         true,
         {},
         {"line 2: enabled is yes or no, not 'maybe'", "line 3: unknown setting 'rewind'"}},
        {"garbled",
         std::string("\x01\x02garbage\0\xff\n[hotkeys\nnext\n", 20),
         true,
         {},
         {"line 2: unknown section [hotkeys"}},
        {"garbled inside the section",
         "[hotkeys]\n\x89PNG\x1a\nnext=Ctrl+Alt+N\n",
         true,
         {{HotkeyAction::Next, {kCtrlAlt, 'N'}}},
         {"line 2: not name=value"}},
        {"the remote's reach, port and a bad value of each",
         "[remote]\nreach=Network\nport=9000\n[REMOTE]\nreach=everywhere\nport=70000\nport=x\n"
         "[hotkeys]\nnext=Ctrl+Alt+N\n",
         true,
         {{HotkeyAction::Next, {kCtrlAlt, 'N'}}},
         {"line 5: reach is off, local or network, not 'everywhere'",
          "line 6: port is a number from 1 to 65535", "line 7: port is a number"},
         RemoteReach::Network,
         9000},
        {"media controls off, then a bad value and an unknown name",
         "[MediaControls]\nenabled=no\nenabled=sometimes\nkeys=on\n",
         true,
         {},
         {"line 3: enabled is yes or no, not 'sometimes'", "line 4: unknown setting 'keys'"},
         RemoteReach::Off,
         kDefaultRemotePort,
         false},
        {"the history off",
         "[history]\nEnabled = no\n",
         true,
         {},
         {},
         RemoteReach::Off,
         kDefaultRemotePort,
         true,
         false},
        {"ListenBrainz on at a server of one's own, then bad values and an unknown name",
         "[ListenBrainz]\nenabled=yes\nbase=http://192.168.1.20:42010/apis/listenbrainz\n"
         "enabled=often\nbase=http://scrobbles.example.com\nbase=ftp://x\ntoken=abc\n",
         true,
         {},
         {"line 4: enabled is yes or no, not 'often'",
          "line 5: base: ", "line 6: base: ", "line 7: unknown setting 'token'"},
         RemoteReach::Off,
         kDefaultRemotePort,
         true,
         true,
         true,
         "http://192.168.1.20:42010/apis/listenbrainz"},
        {"ListenBrainz off, its base back to the service's own",
         "[listenbrainz]\nbase=https://x.example/1\nenabled=no\nbase=\n",
         true,
         {},
         {}},
        {"keys outside the section are not read",
         "next=Ctrl+Alt+N\n[other]\nstop=\n",
         true,
         {},
         {"line 2: unknown section [other]"}},
    };
    for (const FileCase& c : cases) {
        std::vector<std::string> problems;
        const TraySettings read = ReadTraySettings(c.text, problems);
        TraySettings expected = DefaultTraySettings();
        expected.hotkeysOn = c.hotkeysOn;
        for (const auto& change : c.changed)
            expected.Key(change.first) = change.second;
        EXPECT_EQ(read.hotkeysOn, expected.hotkeysOn) << c.what;
        EXPECT_EQ(read.remote, c.remote) << c.what;
        EXPECT_EQ(read.remotePort, c.remotePort) << c.what;
        EXPECT_EQ(read.mediaControlsOn, c.mediaControlsOn) << c.what;
        EXPECT_EQ(read.historyOn, c.historyOn) << c.what;
        EXPECT_EQ(read.listenBrainzOn, c.listenBrainzOn) << c.what;
        EXPECT_EQ(read.listenBrainzBase, c.listenBrainzBase) << c.what;
        for (int i = 0; i < kHotkeyActionCount; ++i)
            EXPECT_EQ(HotkeyName(read.keys[i]), HotkeyName(expected.keys[i]))
                << c.what << ": " << HotkeyActionName((HotkeyAction)i);
        ASSERT_EQ(problems.size(), c.problems.size())
            << c.what << ": " << ::testing::PrintToString(problems);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos)
                << c.what << " gave: " << problems[i];
    }
}

TEST(TraySettings, LastFmsSectionGivesItsSwitchAndAnApplicationsKeyAndSecret) {
    const struct {
        const char* what;
        const char* text;
        bool on;
        const char* key;
        const char* secret;
        std::vector<const char*> problems;
    } cases[] = {
        {"none", "", false, "", "", {}},
        {"on with a key and secret",
         "[LastFM]\nenabled=yes\nkey = 0123456789abcdef0123456789ABCDEF\nsecret=fedcba98\n",
         true,
         "0123456789abcdef0123456789ABCDEF",
         "fedcba98",
         {}},
        {"bad values keep what was read before, and the secret is not repeated",
         "[lastfm]\nkey=abc\nsecret=def\nenabled=perhaps\nkey=my key\nsecret=s3cr&t\nsk=1\n",
         false,
         "abc",
         "def",
         {"line 4: enabled is yes or no",
          "line 5: key is the hex digits Last.fm gave, not 'my key'",
          "line 6: secret is the hex digits Last.fm gave, not '...'",
          "line 7: unknown setting 'sk'"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const TraySettings read = ReadTraySettings(c.text, problems);
        EXPECT_EQ(read.lastFmOn, c.on) << c.what;
        EXPECT_EQ(read.lastFmKey, c.key) << c.what;
        EXPECT_EQ(read.lastFmSecret, c.secret) << c.what;
        ASSERT_EQ(problems.size(), c.problems.size())
            << c.what << ": " << ::testing::PrintToString(problems);
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos)
                << c.what << " gave: " << problems[i];
            EXPECT_EQ(problems[i].find("s3cr&t"), std::string::npos) << problems[i];
        }
    }
}

// While Windows' media controls are on, they take the media keys: those hotkeys are left out.
TEST(TraySettings, WithoutMediaKeysKeepsEveryOtherKey) {
    std::vector<std::string> problems;
    const TraySettings read = ReadTraySettings(
        "[hotkeys]\nplay-pause=MediaPlayPause\nnext=Ctrl+MediaNext\nprevious=MediaPrevious\n"
        "stop=MediaStop\nmute=F9\n",
        problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    const TraySettings left = WithoutMediaKeys(read);
    for (const HotkeyAction gone :
         {HotkeyAction::PlayPause, HotkeyAction::Next, HotkeyAction::Previous, HotkeyAction::Stop})
        EXPECT_FALSE(left.Key(gone).IsSet()) << HotkeyActionName(gone);
    EXPECT_EQ(HotkeyName(left.Key(HotkeyAction::Mute)), "F9");
    EXPECT_EQ(HotkeyName(left.Key(HotkeyAction::VolumeUp)), "Ctrl+Alt+Up");
    EXPECT_TRUE(WithoutMediaKeys(DefaultTraySettings()) == DefaultTraySettings());
}

TEST(TraySettings, WrittenTextReadsBackTheSameWithoutProblems) {
    TraySettings changed = DefaultTraySettings();
    changed.hotkeysOn = false;
    changed.Key(HotkeyAction::Next) = {0, 0xB0};
    changed.Key(HotkeyAction::Stop) = {};
    changed.Key(HotkeyAction::Mute) = {kWin | kShift, 0x70};
    changed.remote = RemoteReach::ThisComputer;
    changed.remotePort = 1;
    changed.mediaControlsOn = false;
    changed.historyOn = false;
    changed.listenBrainzOn = true;
    changed.listenBrainzBase = "https://scrobbles.example.org/apis/listenbrainz/1/";
    changed.lastFmOn = true;
    changed.lastFmKey = "0123456789abcdef0123456789abcdef";
    changed.lastFmSecret = "fedcba9876543210fedcba9876543210";
    for (const TraySettings& settings : {DefaultTraySettings(), changed}) {
        std::vector<std::string> problems;
        const std::string text = WriteTraySettings(settings);
        EXPECT_TRUE(ReadTraySettings(text, problems) == settings) << text;
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
    EXPECT_NE(WriteTraySettings(changed).find("\nenabled=no\nplay-pause=Ctrl+Alt+Space\n"
                                              "next=MediaNext\n"),
              std::string::npos);
}

} // namespace
