// The refresh tick: re-find the player, ask it everything, and bring each control into line,
// writing a control only when what it shows differs from the answer. The controls themselves
// are the memory of the last answers; the cycle keeps no state of its own.
#include "QuaveraControlDlg.h"
#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "TextCompare.h"

namespace {

// Answers are signed 32-bit numbers; a send that reached nobody answers 0.
int Ask(PlayerLink& link, HWND player, HWND reply, LPARAM code) {
    return (int)link.Query(player, (WPARAM)reply, code);
}

CString Decimal(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

// The refresh timer's own events wait in the queue until the panel is idle. A refresh request
// that arrives while the panel waits on the player was sent into that wait by another program;
// it is dropped, not run inside the tick or handler that waits: the running tick, or the next
// one within a period, shows the same, and a stream of such requests cannot nest ticks
// without end.
void CQuaveraControlDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == REFRESH_TIMER_ID && !m_playerLink.Waiting()) {
        m_hPlayerWnd = m_playerLink.Find();
        UpdateTrackInfo();
        UpdateVolume();
        UpdateTime();
        UpdatePlayState();
        UpdateRepeatMode();
        UpdateRandomMode();
        RequestListKey();
    }
    CWnd::OnTimer(timerId);
}

// The three texts come back as records, handled by OnCopyData while we wait.
void CQuaveraControlDlg::UpdateTrackInfo() {
    if (!::IsWindow(m_hPlayerWnd))
        return;
    Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_SEND_FILENAME);
    Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_SEND_TITLE);
    Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_SEND_ARTIST);
    SetTextIfChanged(m_editTrackNumber,
                     Decimal(Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_TRACK_NUMBER)));
    SetTextIfChanged(m_editTrackCount,
                     Decimal(Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_TRACK_COUNT)));
}

// The spin's whole position is compared, so an error in its high half forces a rewrite.
void CQuaveraControlDlg::UpdateVolume() {
    if (!::IsWindow(m_hPlayerWnd))
        return;
    const int volume = Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_VOLUME);
    if (volume != m_spinVolume.GetPos()) {
        m_editVolume.SetWindowText(Decimal(volume));
        m_spinVolume.SetPos(volume);
    }
    const int mute = Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_MUTE);
    if (mute != m_checkMute.GetCheck())
        m_checkMute.SetCheck(mute);
}

// Runs without a player too: the zero answers reset the time and the slider.
void CQuaveraControlDlg::UpdateTime() {
    const int lengthSeconds = Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_LENGTH) / 1000;
    if (m_sliderPosition.GetRangeMax() != lengthSeconds) {
        m_sliderPosition.SetRange(0, lengthSeconds, FALSE);
        m_sliderPosition.SetTicFreq(10);
    }
    const int elapsedSeconds = Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_POSITION) / 1000;
    m_sliderPosition.SetPos(elapsedSeconds);
    CString time;
    time.Format("%02d:%02d", elapsedSeconds / 60, elapsedSeconds % 60);
    SetTextIfChanged(m_editTime, time);
}

// An unknown state, 0 from a missing player included, leaves the status as it is.
void CQuaveraControlDlg::UpdatePlayState() {
    const int state = Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_PLAY_STATE);
    if (const char* name = PlayerFacts::PlayStateName(state))
        SetTextIfChanged(m_editStatus, name);
}

void CQuaveraControlDlg::UpdateRepeatMode() {
    if (!::IsWindow(m_hPlayerWnd))
        return;
    const int mode = Ask(m_playerLink, m_hPlayerWnd, nullptr, PQ_REPEAT_MODE);
    if (mode != m_comboRepeat.GetCurSel())
        m_comboRepeat.SetCurSel(mode);
}

void CQuaveraControlDlg::UpdateRandomMode() {
    if (!::IsWindow(m_hPlayerWnd))
        return;
    const int mode = Ask(m_playerLink, m_hPlayerWnd, nullptr, PQ_RANDOM_MODE);
    if (mode != m_comboRandom.GetCurSel())
        m_comboRandom.SetCurSel(mode);
}

// The key comes back as a record; OnCopyData decides whether the track list must be fetched.
void CQuaveraControlDlg::RequestListKey() {
    Ask(m_playerLink, m_hPlayerWnd, GetSafeHwnd(), PQ_SEND_LISTKEY);
}

void CQuaveraControlDlg::SetTextIfChanged(CWnd& control, LPCSTR text) {
    CString shown;
    control.GetWindowText(shown);
    if (!SameTextIgnoringCase(text, shown))
        control.SetWindowText(text);
}
