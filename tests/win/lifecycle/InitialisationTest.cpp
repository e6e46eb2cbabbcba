// What OnInitDialog leaves behind: the version queries, the spin's range, the refresh
// timer, the icons, and the panel's state before the first refresh.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// Gives each test a fresh player and a panel whose OnInitDialog has already run. The player is
// declared first, so its window exists before the panel is created and outlives the panel's
// destruction in TearDown.
class Initialisation : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(m_panel.Create()); }
    void TearDown() override { m_panel.DestroyWindow(); }
    HWND Item(int id) const { return ::GetDlgItem(m_panel.GetSafeHwnd(), id); }

    ScriptedPlayer m_player; // answers 5.1.10: no warning
    CQuaveraControlDlg m_panel;
};

// The player's log is not cleared after SetUp, so it holds whatever the panel has sent since its
// creation. Nothing here pumps messages, so no timer tick adds queries of its own.
TEST_F(Initialisation, AsksTheVersionOnceEachInOrderWithNoReplyWindow) {
    const std::vector<RecordedMessage> expected = {
        {WM_PLAYER_QUERY, 0, PQ_VERSION_MAJOR},
        {WM_PLAYER_QUERY, 0, PQ_VERSION_MINOR},
        {WM_PLAYER_QUERY, 0, PQ_VERSION_BUILD},
    };
    EXPECT_TRUE(SameSequence(expected, m_player.Messages()));
    EXPECT_EQ(m_panel.m_hPlayerWnd, m_player.hwnd());
}

TEST_F(Initialisation, VolumeSpinRangesFromZeroUpToHundred) {
    // One message answers both limits: upper in the low word, lower in the high word.
    EXPECT_EQ(m_panel.m_spinVolume.SendMessage(UDM_GETRANGE), MAKELONG(100, 0));
}

TEST_F(Initialisation, RefreshTimerRunsOnThePanel) {
    // KillTimer succeeds only if this window has a timer with this id, so success shows that it
    // was running; it also stops it.
    EXPECT_TRUE(::KillTimer(m_panel.GetSafeHwnd(), REFRESH_TIMER_ID));
}

TEST_F(Initialisation, ApplicationIconIsBigAndSmallIconAtStandardSize) {
    ASSERT_NE(m_panel.m_hIcon, nullptr);
    EXPECT_EQ((HICON)m_panel.SendMessage(WM_GETICON, ICON_BIG), m_panel.m_hIcon);
    EXPECT_EQ((HICON)m_panel.SendMessage(WM_GETICON, ICON_SMALL), m_panel.m_hIcon);
    EXPECT_EQ((HICON)m_panel.SendMessage(WM_QUERYDRAGICON), m_panel.m_hIcon);

    // GetIconInfo makes new bitmaps for the mask and the colours, which the caller has to delete.
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(m_panel.m_hIcon, &info));
    BITMAP mask{};
    ::GetObjectA(info.hbmMask, sizeof mask, &mask);
    // The mask is as wide as the icon, but a black-and-white icon's mask is twice as tall, so the
    // width is the measure to compare.
    EXPECT_EQ(mask.bmWidth, ::GetSystemMetrics(SM_CXICON));
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
}

std::vector<std::string> Items(CComboBox& list) {
    std::vector<std::string> items;
    char text[64];
    for (int i = 0; i < list.GetCount(); ++i) {
        // CB_GETLBTEXT takes no buffer size: items read here must be at most 63 characters plus
        // the closing zero. The longest one expected below has 11.
        list.SendMessage(CB_GETLBTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

TEST_F(Initialisation, PanelStartsEmptyWithTheModeListsFilled) {
    CEdit* edits[] = {&m_panel.m_editStatus,     &m_panel.m_editTrackNumber,
                      &m_panel.m_editTrackCount, &m_panel.m_editVolume,
                      &m_panel.m_editTime,       &m_panel.m_editTitle,
                      &m_panel.m_editFileName,   &m_panel.m_editArtist};
    for (CEdit* edit : edits) {
        CString text;
        edit->GetWindowText(text);
        EXPECT_TRUE(text.IsEmpty()) << (const char*)text;
    }
    EXPECT_EQ(Items(m_panel.m_comboRepeat),
              (std::vector<std::string>{"No Repeat", "Repeat This", "Repeat All"}));
    EXPECT_EQ(Items(m_panel.m_comboRandom),
              (std::vector<std::string>{"No Random", "Random", "Program"}));
    // -1 is CB_ERR: the list has items but none is selected.
    EXPECT_EQ(m_panel.m_comboRepeat.GetCurSel(), -1);
    EXPECT_EQ(m_panel.m_comboRandom.GetCurSel(), -1);
    EXPECT_EQ(m_panel.m_comboTracks.GetCount(), 0);
    EXPECT_EQ(m_panel.m_comboDrives.GetCount(), 0);
    EXPECT_TRUE(m_panel.m_comboDrives.IsWindowEnabled());
    EXPECT_EQ(::IsDlgButtonChecked(m_panel.GetSafeHwnd(), IDC_FILE_MODE), 0u);
    EXPECT_EQ(::IsDlgButtonChecked(m_panel.GetSafeHwnd(), IDC_DISC_MODE), 0u);
    EXPECT_EQ(m_panel.m_checkMute.GetCheck(), 0);
}

TEST_F(Initialisation, SpinSitsAtTheRightEdgeOfTheVolumeBox) {
    // In dialog units: left, top, left + width, top + height. MapDialogRect turns them into pixels
    // using the panel's font, so the comparisons below hold at other font sizes too.
    RECT templateVolume{66, 140, 66 + 40, 140 + 14};
    ::MapDialogRect(m_panel.GetSafeHwnd(), &templateVolume);
    RECT spin{}, volume{};
    ::GetWindowRect(Item(IDC_VOLUME_SPIN), &spin);
    ::GetWindowRect(Item(IDC_VOLUME), &volume);
    ::MapWindowPoints(nullptr, m_panel.GetSafeHwnd(), (POINT*)&spin, 2);
    ::MapWindowPoints(nullptr, m_panel.GetSafeHwnd(), (POINT*)&volume, 2);
    // Against the inside of the box's right edge (its border may overlap), wherever the
    // template put the spin itself (x 110, beyond the box).
    EXPECT_LE(spin.right, templateVolume.right);
    // Together with the check above this allows 2 pixels of play: for a mapped right edge of 212,
    // the spin may end at 210, 211 or 212.
    EXPECT_GE(spin.right, templateVolume.right - 2);
    EXPECT_LE(volume.right, spin.left + 2) << "the volume box is narrowed by the spin";
    EXPECT_LT(volume.left, spin.left);
    EXPECT_EQ(spin.top, volume.top);
}

// BM_CLICK acts as a press and release, so the button notifies the panel as it would for a user;
// BM_SETCHECK would only change the mark. Both buttons start unchecked, so the first click gives
// the second something to clear, and the third checks the opposite direction.
TEST_F(Initialisation, DiscModeClickClearsFileModeAndBack) {
    HWND fileMode = Item(IDC_FILE_MODE), discMode = Item(IDC_DISC_MODE);
    ::SendMessageA(fileMode, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageA(fileMode, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessageA(discMode, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageA(discMode, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(fileMode, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ::SendMessageA(fileMode, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageA(discMode, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

} // namespace
