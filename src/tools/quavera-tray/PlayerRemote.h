// The companion's side of the player: what a hotkey or a menu item sends, and what the icon
// shows, each through one session of the shared client layer. While no player runs, nothing
// is sent and nothing waits.
#pragma once

#include "FileDetailsReader.h"
#include "PlayerSession.h"

#include <string>

// What the icon shows and the menu needs.
struct TrayView {
    bool running = false; // a player answered the whole read
    bool present = false; // a player window exists, answering or not: none is to be started
    bool muted = false;
    std::wstring tip; // "artist – title", the album when known and the play state, or why
                      // there is none
};

class PlayerRemote {
public:
    // Carries out the action of that name from the table, with no value (mute toggles). False
    // when no player answered, and for a name the table does not have or one that needs a
    // value: nothing is sent for those.
    bool CarryOut(const std::string& actionName);
    // One read of the player's whole status, with the album once its file has been read (on
    // the reader's own thread: a slow file never holds up the hotkeys).
    TrayView Read();

private:
    PlayerSession session_;
    FileDetailsReader fileDetails_;
};

// The tooltip of a status; the notification area keeps at most 127 characters of it. The album
// line is left out when it is empty.
std::wstring TipText(const std::string& artist, const std::string& title, const std::string& album,
                     long playState);
