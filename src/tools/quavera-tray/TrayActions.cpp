/*
 * Holds the action names behind the hotkeys and the menu. Hotkey names are looked up by enum
 * value, so their order must match HotkeyAction.
 */
#include "TrayActions.h"

namespace {

// clang-format off
const char* const kHotkeyActionNames[kHotkeyActionCount] = {
    "play-pause", "next", "previous", "volume-up", "volume-down", "mute", "stop",
};
// clang-format on

} // namespace

const MenuAction kMenuActions[kMenuActionCount] = {
    {"play-pause", L"&Play/Pause"}, {"stop", L"&Stop"},
    {"previous", L"Pre&vious"},     {"next", L"&Next"},
    {"mute", L"&Mute", true},
};

const char* HotkeyActionName(HotkeyAction action) {
    return kHotkeyActionNames[(int)action];
}
