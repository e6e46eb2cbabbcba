// The panel: one dialog that mirrors the player and sends it commands.
#pragma once
#include "Framework.h"
#include "PlayerLink.h"

// OnTimer runs the refresh cycle only for this id, though every timer event it gets still goes on
// to CWnd::OnTimer.
#define REFRESH_TIMER_ID 500

class CQuaveraControlDlg : public CDialog {
public:
    explicit CQuaveraControlDlg(CWnd* parent = nullptr);

    // Bound controls, in binding order.
    CEdit m_editStatus;
    CButton m_radioFileMode;
    CComboBox m_comboDrives;
    CComboBox m_comboTracks;
    // In this combo and the repeat combo the selection index is compared directly with the
    // player's answer, so the order of the items must follow the player's mode numbers.
    CComboBox m_comboRandom;
    CComboBox m_comboRepeat;
    CButton m_checkMute;
    CEdit m_editTrackNumber;
    CEdit m_editTrackCount;
    CSpinButtonCtrl m_spinVolume;
    CEdit m_editVolume;
    // Range and position are whole seconds, the player's milliseconds divided by 1000, so an item
    // of 2500 ms ends at 2.
    CSliderCtrl m_sliderPosition;
    CEdit m_editTime;
    CEdit m_editTitle;
    CEdit m_editFileName;
    CEdit m_editArtist;

    HICON m_hIcon;
    // Looked up again at each refresh, so between refreshes it can name a window that is gone;
    // UpdateTrackInfo and UpdateVolume test it with IsWindow before asking.
    HWND m_hPlayerWnd = nullptr;
    // Every send to the player goes through this link.
    PlayerLink m_playerLink;
    CString m_strListKey;

    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Lifecycle.
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Refresh cycle.
    void OnTimer(UINT_PTR timerId);
    void UpdateTrackInfo();
    void UpdateVolume();
    // Shows minutes and seconds without hours: 3,725,000 ms becomes 3725 s and then 62:05.
    void UpdateTime();
    void UpdatePlayState();
    void UpdateRepeatMode();
    void UpdateRandomMode();
    void RequestListKey();
    // Reads the control first, which spares it a rewrite on ticks where its text has not changed.
    void SetTextIfChanged(CWnd& control, LPCSTR text);

    // Copy-data intake.
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* record);
    void UpdateMediaMode();
    void TakeTrackList(const COPYDATASTRUCT& record);
    void TakeListKey(const COPYDATASTRUCT& record);
    void TakeDrives(const COPYDATASTRUCT& record);

    // Commands.
    void OnPrevious();
    void OnRewind();
    void OnStop();
    void OnPlayPause();
    void OnFastForward();
    void OnNext();
    void OnMute();
    void OnOpen();
    void OnEject();
    void OnRunPlayer();
    void OnClosePlayer();
    void OnMinimizeRestore();
    void OnTrayRestore();
    void OnFileMode();
    void OnDiscMode();
    void OnSelEndOkRepeat();
    void OnSelEndOkRandom();
    void OnSelEndOkTracks();
    void OnSelEndOkDrives();
    void OnVScroll(UINT code, UINT position, CWnd* source);
    void OnHScroll(UINT code, UINT position, CWnd* source);
};
