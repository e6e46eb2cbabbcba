// The player's actions the companion offers, each by its name in the one table of actions
// (ActionTable.h): what a hotkey does, what the menu's transport items do and what a click on
// the icon does. Portable: tested on the host too.
#pragma once

// What a hotkey does, in the order of the settings file.
enum class HotkeyAction { PlayPause, Next, Previous, VolumeUp, VolumeDown, Mute, Stop };
constexpr int kHotkeyActionCount = 7;

// The action's name, in the settings file and in the table ("play-pause", "volume-up", ...).
const char* HotkeyActionName(HotkeyAction action);

// A transport item of the icon's menu: the action and its label, with its letter for the
// keyboard.
struct MenuAction {
    const char* action;
    const wchar_t* label;
    bool checkedWhileMuted = false;
};
constexpr int kMenuActionCount = 5;
extern const MenuAction kMenuActions[kMenuActionCount];

// What a left click on the icon does.
constexpr char kClickAction[] = "play-pause";
