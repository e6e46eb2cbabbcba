// The companion's side of the player: what a hotkey or a menu item sends, and what the icon
// shows, each through one session of the shared client layer. While no player runs, nothing
// is sent and nothing waits.
#pragma once

#include "PlayerSession.h"
#include "TraySettings.h"

#include <string>

// What the icon shows and the menu needs.
struct TrayView {
    bool running = false;
    bool muted = false;
    std::wstring tip; // "artist – title" and the play state, or that no player runs
};

class PlayerRemote {
public:
    // True when a player answered.
    bool CarryOut(HotkeyAction action);
    // One read of the player's whole status.
    TrayView Read();

private:
    PlayerSession session_;
};

// The tooltip of a status; the notification area keeps at most 127 characters of it.
std::wstring TipText(const std::string& artist, const std::string& title, long playState);
