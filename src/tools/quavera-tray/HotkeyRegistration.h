// The companion's global hotkeys, registered for its window: each action's key, with the names
// of those another program already holds, so they can be told at once.
#pragma once

#include "TraySettings.h"

#include <windows.h>

#include <string>
#include <vector>

class HotkeyRegistration {
public:
    explicit HotkeyRegistration(HWND owner) : owner_(owner) {}
    ~HotkeyRegistration() { UnregisterAll(); }
    HotkeyRegistration(const HotkeyRegistration&) = delete;
    HotkeyRegistration& operator=(const HotkeyRegistration&) = delete;

    // Registers every set key; the names of the keys that could not be had.
    std::vector<std::string> RegisterAll(const TraySettings& settings);
    void UnregisterAll();

    // The action of a WM_HOTKEY's identifier; false for none of ours.
    static bool ActionOf(WPARAM id, HotkeyAction& action);

private:
    HWND owner_;
    std::vector<int> registered_;
};
