#include "Controls.h"

LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Refused as the control answers: with the buddy it keeps.
    if (message == UDM_SETBUDDY && wParam != 0 && !InOwnDialog((HWND)wParam))
        return DefWindowProc(UDM_GETBUDDY, 0, 0);
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CSpinButtonCtrl::InOwnDialog(HWND window) const {
    return ::IsWindow(window) && ::GetParent(window) == ::GetParent(m_hWnd);
}
