/*
 * Plays input into controls with SendMessageA, which returns only after the control's window
 * procedure has handled the message, so a caller can check the outcome straight afterwards.
 */
#include "UserInput.h"

void Click(HWND button) {
    SendMessageA(button, BM_CLICK, 0, 0);
}

void PressKey(HWND control, UINT virtualKey) {
    SetFocus(control);
    SendMessageA(control, WM_KEYDOWN, virtualKey, 1);
    SendMessageA(control, WM_KEYUP, virtualKey, 0xC0000001);
}

void PickEntry(HWND comboBox, int index) {
    SetFocus(comboBox);
    SendMessageA(comboBox, CB_SHOWDROPDOWN, TRUE, 0);
    if (index >= 0) {
        // Home first makes the count start at entry 0: index 2 sends Home, Down, Down.
        SendMessageA(comboBox, WM_KEYDOWN, VK_HOME, 1);
        for (int step = 0; step < index; ++step)
            SendMessageA(comboBox, WM_KEYDOWN, VK_DOWN, 1);
    }
    SendMessageA(comboBox, WM_KEYDOWN, VK_RETURN, 1);
}

void ClickSpinUp(HWND spin) {
    RECT area{};
    GetClientRect(spin, &area);
    const LPARAM upperHalf = MAKELPARAM(area.right / 2, area.bottom / 4);
    SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, upperHalf);
    SendMessageA(spin, WM_LBUTTONUP, 0, upperHalf);
}
