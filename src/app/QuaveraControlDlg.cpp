// The panel's lifecycle: construction, binding, initialisation, painting while minimised,
// and its event table. The handlers live in RefreshCycle, CopyDataIntake and PanelCommands.
#include "QuaveraControlDlg.h"
#include "IconPlacement.h"
#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "VersionAnswer.h"
#include "resource.h"

// The icon comes from the application object, so that must exist before a panel is constructed.
CQuaveraControlDlg::CQuaveraControlDlg(CWnd* parent)
    : CDialog(IDD_CONTROL_DIALOG, parent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

// The first exchange, run by CDialog::OnInitDialog, attaches each member to its control in the
// template. Before that the members have no window and must not be used.
void CQuaveraControlDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS, m_editStatus);
    DDX_Control(pDX, IDC_FILE_MODE, m_radioFileMode);
    DDX_Control(pDX, IDC_DRIVES, m_comboDrives);
    DDX_Control(pDX, IDC_TRACKS, m_comboTracks);
    DDX_Control(pDX, IDC_RANDOM, m_comboRandom);
    DDX_Control(pDX, IDC_REPEAT, m_comboRepeat);
    DDX_Control(pDX, IDC_MUTE, m_checkMute);
    DDX_Control(pDX, IDC_TRACK_NUMBER, m_editTrackNumber);
    DDX_Control(pDX, IDC_TRACK_COUNT, m_editTrackCount);
    DDX_Control(pDX, IDC_VOLUME_SPIN, m_spinVolume);
    DDX_Control(pDX, IDC_VOLUME, m_editVolume);
    DDX_Control(pDX, IDC_POSITION, m_sliderPosition);
    DDX_Control(pDX, IDC_TIME, m_editTime);
    DDX_Control(pDX, IDC_TITLE, m_editTitle);
    DDX_Control(pDX, IDC_FILENAME, m_editFileName);
    DDX_Control(pDX, IDC_ARTIST, m_editArtist);
}

// The lists report CBN_SELENDOK, which comes when the user accepts a choice and not when code sets
// the selection. Showing the player's state in a list therefore sends no command back.
BEGIN_MESSAGE_MAP(CQuaveraControlDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_EJECT, &CQuaveraControlDlg::OnEject)
ON_BN_CLICKED(IDC_CLOSE_PLAYER, &CQuaveraControlDlg::OnClosePlayer)
ON_BN_CLICKED(IDC_FAST_FORWARD, &CQuaveraControlDlg::OnFastForward)
ON_BN_CLICKED(IDC_MUTE, &CQuaveraControlDlg::OnMute)
ON_BN_CLICKED(IDC_NEXT, &CQuaveraControlDlg::OnNext)
ON_BN_CLICKED(IDC_OPEN, &CQuaveraControlDlg::OnOpen)
ON_BN_CLICKED(IDC_PLAY_PAUSE, &CQuaveraControlDlg::OnPlayPause)
ON_BN_CLICKED(IDC_PREVIOUS, &CQuaveraControlDlg::OnPrevious)
ON_BN_CLICKED(IDC_REWIND, &CQuaveraControlDlg::OnRewind)
ON_BN_CLICKED(IDC_STOP, &CQuaveraControlDlg::OnStop)
ON_WM_COPYDATA()
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_RUN_PLAYER, &CQuaveraControlDlg::OnRunPlayer)
ON_CBN_SELENDOK(IDC_RANDOM, &CQuaveraControlDlg::OnSelEndOkRandom)
ON_CBN_SELENDOK(IDC_REPEAT, &CQuaveraControlDlg::OnSelEndOkRepeat)
ON_CBN_SELENDOK(IDC_TRACKS, &CQuaveraControlDlg::OnSelEndOkTracks)
ON_BN_CLICKED(IDC_FILE_MODE, &CQuaveraControlDlg::OnFileMode)
ON_BN_CLICKED(IDC_DISC_MODE, &CQuaveraControlDlg::OnDiscMode)
ON_CBN_SELENDOK(IDC_DRIVES, &CQuaveraControlDlg::OnSelEndOkDrives)
ON_BN_CLICKED(IDC_MINIMIZE_RESTORE, &CQuaveraControlDlg::OnMinimizeRestore)
ON_BN_CLICKED(IDC_TRAY_RESTORE, &CQuaveraControlDlg::OnTrayRestore)
END_MESSAGE_MAP()

BOOL CQuaveraControlDlg::OnInitDialog() {
    // Must come first: it binds the control members used below.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // An up-down control starts with its range reversed, 100 to 0; this order makes the up arrow
    // raise the volume.
    m_spinVolume.SetRange(0, 100);
    // The timer already runs while the warning below is open, since a message box dispatches
    // messages. A refresh can thus come before this method returns, so whatever it needs must be
    // set up above this line.
    SetTimer(REFRESH_TIMER_ID, PlayerFacts::kRefreshPeriodMs, nullptr);

    // Kept in the member because the command and record handlers send to it. With no player found,
    // the queries below simply answer 0.
    m_hPlayerWnd = m_playerLink.Find();
    const int major = VersionPart(m_playerLink.Query(m_hPlayerWnd, 0, PQ_VERSION_MAJOR));
    const int minor = VersionPart(m_playerLink.Query(m_hPlayerWnd, 0, PQ_VERSION_MINOR));
    const int build = VersionPart(m_playerLink.Query(m_hPlayerWnd, 0, PQ_VERSION_BUILD));
    // The box is modal, so initialisation waits here until the user dismisses it.
    if (PlayerFacts::IsOlderThanMinimum(major, minor, build))
        MessageBox("To enable all features of this program, please use Quavera 5.1.10 or later",
                   "Warning", MB_OK);
    // TRUE lets the system give the focus to the first control.
    return TRUE;
}

void CQuaveraControlDlg::OnPaint() {
    // The normal case leaves before a CPaintDC exists. Constructing one validates the update
    // region, and the base class would then find nothing left to paint.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    // Has the background filled in first, so the icon is not drawn over old pixels.
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    RECT client{};
    GetClientRect(&client);
    // A client 36 wide and an icon 32 wide give (36 - 32 + 1) / 2 = 2.
    const int x = CentredIconOffset(client.right - client.left, ::GetSystemMetrics(SM_CXICON));
    const int y = CentredIconOffset(client.bottom - client.top, ::GetSystemMetrics(SM_CYICON));
    dc.DrawIcon(x, y, m_hIcon);
}

// The system shows this as the cursor while the minimised panel is dragged.
HCURSOR CQuaveraControlDlg::OnQueryDragIcon() {
    // Icon and cursor handles are interchangeable in Win32, so the cast makes no copy and the
    // handle remains the panel's.
    return static_cast<HCURSOR>(m_hIcon);
}
