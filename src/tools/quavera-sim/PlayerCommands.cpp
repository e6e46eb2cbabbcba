/*
 * Maps a command code to a row whose function acts on the player model or on the main window. The
 * caller finds the row with FindPlayerCommand and then calls its run with a context and the
 * argument. A false result comes either from the model, which refuses bad input itself, or from a
 * window command whose window is gone.
 */
#include "PlayerCommands.h"

#include "QuaveraProtocol.h"

namespace {

// Argument 0 toggles between play and pause; other values are entry numbers counted from 1.
bool PlayOrPlayEntry(const CommandContext& c, int argument) {
    return argument == 0 ? c.model.PlayPause() : c.model.PlayEntry(argument);
}

bool MinimizeOrRestore(const CommandContext& c, int) {
    if (!IsWindow(c.mainWindow))
        return false;
    ShowWindow(c.mainWindow, IsIconic(c.mainWindow) ? SW_RESTORE : SW_MINIMIZE);
    return true;
}

// The simulator has no tray icon: "to the tray" hides the window, "restore" shows it.
bool TrayOrRestore(const CommandContext& c, int) {
    if (!IsWindow(c.mainWindow))
        return false;
    ShowWindow(c.mainWindow, IsWindowVisible(c.mainWindow) ? SW_HIDE : SW_SHOW);
    return true;
}

bool ClosePlayer(const CommandContext&, int) {
    // This only posts WM_QUIT to the current thread, so the command still returns and is logged
    // before the message loop sees it.
    PostQuitMessage(0);
    return true;
}

// Repeat and random arguments count from 1 and the model's indexes from 0, so 1..3 become 0..2,
// and 0 becomes -1, which the model refuses.
const PlayerCommand COMMANDS[] = {
    {PC_STOP, "PC_STOP",
     [](const CommandContext& c, int) {
         c.model.Stop();
         return true;
     }},
    {PC_PLAY, "PC_PLAY", PlayOrPlayEntry},
    {PC_PREVIOUS, "PC_PREVIOUS", [](const CommandContext& c, int) { return c.model.Previous(); }},
    {PC_NEXT, "PC_NEXT", [](const CommandContext& c, int) { return c.model.Next(); }},
    {PC_SET_REPEAT, "PC_SET_REPEAT",
     [](const CommandContext& c, int a) { return c.model.SetRepeat(a - 1); }},
    {PC_REWIND, "PC_REWIND", [](const CommandContext& c, int) { return c.model.Rewind(); }},
    {PC_FAST_FORWARD, "PC_FAST_FORWARD",
     [](const CommandContext& c, int) { return c.model.FastForward(); }},
    {PC_SET_RANDOM, "PC_SET_RANDOM",
     [](const CommandContext& c, int a) { return c.model.SetRandom(a - 1); }},
    {PC_CLOSE_PLAYER, "PC_CLOSE_PLAYER", ClosePlayer},
    {PC_MUTE, "PC_MUTE",
     [](const CommandContext& c, int) {
         c.model.ToggleMute();
         return true;
     }},
    {PC_SET_VOLUME, "PC_SET_VOLUME",
     [](const CommandContext& c, int a) { return c.model.SetVolume(a); }},
    {PC_SEEK, "PC_SEEK", [](const CommandContext& c, int a) { return c.model.Seek(a); }},
    {PC_MINIMIZE_RESTORE, "PC_MINIMIZE_RESTORE", MinimizeOrRestore},
    {PC_OPEN, "PC_OPEN",
     [](const CommandContext& c, int) {
         c.model.Open();
         return true;
     }},
    {PC_EJECT, "PC_EJECT", [](const CommandContext& c, int) { return c.model.Eject(); }},
    {PC_SELECT_DRIVE, "PC_SELECT_DRIVE",
     [](const CommandContext& c, int a) { return c.model.SelectDrive(a); }},
    {PC_TRAY_RESTORE, "PC_TRAY_RESTORE", TrayOrRestore},
};

} // namespace

const PlayerCommand* FindPlayerCommand(int code) {
    for (const PlayerCommand& command : COMMANDS)
        if (command.code == code)
            return &command;
    return nullptr;
}
