/*
 * Drops an EM_SETMARGINS whose margins would fill the edit control's whole width and passes on
 * everything else.
 */
#include "Controls.h"

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == EM_SETMARGINS && LeavesNoRoom(wParam, lParam))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

// The margins an EM_SETMARGINS would leave, the current ones where it sets none.
bool CEdit::LeavesNoRoom(WPARAM which, LPARAM margins) {
    if (which == EC_USEFONTINFO)
        return false;
    const LRESULT current = DefWindowProc(EM_GETMARGINS, 0, 0);
    const int left = (which & EC_LEFTMARGIN) ? LOWORD(margins) : LOWORD(current);
    const int right = (which & EC_RIGHTMARGIN) ? HIWORD(margins) : HIWORD(current);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // In a client area 10 wide, 5 + 5 is refused and 5 + 4 passes.
    return left + right >= client.right - client.left;
}
