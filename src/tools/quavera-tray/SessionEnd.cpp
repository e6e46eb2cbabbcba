#include "SessionEnd.h"

void RegisterRestartAfterUpdate(const std::wstring& arguments) {
    RegisterApplicationRestart(arguments.empty() ? nullptr : arguments.c_str(),
                               RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT);
}

// After WM_ENDSESSION returns, Windows may end the process at any moment: the icon, the
// hotkeys and the phone remote go while the window is destroyed, before the answer. The
// settings need nothing here; every change is saved when it is made.
std::optional<LRESULT> AnswerSessionEnd(HWND window, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            DestroyWindow(window);
        return 0;
    }
    return std::nullopt;
}
