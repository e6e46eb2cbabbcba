// A user's mouse and keyboard through SendInput: the input enters the window system's input
// queue as a real device's does, so it reaches whatever window is under the pointer or holds
// the focus at that moment, menus and dropped lists included.
#pragma once
#include <windows.h>

#include <initializer_list>

namespace RealInput {

void MoveTo(POINT screen);
void Click(POINT screen, bool rightButton = false);
void DoubleClick(POINT screen);
// Presses the left button at `from`, moves to `to` in `steps` moves and releases it there.
void Drag(POINT from, POINT to, int steps);
// Turns the wheel by `notches` (positive away from the user) with the pointer at `screen`.
void Wheel(POINT screen, int notches);
// Presses and releases `key` while the modifiers are held.
void Press(WORD key, std::initializer_list<WORD> modifiers = {});

} // namespace RealInput
