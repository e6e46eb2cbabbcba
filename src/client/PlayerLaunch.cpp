#include "PlayerLaunch.h"

#include "QuaveraProtocol.h"

#include <windows.h>

// The shell is loaded only here: linked in, it nearly doubled the start-up time of every
// quavera-ctl command under Wine, and only starting the player needs it.
bool LaunchPlayerProgram(std::string& error) {
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    const auto shellExecute =
        shell ? (ShellExecuteFunction)(void*)GetProcAddress(shell, "ShellExecuteA") : nullptr;
    const HINSTANCE result = shellExecute ? shellExecute(nullptr, "open", PLAYER_LAUNCH_NAME,
                                                         nullptr, nullptr, SW_SHOWDEFAULT)
                                          : nullptr;
    if ((INT_PTR)result > 32)
        return true;
    error = "cannot start the Quavera player (" PLAYER_LAUNCH_NAME "): error " +
            std::to_string((INT_PTR)result);
    return false;
}
