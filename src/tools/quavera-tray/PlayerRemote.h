// The companion's side of the player: what a hotkey or a menu item sends, through a session of
// the shared client layer on the feed's thread, and what the icon shows of a reading.
#pragma once

#include "NamedActions.h"
#include "PlayerReading.h"

#include <string>

// What the icon shows and the menu needs.
struct TrayView {
    bool running = false; // a player answered the whole read
    bool present = false; // a player window exists, answering or not: none is to be started
    bool muted = false;
    int playState = 0; // a PS_ value, while running
    std::wstring tip;  // "artist – title", the album when known and the play state, or why
                       // there is none
};

// The view of a reading, with the album once its file has been read.
TrayView ViewOf(const PlayerReading& reading);

// The action of that name from the table with no value (mute toggles); false for a name the
// table does not have or one that needs a value: nothing is to be sent for those.
bool ValuelessAction(const std::string& actionName, PlayerAction& action);

// Carries out that action on a freshly found player. False when no player answered, and for a
// name ValuelessAction refuses.
bool CarryOut(PlayerSession& session, const std::string& actionName);
bool CarryOut(PlayerSession& session, const PlayerAction& action);

// The tooltip of a status; the notification area keeps at most 127 characters of it. The album
// line is left out when it is empty; a text's own line breaks never start a line.
std::wstring TipText(const std::string& artist, const std::string& title, const std::string& album,
                     long playState);
