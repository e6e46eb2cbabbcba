// Reads the panel's controls from outside its process, as an accessibility tool would, and
// measures how quickly its window answers.
#pragma once
#include <windows.h>
#include <string>

class PanelView {
public:
    explicit PanelView(HWND dialog = nullptr) : m_dialog(dialog) {}
    HWND Dialog() const { return m_dialog; }

    std::string Text(int controlId) const;
    // Items of a list, or -1 when the panel does not answer.
    long ItemCount(int comboId) const;

    // Milliseconds until a sent WM_NULL comes back, or -1 when not within `timeoutMs`. A
    // window that waits in a send of its own still answers sent messages, so this shows a
    // window that is stuck for good rather than one that is busy.
    double SentRoundTripMs(DWORD timeoutMs) const;

    // Milliseconds a message posted now waits in the panel's queue before it is handled, or -1
    // when not within `timeoutMs`. Input, painting and timer ticks wait the same way, so this
    // is the time the user finds the panel frozen. It posts DM_SETDEFID with an id that no
    // control has and polls DM_GETDEFID; RestoreDefaultId puts the first id back.
    double QueuedRoundTripMs(DWORD timeoutMs);
    void RestoreDefaultId();

private:
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
                 bool* answered = nullptr) const;

    HWND m_dialog;
    WORD m_token = 0;
    LRESULT m_originalDefId = -1;
};
