// The companion's settings and their file text (tray.ini): hotkeys on or off, the key of each
// action, the phone remote's reach and port, Windows' media controls and the listening
// history on or off, the scrobbling services'. Reading never
// fails: what cannot be read keeps its default and is told as one problem each. Portable: tested on
// the host too.
#pragma once

#include "KeyNames.h"
#include "TrayActions.h"

#include <array>
#include <string>
#include <vector>

// Who reaches the web front that the companion serves: nobody, this computer (127.0.0.1), or
// every address with the key.
enum class RemoteReach { Off, ThisComputer, Network };
constexpr unsigned short kDefaultRemotePort = 8975;

// The name of the reach in the file ("off", "local", "network").
const char* RemoteReachName(RemoteReach reach);

struct TraySettings {
    bool hotkeysOn = true;
    std::array<Hotkey, kHotkeyActionCount> keys; // by HotkeyAction; an unset key is removed
    RemoteReach remote = RemoteReach::Off;
    unsigned short remotePort = kDefaultRemotePort;
    bool mediaControlsOn = true;
    bool historyOn = true;
    bool listenBrainzOn = false;
    std::string listenBrainzBase; // as the user gave it; empty: the service's own
    bool lastFmOn = false;
    // An application's Last.fm API key and shared secret, for a build made without them.
    std::string lastFmKey;
    std::string lastFmSecret;

    const Hotkey& Key(HotkeyAction action) const { return keys[(int)action]; }
    Hotkey& Key(HotkeyAction action) { return keys[(int)action]; }
    bool operator==(const TraySettings& other) const {
        return hotkeysOn == other.hotkeysOn && keys == other.keys && remote == other.remote &&
               remotePort == other.remotePort && mediaControlsOn == other.mediaControlsOn &&
               historyOn == other.historyOn && listenBrainzOn == other.listenBrainzOn &&
               listenBrainzBase == other.listenBrainzBase && lastFmOn == other.lastFmOn &&
               lastFmKey == other.lastFmKey && lastFmSecret == other.lastFmSecret;
    }
};

// Hotkeys on; Ctrl+Alt with Space, Right, Left, Up, Down, M and S. The media keys are left to
// the programs that listen to them.
TraySettings DefaultTraySettings();

// The settings in `text` over the defaults. Each line that cannot be read (not name=value, an
// unknown name, a bad key name or on/off value, a key that another action already has) adds
// one problem ("line 3: ...") and leaves that setting as it was.
TraySettings ReadTraySettings(const std::string& text, std::vector<std::string>& problems);

// The settings without the keys that are media keys (play/pause, next, previous, stop): those
// go to Windows' media controls while they are on.
TraySettings WithoutMediaKeys(TraySettings settings);

// The file text that ReadTraySettings reads back as `settings`.
std::string WriteTraySettings(const TraySettings& settings);
