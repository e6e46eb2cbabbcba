/*
 * Subclasses an edit control so that each EM_SETMARGINS is checked against the client width before
 * the control sees it.
 */
#include "EditMarginGuard.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kGuardId = 0x4D47; // one guard per edit

// The margins an EM_SETMARGINS would leave, the current ones where it sets none.
bool LeavesNoRoom(HWND edit, WPARAM which, LPARAM margins) {
    // Tested first, because this value also has both margin bits set while lParam holds no widths
    // to check.
    if (which == EC_USEFONTINFO)
        return false;
    const LRESULT current = DefSubclassProc(edit, EM_GETMARGINS, 0, 0);
    const int left = (which & EC_LEFTMARGIN) ? LOWORD(margins) : LOWORD(current);
    const int right = (which & EC_RIGHTMARGIN) ? HIWORD(margins) : HIWORD(current);
    RECT client{};
    GetClientRect(edit, &client);
    // Margins that exactly fill the width are refused too: 60 + 40 in a client 100 wide.
    return left + right >= client.right - client.left;
}

LRESULT CALLBACK MarginGuard(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    if (message == EM_SETMARGINS && LeavesNoRoom(edit, wParam, lParam))
        return 0;
    // The subclass is removed before the window is gone, and the message still goes on.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, MarginGuard, kGuardId);
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

void GuardEditMargins(HWND edit) {
    SetWindowSubclass(edit, MarginGuard, kGuardId, 0);
}
