// The player's actions by the names the tools give them ("next", "volume 40", "repeat all",
// "mute on", "mode disc", "drive D"), made from the one table of actions (ActionTable.h) with
// the value each takes and its range. Portable: tested on the host too.
#pragma once

#include "ActionTable.h"

#include <string>

enum class MuteChange { Toggle, On, Off };

struct PlayerAction {
    ActionKind kind = ActionKind::Command;
    int code = 0;     // the PC_ code of a Command
    int argument = 0; // its argument; the PM_ value of a SetMode; the step of a VolumeStep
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
