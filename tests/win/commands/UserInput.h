// A user's actions on real controls, delivered as the input the controls
// themselves turn into notifications for the dialog.
#pragma once
#include <windows.h>

// A mouse click on a button, check box or radio button.
void Click(HWND button);
// Drops a drop-down list, moves to entry `index` with the keys and confirms with
// Enter; with a negative index it confirms without choosing an entry.
void PickEntry(HWND comboBox, int index);
// A mouse click on the up arrow of a vertical up-down control.
void ClickSpinUp(HWND spin);
// A key pressed and released on the focused control.
void PressKey(HWND control, UINT virtualKey);
