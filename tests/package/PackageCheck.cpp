// Starts the simulator and the panel of an unpacked or installed release, the way a user would,
// and checks that the panel shows the simulator's title within one second of showing itself;
// then starts the tray companion and checks that its "volume up" hotkey reaches the player, as
// the panel's volume shows.
//   package_check.exe FOLDER PLAY_LIST TITLE
// The play list's first track carries TITLE. Prints what it saw; exits 0 when the checks held.
#include <windows.h>

#include <cstdio>
#include <string>

#include "ChildProcess.h"
#include "QuaveraProtocol.h"
#include "resource.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000; // a new prefix starts its first programs slowly
constexpr DWORD kTitleDeadlineMs = 1000;
constexpr DWORD kPollMs = 20;

std::wstring Widened(const char* text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    return wide;
}

HWND WaitForWindow(const char* className, const char* title, bool visible) {
    const ULONGLONG end = GetTickCount64() + kStartTimeoutMs;
    do {
        HWND found = FindWindowA(className, title);
        if (found != nullptr && (!visible || IsWindowVisible(found)))
            return found;
        Sleep(kPollMs);
    } while (GetTickCount64() < end);
    return nullptr;
}

std::string TextOf(HWND control) {
    char text[512] = "";
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 1000, &ignored);
    return text;
}

// Waits until the control shows another text than BEFORE, or a few seconds have passed; the
// text last seen.
std::string WaitForChange(HWND control, const std::string& before) {
    const ULONGLONG end = GetTickCount64() + 10 * kTitleDeadlineMs;
    std::string seen;
    while ((seen = TextOf(control)) == before && GetTickCount64() < end)
        Sleep(kPollMs);
    return seen;
}

// True once another program holds the hotkey: then registering it here fails.
bool HotkeyHeldElsewhere(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 1, modifiers, key))
        return true;
    UnregisterHotKey(nullptr, 1);
    return false;
}

// Presses and lets go Ctrl+Alt+KEY, as the keyboard would.
void PressWithCtrlAlt(WORD key) {
    const WORD keys[] = {VK_CONTROL, VK_MENU, key};
    INPUT inputs[6] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    inputs[2].ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    inputs[3].ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(6, inputs, sizeof(INPUT));
}

int Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

// The panel shows TITLE within one second of showing itself.
int CheckTitleShown(HWND dialog, const std::string& title) {
    const ULONGLONG shown = GetTickCount64();
    const HWND titleBox = GetDlgItem(dialog, IDC_TITLE);
    std::string seen;
    ULONGLONG waited = 0;
    // Waits on past the deadline, so that a late title is told apart from a wrong one.
    while ((seen = TextOf(titleBox)) != title && waited < 10 * kTitleDeadlineMs) {
        Sleep(kPollMs);
        waited = GetTickCount64() - shown;
    }
    waited = GetTickCount64() - shown;
    std::printf("panel shows title \"%s\" %llu ms after it appeared\n", seen.c_str(), waited);
    if (seen != title)
        return Fail(("the panel never showed the simulator's title \"" + title + "\"").c_str());
    if (waited > kTitleDeadlineMs)
        return Fail("the simulator's title took longer than one second");
    std::printf("ok: the packaged panel shows the packaged simulator's title\n");
    return 0;
}

// The tray companion of FOLDER, once started, turns the volume up on Ctrl+Alt+Up, as the
// panel shows.
int CheckTrayHotkey(const std::wstring& folder, HWND dialog) {
    ChildProcess tray;
    if (!tray.Start(L"\"" + folder + L"\\quavera-tray.exe\""))
        return Fail("quavera-tray.exe did not start");
    const ULONGLONG started = GetTickCount64();
    while (!HotkeyHeldElsewhere(MOD_CONTROL | MOD_ALT, VK_UP)) {
        if (GetTickCount64() - started > kStartTimeoutMs)
            return Fail("quavera-tray.exe never took its hotkey Ctrl+Alt+Up");
        Sleep(kPollMs);
    }
    // Wine hands keys to no program while none of its windows has the focus.
    SetForegroundWindow(dialog);
    const HWND volumeBox = GetDlgItem(dialog, IDC_VOLUME);
    const std::string before = TextOf(volumeBox);
    PressWithCtrlAlt(VK_UP);
    const std::string after = WaitForChange(volumeBox, before);
    std::printf("Ctrl+Alt+Up: the panel's volume went from %s to %s\n", before.c_str(),
                after.c_str());
    if (after == before)
        return Fail("the tray's hotkey did not reach the player");
    std::printf("ok: the packaged tray's hotkey reached the packaged simulator\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: package_check.exe FOLDER PLAY_LIST TITLE\n");
        return 2;
    }
    const std::wstring folder = Widened(argv[1]);
    const std::string title = argv[3];

    ChildProcess simulator;
    if (!simulator.Start(L"\"" + folder + L"\\quavera-sim.exe\" --playlist \"" + Widened(argv[2]) +
                         L"\""))
        return Fail("quavera-sim.exe did not start");
    if (WaitForWindow(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE, false) == nullptr)
        return Fail("quavera-sim.exe made no player window");

    ChildProcess panel;
    if (!panel.Start(L"\"" + folder + L"\\QuaveraControl.exe\""))
        return Fail("QuaveraControl.exe did not start");
    const HWND dialog = WaitForWindow("#32770", "Quavera Control", true);
    if (dialog == nullptr)
        return Fail("QuaveraControl.exe showed no panel");

    int result = CheckTitleShown(dialog, title);
    if (result == 0)
        result = CheckTrayHotkey(folder, dialog);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    panel.WaitForExit(10000);
    return result;
}
