/*
 * Start launches the panel and keeps the handle of its dialog, found by process id and title; the
 * controls are reached through that handle, so Start must come first. Messages to them go through
 * Send, which waits at most PANEL_SEND_TIMEOUT_MS. Choose, MoveSpin and MoveSlider set the control
 * and then send the dialog the notice that a user's input would have caused, since setting a
 * control by message does not.
 */
#include "PanelDriver.h"

#include "Waiting.h"
#include "ProgramPath.h"
#include "resource.h"

#include <commctrl.h>

#include <cstring>

namespace {

constexpr DWORD PANEL_SEND_TIMEOUT_MS = 5000;

struct TitleSearch {
    DWORD processId;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchOwnTitle(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<TitleSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char text[256] = "";
    if (owner == search->processId && GetWindowTextA(hwnd, text, sizeof text) > 0 &&
        std::strcmp(text, search->title) == 0) {
        // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well,
        // so the outcome is read from found instead.
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The panel's texts here are plain ASCII; wide reads avoid Wine's cross-process
// ANSI conversions.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != L'\0'; ++text)
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

} // namespace

bool PanelDriver::Start() {
    // Cleared so that a failed start does not leave an earlier dialog's handle.
    dialog_ = nullptr;
    if (!process_.Start(L"QuaveraControl.exe", L""))
        return false;
    return WaitUntil([&] {
        dialog_ = OwnWindowTitled(PANEL_TITLE);
        return dialog_ != nullptr;
    });
}

bool PanelDriver::Close() {
    // Posted, not sent, so that the wait for the exit begins at once even if the panel is slow to
    // react.
    PostMessageA(dialog_, WM_CLOSE, 0, 0);
    return process_.WaitForExit(kWaitMs);
}

HWND PanelDriver::OwnWindowTitled(const char* title) const {
    TitleSearch search{process_.Id(), title, nullptr};
    EnumWindows(MatchOwnTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT PanelDriver::Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    // Stays 0 on a timeout, so a 0 from one of the readers can mean no answer as well as
    // unchecked, first item or position 0.
    SendMessageTimeoutW(target, message, wParam, lParam, SMTO_NORMAL, PANEL_SEND_TIMEOUT_MS,
                        &result);
    return static_cast<LRESULT>(result);
}

std::string PanelDriver::Text(int id) const {
    wchar_t text[512] = L"";
    Send(Control(id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

int PanelDriver::Checked(int id) const {
    return static_cast<int>(Send(Control(id), BM_GETCHECK, 0, 0));
}

int PanelDriver::Selection(int comboId) const {
    return static_cast<int>(Send(Control(comboId), CB_GETCURSEL, 0, 0));
}

int PanelDriver::ItemCount(int comboId) const {
    return static_cast<int>(Send(Control(comboId), CB_GETCOUNT, 0, 0));
}

std::string PanelDriver::ItemText(int comboId, int index) const {
    wchar_t text[512] = L"";
    // CB_GETLBTEXT is told no buffer size, so the length is asked first; texts of up to 510
    // characters are read.
    if (Send(Control(comboId), CB_GETLBTEXTLEN, index, 0) >= 511)
        return "<too long>";
    Send(Control(comboId), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

int PanelDriver::SliderPosition() const {
    return static_cast<int>(Send(Control(IDC_POSITION), TBM_GETPOS, 0, 0));
}

int PanelDriver::SliderMaximum() const {
    return static_cast<int>(Send(Control(IDC_POSITION), TBM_GETRANGEMAX, 0, 0));
}

int PanelDriver::SpinPosition() const {
    return static_cast<int>(Send(Control(IDC_VOLUME_SPIN), UDM_GETPOS32, 0, 0));
}

void PanelDriver::Click(int buttonId) {
    // Returns once the panel has handled the click, or after the timeout if its handler is still
    // busy, for instance showing a modal box.
    Send(Control(buttonId), BM_CLICK, 0, 0);
}

// What a list does when the user picks an item: select it, then tell the dialog.
void PanelDriver::Choose(int comboId, int index) {
    HWND combo = Control(comboId);
    Send(combo, CB_SETCURSEL, index, 0);
    Send(dialog_, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

// What the arrows do: move the position, then tell the dialog.
void PanelDriver::MoveSpin(int position) {
    HWND spin = Control(IDC_VOLUME_SPIN);
    Send(spin, UDM_SETPOS32, 0, position);
    Send(dialog_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
         reinterpret_cast<LPARAM>(spin));
}

// What dragging the thumb does: move it, then tell the dialog.
void PanelDriver::MoveSlider(int position) {
    HWND slider = Control(IDC_POSITION);
    Send(slider, TBM_SETPOS, TRUE, position);
    // The message has 16 bits for the position, while TBM_SETPOS takes more: 70000 would reach the
    // dialog as 4464.
    Send(dialog_, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
         reinterpret_cast<LPARAM>(slider));
}
