// tray-probe: what the tray test script cannot see from Linux.
//   tray-probe.exe free KEY...   prints each named hotkey that another program holds; exit 0
//                                when every one could be registered (and is let go again)
//   tray-probe.exe hold KEY      holds the hotkey until ended; prints "held" once it does
//   tray-probe.exe notes TITLE   prints how many windows titled TITLE there are, then the
//                                message text of each
//   tray-probe.exe busy TITLE    hangs the player for 5 s, posts the window titled TITLE a
//                                hotkey and a click on the icon, and after each prints the
//                                milliseconds until the window takes its messages again
//   tray-probe.exe ping TITLE    prints the same for whatever the window does now
//   tray-probe.exe next TITLE    posts the window titled TITLE the Next hotkey
#include "KeyNames.h"
#include "TrayActions.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The message text of a message box.
constexpr int kMessageTextId = 0xFFFF;

bool Read(const char* name, Hotkey& key) {
    std::string error;
    if (ParseHotkey(name, key, error) && key.IsSet())
        return true;
    std::fprintf(stderr, "tray-probe: %s\n", error.c_str());
    return false;
}

int Free(int count, char** names) {
    int held = 0;
    for (int i = 0; i < count; ++i) {
        Hotkey key;
        if (!Read(names[i], key))
            return 2;
        if (RegisterHotKey(nullptr, i + 1, key.modifiers, key.key)) {
            UnregisterHotKey(nullptr, i + 1);
        } else {
            std::printf("%s\n", names[i]);
            ++held;
        }
    }
    return held == 0 ? 0 : 1;
}

int Hold(const char* name) {
    Hotkey key;
    if (!Read(name, key))
        return 2;
    if (!RegisterHotKey(nullptr, 1, key.modifiers, key.key))
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

struct Search {
    const char* title;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::string(text) == search->title)
        search->found.push_back(hwnd);
    return TRUE;
}

int Notes(const char* title) {
    Search search{title, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    std::printf("%zu\n", search.found.size());
    for (HWND hwnd : search.found) {
        char text[1024] = "";
        GetDlgItemTextA(hwnd, kMessageTextId, text, sizeof text);
        std::printf("%s\n", text);
    }
    return 0;
}

// How long the window takes to answer a message that waits behind what it does now.
unsigned long MillisecondsToAnswer(HWND window) {
    const ULONGLONG started = GetTickCount64();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    return static_cast<unsigned long>(GetTickCount64() - started);
}

// The companion's hotkey identifiers are 1 + the action's place; its icon tells a left click
// as NIN_SELECT in the low word of the icon's callback message (WM_APP + 1).
int Busy(const char* title) {
    const HWND window = FindWindowA(nullptr, title);
    const HWND player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
    if (!window || !player)
        return 2;
    PostMessageW(player, WM_SIM_HANG, 5000, 0);
    Sleep(300);
    PostMessageW(window, WM_HOTKEY, 1 + static_cast<int>(HotkeyAction::Next), 0);
    std::printf("hotkey %lu\n", MillisecondsToAnswer(window));
    PostMessageW(window, WM_APP + 1, 0, NIN_SELECT);
    std::printf("click %lu\n", MillisecondsToAnswer(window));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "free" && argc > 2)
        return Free(argc - 2, argv + 2);
    if (command == "hold" && argc == 3)
        return Hold(argv[2]);
    if (command == "notes" && argc == 3)
        return Notes(argv[2]);
    if (command == "busy" && argc == 3)
        return Busy(argv[2]);
    if (command == "next" && argc == 3) {
        const HWND window = FindWindowA(nullptr, argv[2]);
        return window &&
                       PostMessageW(window, WM_HOTKEY, 1 + static_cast<int>(HotkeyAction::Next), 0)
                   ? 0
                   : 2;
    }
    if (command == "ping" && argc == 3) {
        const HWND window = FindWindowA(nullptr, argv[2]);
        std::printf("%lu\n", window ? MillisecondsToAnswer(window) : 0);
        return window ? 0 : 2;
    }
    std::fprintf(
        stderr,
        "usage: tray-probe free KEY... | hold KEY | notes TITLE | busy TITLE | ping TITLE | "
        "next TITLE\n");
    return 2;
}
