// The control classes: thin wrappers, one message per operation.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "Wnd.h"

// Refuses margins that leave the text no room: Wine's edit control loops for good on the next
// text set into it, and any program can send a control EM_SETMARGINS. Other margins apply.
class CEdit : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool LeavesNoRoom(WPARAM which, LPARAM margins);
};

class CButton : public CWnd {
public:
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int state) { SendMessage(BM_SETCHECK, (WPARAM)state); }
};

class CComboBox : public CWnd {
public:
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int AddString(LPCSTR text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
    int SetItemData(int index, DWORD_PTR data) {
        return (int)SendMessage(CB_SETITEMDATA, (WPARAM)index, (LPARAM)data);
    }
    DWORD_PTR GetItemData(int index) const {
        return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)index);
    }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // An index that names no item leaves no item selected (Wine keeps the old one otherwise).
    int SetCurSel(int index);
    // Reserves room before a large refill; see CB_INITSTORAGE.
    int InitStorage(int items, UINT bytes) {
        return (int)SendMessage(CB_INITSTORAGE, (WPARAM)items, (LPARAM)bytes);
    }
};

// Keeps its buddy among the windows of its own dialog: the spin writes its position into its
// buddy's text, and any program can send it UDM_SETBUDDY with a window of another program (the
// player's, whose title the panel then overwrote, so that nobody found the player any more).
// A buddy of the same dialog, or none, applies.
class CSpinButtonCtrl : public CWnd {
public:
    // Limits travel as 16 bits each: upper in the low word, lower in the high word.
    void SetRange(short lower, short upper) {
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
    }
    // The whole value: position in the low word, nonzero high word on error.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
    int SetPos(int position) { return (int)SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0)); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool InOwnDialog(HWND window) const;
};

// Keeps at most kMostTics automatic tick marks: a range and a frequency that ask for tens of
// millions (any program can send them) make Wine's trackbar work for seconds, or write past
// what it could allocate. A frequency that would give more is raised, before a range change
// too, so the range itself always applies.
class CSliderCtrl : public CWnd {
public:
    static constexpr long long kMostTics = 250000;

    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, (WPARAM)redraw, (LPARAM)minimum);
        SendMessage(TBM_SETRANGEMAX, (WPARAM)redraw, (LPARAM)maximum);
    }
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, (WPARAM)frequency); }
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, (LPARAM)position); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    long long RangeMin() { return (long long)DefWindowProc(TBM_GETRANGEMIN, 0, 0); }
    long long RangeMax() { return (long long)DefWindowProc(TBM_GETRANGEMAX, 0, 0); }
    // The span a range message leaves, or -1 for any other message.
    long long SpanAfter(UINT message, LPARAM lParam);
    DWORD_PTR m_ticFrequency = 1; // a new trackbar marks every position
};
