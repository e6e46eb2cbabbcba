// A careless user at the running panel: random clicks, double clicks, drags, wheel turns and
// keys, aimed at its whole window (caption and close box included), at the parts of its
// controls (the slider's thumb and track, the spin's arrows, the lists' drop buttons) and at
// the lists and menus it has open. Every action is real input (RealInput).
#pragma once
#include <windows.h>

#include "Random.h"

struct UserAction {
    const char* kind;
    // A user may close the panel this way: Escape, Enter, Alt+F4, a click or double click on
    // the caption (the close box, the system menu), anything while a menu of the panel is open.
    bool mayClose;
};

class UserMonkey {
public:
    explicit UserMonkey(Random& random) : m_random(random) {}

    UserAction Act(HWND dialog, DWORD panelProcess);

private:
    UserAction Click(HWND dialog, DWORD panelProcess, bool menuOpen);
    UserAction Drag(HWND dialog);
    UserAction Wheel(HWND dialog);
    UserAction Key(bool menuOpen);

    // A point on one of the dialog's controls, aimed at the part a user would use.
    POINT OnControl(HWND dialog);
    POINT Inside(const RECT& area);
    bool OnCaption(HWND dialog, POINT at) const;

    Random& m_random;
};
