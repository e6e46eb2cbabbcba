// quavera-tray: the player from global hotkeys and an icon in the notification area.
//   quavera-tray.exe [--settings FILE]
// One per user session; a second start says so and ends. FILE replaces
// %APPDATA%\QuaveraControl\tray.ini, e.g. for a copy kept beside the program.
#include "AppIdentity.h"
#include "SessionEnd.h"
#include "TrayNotes.h"
#include "TrayWindow.h"
#include "TrayWindowName.h"

#include <shellapi.h>
#include <windows.h>

#include <string>

namespace {

// The file after --settings; empty for the usual one.
std::wstring SettingsPathArgument() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring path;
    for (int i = 1; args != nullptr && i + 1 < count; ++i)
        if (std::wstring(args[i]) == L"--settings")
            path = args[i + 1];
    LocalFree(args);
    return path;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const HANDLE instanceMark = CreateMutexW(nullptr, FALSE, kTrayInstanceName);
    if (instanceMark != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        // Let go of the claim before the message waits for OK: once the running one ends,
        // the next start must be able to take it.
        CloseHandle(instanceMark);
        MessageBoxW(nullptr,
                    L"quavera-tray is already running: its icon is in the notification area.",
                    kTrayNoteTitle, MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    TakeAppIdentity();
    const std::wstring settingsPath = SettingsPathArgument();
    RegisterRestartAfterUpdate(settingsPath.empty() ? L""
                                                    : L"--settings \"" + settingsPath + L"\"");
    TrayWindow window{SettingsFile(settingsPath)};
    if (!window.Create(instance))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
