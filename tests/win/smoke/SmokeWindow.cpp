// A window whose title comes from the program's resources: if it can be found
// by class and title, the cross build, the resource compiler and Wine all work.
#include <windows.h>

#include "SmokeIds.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = SMOKE_WINDOW_CLASS;
    RegisterClassA(&wc);

    char title[64] = "";
    LoadStringA(instance, IDS_SMOKE_TITLE, title, sizeof title);
    HWND window = CreateWindowA(SMOKE_WINDOW_CLASS, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                200, 100, nullptr, nullptr, instance, nullptr);
    // Closes itself after a while so a failing test leaves nothing running.
    SetTimer(window, 1, 30000, nullptr);
    MSG msg;
    while (IsWindow(window) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            DestroyWindow(window);
        DispatchMessageA(&msg);
    }
    return 0;
}
