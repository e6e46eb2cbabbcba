#include "TrayMenu.h"

namespace {

UINT Checked(bool on) {
    return on ? MF_CHECKED : MF_UNCHECKED;
}

// "Run Quavera" only while no player runs: with one running it would start a second.
HMENU BuildMenu(const MenuState& state) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < kMenuActionCount; ++i) {
        const MenuAction& item = kMenuActions[i];
        AppendMenuW(menu, MF_STRING | Checked(item.checkedWhileMuted && state.muted),
                    kFirstMenuAction + i, item.label);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kOpenPanel, L"Open p&anel");
    if (!state.playerRunning)
        AppendMenuW(menu, MF_STRING, kRunPlayer, L"&Run Quavera");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | Checked(state.hotkeysOn), kGlobalHotkeys, L"Global &hotkeys");
    AppendMenuW(menu, MF_STRING | Checked(state.startsWithWindows), kStartWithWindows,
                L"Start with &Windows");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kExit, L"E&xit");
    return menu;
}

} // namespace

const char* MenuActionOf(TrayCommand command) {
    const UINT place = command - kFirstMenuAction;
    return command >= kFirstMenuAction && place < kMenuActionCount ? kMenuActions[place].action
                                                                   : nullptr;
}

// The owner comes to the front first and gets a message after, or the menu would not close
// when the user clicks elsewhere.
TrayCommand ChooseFromTrayMenu(HWND owner, POINT at, const MenuState& state) {
    HMENU menu = BuildMenu(state);
    SetForegroundWindow(owner);
    const UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                             at.x, at.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return (TrayCommand)chosen;
}
