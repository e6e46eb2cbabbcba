// What the player does on WM_PLAYER_COMMAND, one table row per command code.
#pragma once

#include "PlayerModel.h"

#include <windows.h>

struct CommandContext {
    PlayerModel& model;
    HWND mainWindow; // the player's visible window, for the window commands
};

struct PlayerCommand {
    int code;
    const char* name;
    // False when the argument is out of range or the command cannot act now.
    bool (*run)(const CommandContext& context, int argument);
};

// The row for a command code, or null for a code the player does not know.
const PlayerCommand* FindPlayerCommand(int code);
