// Starts QuaveraControl.exe as its own process and works its dialog from the
// outside, as a user's input would: reads what the controls show, clicks
// buttons, picks list items, moves the spin and the slider.
#pragma once

#include "ChildProcess.h"

#include <windows.h>

#include <string>

class PanelDriver {
public:
    bool Start();
    bool Close();
    ChildProcess& Process() { return process_; }
    HWND Dialog() const { return dialog_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    std::string Text(int id) const;
    int Checked(int id) const;
    bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    int Selection(int comboId) const;
    int ItemCount(int comboId) const;
    std::string ItemText(int comboId, int index) const;
    int SliderPosition() const;
    int SliderMaximum() const;
    int SpinPosition() const;

    void Click(int buttonId);
    void Choose(int comboId, int index);
    void MoveSpin(int position);
    void MoveSlider(int position);

    // A top-level window of the panel's process with exactly this title, or null.
    HWND OwnWindowTitled(const char* title) const;

private:
    LRESULT Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) const;

    ChildProcess process_;
    HWND dialog_ = nullptr;
};

constexpr char PANEL_TITLE[] = "Quavera Control";
