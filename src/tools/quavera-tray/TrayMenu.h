// The icon's right-click menu: the transport commands and the companion's own switches, each
// with its letter for the keyboard.
#pragma once

#include <windows.h>

enum TrayCommand : UINT {
    kNoCommand = 0,
    kPlayPause = 100,
    kStop,
    kPrevious,
    kNext,
    kMute,
    kOpenPanel,
    kRunPlayer,
    kGlobalHotkeys,
    kStartWithWindows,
    kExit,
};

struct MenuState {
    bool playerRunning;
    bool muted;
    bool hotkeysOn;
    bool startsWithWindows;
};

// Shows the menu at the point and waits for a choice; kNoCommand when it was dismissed.
TrayCommand ChooseFromTrayMenu(HWND owner, POINT at, const MenuState& state);
