/*
 * Turns pointer and key gestures into INPUT records and injects them in batches. Every gesture
 * ends in Send, which pauses after each batch. Pointer gestures first move to their position,
 * because the button and wheel events that follow act wherever the pointer then is.
 */
#include "RealInput.h"

#include <vector>

namespace {

// Long enough for the panel's thread to see a press and a release as two events.
constexpr DWORD kSettleMs = 3;

INPUT Mouse(DWORD flags, POINT screen = {}, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 wide, x = 1919 gives 65535 and x = 960 gives 32785. The divisor is kept at
    // 1 or more. Events without a move flag ignore these coordinates.
    input.mi.dx = MulDiv(screen.x, 65535, width > 1 ? width - 1 : 1);
    input.mi.dy = MulDiv(screen.y, 65535, height > 1 ? height - 1 : 1);
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    return input;
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = (WORD)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Send(std::vector<INPUT> inputs) {
    // One call inserts its events as an unbroken run, so other input cannot slip in between them.
    SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
    Sleep(kSettleMs);
}

void Buttons(POINT at, DWORD down, DWORD up, int clicks) {
    std::vector<INPUT> inputs{Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at)};
    for (int i = 0; i < clicks; ++i) {
        inputs.push_back(Mouse(down));
        inputs.push_back(Mouse(up));
    }
    Send(inputs);
}

} // namespace

namespace RealInput {

void MoveTo(POINT screen) {
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen)});
}

void Click(POINT screen, bool rightButton) {
    if (rightButton)
        Buttons(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1);
    else
        Buttons(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1);
}

void DoubleClick(POINT screen) {
    // Both clicks go out in one batch without a pause between them, which keeps them within the
    // double-click time.
    Buttons(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
}

void Drag(POINT from, POINT to, int steps) {
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, from), Mouse(MOUSEEVENTF_LEFTDOWN)});
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the rounding from adding up: from 10 to 20 in 4 steps
        // gives 12, 15, 17 and 20, so the last move lands exactly on the target. With steps at 0
        // the button is released at the start point.
        const POINT at{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at)});
    }
    Send({Mouse(MOUSEEVENTF_LEFTUP)});
}

void Wheel(POINT screen, int notches) {
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen),
          Mouse(MOUSEEVENTF_WHEEL, {}, (DWORD)(notches * WHEEL_DELTA))});
}

void Press(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    // Modifiers are released in reverse order after the key, so Ctrl and Shift pressed in that
    // order come up as Shift, then Ctrl. None stays held down afterwards.
    for (auto it = modifiers.end(); it != modifiers.begin();)
        inputs.push_back(Key(*--it, true));
    Send(inputs);
}

} // namespace RealInput
