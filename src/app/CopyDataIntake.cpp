// The records the player sends back: texts, the track list, the list key and the drives.
// A record's payload belongs to the sender and lives only during this call; everything kept
// is copied. Records may arrive nested inside any of the panel's own sends to the player.
#include "QuaveraControlDlg.h"
#include "ListRefill.h"
#include "QuaveraProtocol.h"
#include "RecordParsing.h"
#include "TextCompare.h"
#include "XDoubleZeroString.h"
#include "resource.h"

BOOL CQuaveraControlDlg::OnCopyData(CWnd* sender, COPYDATASTRUCT* record) {
    m_playerLink.RecordArrived();
    switch (record->dwData) {
    case CD_FILENAME:
        SetTextIfChanged(m_editFileName, RecordText(record->lpData, record->cbData));
        break;
    case CD_TITLE:
        SetTextIfChanged(m_editTitle, RecordText(record->lpData, record->cbData));
        break;
    case CD_ARTIST:
        SetTextIfChanged(m_editArtist, RecordText(record->lpData, record->cbData));
        break;
    case CD_TRACKLIST:
        TakeTrackList(*record);
        break;
    case CD_LISTKEY:
        TakeListKey(*record);
        break;
    case CD_DRIVES:
        TakeDrives(*record);
        break;
    default:
        break;
    }
    return CWnd::OnCopyData(sender, record);
}

// A list of many thousands of items is refilled with the list's storage reserved up front and
// without repainting after every item; one repaint follows. Items keep the player's order.
void CQuaveraControlDlg::TakeTrackList(const COPYDATASTRUCT& record) {
    XDoubleZeroString tracks;
    // Out of memory stops the read; the items read until then are shown.
    ReadTrackList(record.lpData, record.cbData, tracks);
    ListRefill refill(m_comboTracks, tracks.GetCount(), record.cbData);
    for (int i = 0; i < tracks.GetCount(); ++i)
        m_comboTracks.AddString(tracks.GetAt(i));
}

// The key is stored before the track list is asked for, so a key that arrives nested inside
// that request is compared with the new one.
void CQuaveraControlDlg::TakeListKey(const COPYDATASTRUCT& record) {
    const CString key = RecordText(record.lpData, record.cbData);
    if (SameTextIgnoringCase(key, m_strListKey))
        return;
    m_strListKey = key;
    m_playerLink.Query(m_hPlayerWnd, (WPARAM)GetSafeHwnd(), PQ_SEND_TRACKLIST);
    UpdateMediaMode();
}

// Each item carries its letter's byte as signed 8-bit data; the current drive is the first
// such item.
void CQuaveraControlDlg::TakeDrives(const COPYDATASTRUCT& record) {
    {
        // One item per byte; each text is a letter, a colon and the terminator.
        ListRefill refill(m_comboDrives, (int)record.cbData, record.cbData * sizeof "C:");
        for (const DriveItem& drive : ReadDriveItems(record.lpData, record.cbData)) {
            const int index = m_comboDrives.AddString(drive.text);
            if (index >= 0)
                m_comboDrives.SetItemData(index, (DWORD_PTR)drive.data);
        }
    }
    const LONG current = m_playerLink.Query(m_hPlayerWnd, 0, PQ_CURRENT_DRIVE);
    for (int i = 0; i < m_comboDrives.GetCount(); ++i) {
        if (IsCurrentDrive((long)m_comboDrives.GetItemData(i), current)) {
            m_comboDrives.SetCurSel(i);
            return;
        }
    }
}

// Follows the player's file-or-disc mode; an answer that is neither changes nothing.
void CQuaveraControlDlg::UpdateMediaMode() {
    if (!::IsWindow(m_hPlayerWnd))
        return;
    switch (m_playerLink.Query(m_hPlayerWnd, 0, PQ_MEDIA_MODE)) {
    case MEDIA_FILE:
        CheckRadioButton(IDC_FILE_MODE, IDC_DISC_MODE, IDC_FILE_MODE);
        m_comboDrives.EnableWindow(FALSE);
        break;
    case MEDIA_DISC:
        CheckRadioButton(IDC_FILE_MODE, IDC_DISC_MODE, IDC_DISC_MODE);
        m_comboDrives.EnableWindow(TRUE);
        if (m_comboDrives.GetCount() == 0)
            m_playerLink.Query(m_hPlayerWnd, (WPARAM)GetSafeHwnd(), PQ_SEND_DRIVES);
        break;
    default:
        break;
    }
}
