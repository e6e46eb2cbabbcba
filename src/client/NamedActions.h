// The player's actions by the names the tools give them ("next", "volume 40", "repeat all",
// "mute on", "mode disc", "drive D"), with the values each takes and its ranges: one table for
// every client that takes actions from its user by name. Portable: tested on the host too.
#pragma once

#include <string>

enum class ActionKind {
    Command, // one player command
    SetMode, // the file-or-disc switch
    Mute,    // mute on, off or over
};

enum class MuteChange { Toggle, On, Off };

struct PlayerAction {
    ActionKind kind = ActionKind::Command;
    int code = 0;     // the PC_ code of a Command
    int argument = 0; // its argument; the PM_ value of a SetMode
    MuteChange mute = MuteChange::Toggle;
};

enum class ValueUse { None, Required, Optional };

// Whether an action has that name (lower case), and whether it takes a value.
bool FindNamedAction(const std::string& name, ValueUse& use);

// The action of that name with its value (null when none was given). A value the action does
// not take, or one outside its range, is refused with a one-line reason in `error`, so nothing
// is sent for it.
bool MakeNamedAction(const std::string& name, const std::string* value, PlayerAction& action,
                     std::string& error);
