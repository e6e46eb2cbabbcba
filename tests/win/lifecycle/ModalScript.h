// Runs a dialog modally while a thread timer plays a script of user actions into its
// own modal loop, one step per timer message, as a user at the keyboard would.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>
#include "Framework.h"

using ScriptStep = std::function<void(HWND dialog)>;

// The value DoModal returned; kNotEndedByScript when the steps ran out with the dialog open.
INT_PTR RunModalScript(CDialog& dialog, std::vector<ScriptStep> steps);
constexpr INT_PTR kNotEndedByScript = 0x5C41;

// Steps.
ScriptStep FocusControl(int id);      // as Tab would: the dialog manager moves the focus
ScriptStep PressKey(WORD virtualKey); // a key press posted to the focused control
ScriptStep Note(std::function<void(HWND dialog)> observe);
