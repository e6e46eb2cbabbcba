// How much room a control's text needs and how much the control gives it, in pixels, measured
// in the font the control uses.
#pragma once
#include <windows.h>

#include <string>

enum class TextControlKind { None, Label, PushButton, CheckBox, Edit };

// The kind of a static, button or edit that shows text; None for any other control (lists,
// slider, spin, etched lines).
TextControlKind KindOf(HWND control);

// Width and height of one line of the text in the control's own font.
SIZE TextExtent(HWND control, const std::string& text);

// The part of the control's client area its text is drawn in.
RECT TextRoom(HWND control, TextControlKind kind);
