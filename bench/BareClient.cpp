// The processor-time floor of a client that mirrors the player: every refresh period it finds
// the player and sends the refresh's queries, bounded as the panel bounds them, to a window that
// takes the records and does nothing with them. No controls, no painting.
//   bare_client.exe
// Runs until its window is closed (the benchmark ends it).
#include <windows.h>

#include "PlayerFacts.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kSendTimeoutMs = 200;

void Refresh(HWND self) {
    const HWND player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
    if (player == nullptr)
        return;
    for (const PlayerFacts::RefreshQuery& query : PlayerFacts::kRefreshQueries) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(player, WM_PLAYER_QUERY, query.carriesReplyWindow ? (WPARAM)self : 0,
                            query.code, SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer);
    }
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        Refresh(hwnd);
        return 0;
    case WM_COPYDATA:
        return TRUE;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = instance;
    wc.lpszClassName = "QuaveraBareClient";
    RegisterClassA(&wc);
    // A top-level window, so that the benchmark can close it by its title.
    const HWND window = CreateWindowExA(0, wc.lpszClassName, "Quavera Bare Client", WS_POPUP, 0, 0,
                                        1, 1, nullptr, nullptr, instance, nullptr);
    if (window == nullptr || !SetTimer(window, kTimerId, PlayerFacts::kRefreshPeriodMs, nullptr))
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
