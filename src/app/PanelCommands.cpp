// What each user action on the panel sends to the player. The handlers change
// nothing themselves: the next refresh shows the player's new state. No handler
// tests the player handle first; a send to no window simply answers 0.
#include "QuaveraControlDlg.h"
#include <shellapi.h>
#include "QuaveraProtocol.h"

// clang-format off
void CQuaveraControlDlg::OnPrevious()        { m_playerLink.Command(m_hPlayerWnd, PC_PREVIOUS, 0); }
void CQuaveraControlDlg::OnRewind()          { m_playerLink.Command(m_hPlayerWnd, PC_REWIND, 0); }
void CQuaveraControlDlg::OnStop()            { m_playerLink.Command(m_hPlayerWnd, PC_STOP, 0); }
void CQuaveraControlDlg::OnPlayPause()       { m_playerLink.Command(m_hPlayerWnd, PC_PLAY, 0); }
void CQuaveraControlDlg::OnFastForward()     { m_playerLink.Command(m_hPlayerWnd, PC_FAST_FORWARD, 0); }
void CQuaveraControlDlg::OnNext()            { m_playerLink.Command(m_hPlayerWnd, PC_NEXT, 0); }
void CQuaveraControlDlg::OnMute()            { m_playerLink.Command(m_hPlayerWnd, PC_MUTE, 0); }
void CQuaveraControlDlg::OnOpen()            { m_playerLink.Command(m_hPlayerWnd, PC_OPEN, 0); }
void CQuaveraControlDlg::OnEject()           { m_playerLink.Command(m_hPlayerWnd, PC_EJECT, 0); }
void CQuaveraControlDlg::OnClosePlayer()     { m_playerLink.Command(m_hPlayerWnd, PC_CLOSE_PLAYER, 0); }
void CQuaveraControlDlg::OnMinimizeRestore() { m_playerLink.Command(m_hPlayerWnd, PC_MINIMIZE_RESTORE, 0); }
void CQuaveraControlDlg::OnTrayRestore()     { m_playerLink.Command(m_hPlayerWnd, PC_TRAY_RESTORE, 0); }

void CQuaveraControlDlg::OnFileMode()        { m_playerLink.SetMode(m_hPlayerWnd, PM_FILE); }
void CQuaveraControlDlg::OnDiscMode()        { m_playerLink.SetMode(m_hPlayerWnd, PM_DISC); }
// clang-format on

// The player counts list entries from 1; no selection (-1) thus sends 0.
void CQuaveraControlDlg::OnSelEndOkRepeat() {
    m_playerLink.Command(m_hPlayerWnd, PC_SET_REPEAT, m_comboRepeat.GetCurSel() + 1);
}
void CQuaveraControlDlg::OnSelEndOkRandom() {
    m_playerLink.Command(m_hPlayerWnd, PC_SET_RANDOM, m_comboRandom.GetCurSel() + 1);
}
void CQuaveraControlDlg::OnSelEndOkTracks() {
    m_playerLink.Command(m_hPlayerWnd, PC_PLAY, m_comboTracks.GetCurSel() + 1);
}
// Each entry carries its drive letter as item data; no selection reads -1.
void CQuaveraControlDlg::OnSelEndOkDrives() {
    const DWORD_PTR letter = m_comboDrives.GetItemData(m_comboDrives.GetCurSel());
    m_playerLink.Command(m_hPlayerWnd, PC_SELECT_DRIVE, (int)letter);
}

// Every notification of the spin sends, the value read back from the control.
void CQuaveraControlDlg::OnVScroll(UINT code, UINT position, CWnd* source) {
    if (source == &m_spinVolume)
        m_playerLink.Command(m_hPlayerWnd, PC_SET_VOLUME, m_spinVolume.GetPos());
    CWnd::OnVScroll(code, position, source);
}
// Every notification of the slider sends, during a drag and at its end.
void CQuaveraControlDlg::OnHScroll(UINT code, UINT position, CWnd* source) {
    if (source == &m_sliderPosition)
        m_playerLink.Command(m_hPlayerWnd, PC_SEEK, m_sliderPosition.GetPos());
    CWnd::OnHScroll(code, position, source);
}

// The shell resolves the bare name; a failed launch is as silent as a lost send.
void CQuaveraControlDlg::OnRunPlayer() {
    ShellExecuteA(GetSafeHwnd(), "open", PLAYER_LAUNCH_NAME, nullptr, nullptr, SW_SHOWDEFAULT);
}
