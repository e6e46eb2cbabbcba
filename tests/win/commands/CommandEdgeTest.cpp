// The edges of the commands: list arguments counted from 1 and cut to 16 bits,
// a slider position beyond 16 bits, mute and mode clicks that repeat, and scroll
// notifications from controls that are not the panel's spin or slider.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "CommandCases.h"
#include "QuaveraProtocol.h"
#include "UserInput.h"
#include "resource.h"

namespace {

// Both parameters are 16 bits wide, so an expected argument is already cut when it reaches
// MAKELONG, which puts it above the code.
RecordedMessage Command(WORD code, WORD argument) {
    return {WM_PLAYER_COMMAND, 0, MAKELONG(code, argument)};
}

// Compares with all the player has recorded since the fixture cleared its log, so the expected
// list must cover every message of the test.
void ExpectReceived(PanelFixture& f, const std::vector<RecordedMessage>& expected) {
    EXPECT_TRUE(SameSequence(expected, f.Player().Messages()));
}

// One choice in one list. The entry counts from 0, while the argument is what the message must
// carry: the entry plus 1, or the drive's letter.
struct ListChoice {
    const char* name;
    int list;
    int entry; // negative: confirmed with no entry selected
    WORD code;
    WORD argument;
};

// clang-format off
const ListChoice kListChoices[] = {
    {"NoRepeat",          IDC_REPEAT, 0,  PC_SET_REPEAT,   1},
    {"RepeatAll",         IDC_REPEAT, 2,  PC_SET_REPEAT,   3},
    {"NoRandom",          IDC_RANDOM, 0,  PC_SET_RANDOM,   1},
    {"Program",           IDC_RANDOM, 2,  PC_SET_RANDOM,   3},
    {"FirstTrack",        IDC_TRACKS, 0,  PC_PLAY,         1},
    {"ThirdTrack",        IDC_TRACKS, 2,  PC_PLAY,         3},
    {"NoTrackIsPlayPause",IDC_TRACKS, -1, PC_PLAY,         0},
    {"DriveD",            IDC_DRIVES, 1,  PC_SELECT_DRIVE, 'D'},
    {"NoDriveIsAllOnes",  IDC_DRIVES, -1, PC_SELECT_DRIVE, 0xFFFF},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const ListChoice& c) {
    return out << c.name;
}

class ListChoiceArgument : public ::testing::TestWithParam<ListChoice> {};

// With nothing selected the entry is -1. The rows then expect 0 for the tracks, which is -1 plus
// 1, and 0xFFFF for the drives, which is -1 cut to 16 bits.
TEST_P(ListChoiceArgument, IsTheEntrysNumberOrDriveCutTo16Bits) {
    PanelFixture f;
    const ListChoice& choice = GetParam();
    // Both lists are filled whichever one the row uses, so the rows all start from the same panel.
    FillTracks(f);
    FillDrives(f);
    PickEntry(f.Item(choice.list), choice.entry);
    // Makes sure the pick took effect, or that nothing is selected for a negative entry, before
    // the message is judged.
    EXPECT_EQ(SendMessageA(f.Item(choice.list), CB_GETCURSEL, 0, 0),
              choice.entry < 0 ? CB_ERR : choice.entry);
    ExpectReceived(f, {Command(choice.code, choice.argument)});
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lists, ListChoiceArgument, ::testing::ValuesIn(kListChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderCommand, PositionBeyond16BitsKeepsItsLowBits) {
    PanelFixture f;
    CSliderCtrl& slider = f.Panel().m_sliderPosition;
    slider.SetRange(0, 70000);
    // 65540 is 0x10004, just past 16 bits. The range has to be widened first or the trackbar would
    // hold the position at its old maximum.
    slider.SetPos(65540);
    PressKey(f.Item(IDC_POSITION), VK_RIGHT);
    ASSERT_EQ(slider.GetPos(), 65541);
    // One key press can give more than one notification, so the expected count is taken from the
    // log. Each message carries 65541 & 0xFFFF, which is 5.
    const size_t notifications =
        f.Sent().ScrollsFrom(f.Panel().GetSafeHwnd(), f.Item(IDC_POSITION)).size();
    ASSERT_GE(notifications, 1u);
    ExpectReceived(f,
                   std::vector<RecordedMessage>(notifications, Command(PC_SEEK, 65541 & 0xFFFF)));
}

// The two messages are the same: the command does not say whether the mark was set or cleared.
TEST(MuteCommand, SentWhicheverWayTheMarkWent) {
    PanelFixture f;
    Click(f.Item(IDC_MUTE));
    EXPECT_EQ(f.Panel().m_checkMute.GetCheck(), BST_CHECKED);
    Click(f.Item(IDC_MUTE));
    EXPECT_EQ(f.Panel().m_checkMute.GetCheck(), BST_UNCHECKED);
    ExpectReceived(f, {Command(PC_MUTE, 0), Command(PC_MUTE, 0)});
}

TEST(ModeCommand, ChosenButtonClickedAgainSendsAgain) {
    PanelFixture f;
    Click(f.Item(IDC_DISC_MODE));
    Click(f.Item(IDC_DISC_MODE));
    ExpectReceived(f, {{WM_PLAYER_SETMODE, PM_DISC, 0}, {WM_PLAYER_SETMODE, PM_DISC, 0}});
}

TEST(ClosePlayerCommand, LeavesThePlayerHandleForTheNextLookup) {
    PanelFixture f;
    const HWND before = f.Panel().m_hPlayerWnd;
    // Shows that the panel had found the player, so the last check cannot pass on two null
    // handles.
    ASSERT_EQ(before, f.Player().hwnd());
    Click(f.Item(IDC_CLOSE_PLAYER));
    EXPECT_EQ(f.Panel().m_hPlayerWnd, before);
}

// Scroll sources: the panel's own spin and slider, and controls of the same
// kinds that are not them, added to the dialog by the test; some of those bound
// to an object of their own, as any control of the panel is.
struct ScrollSource {
    const char* name;
    HWND (*make)(PanelFixture&); // the control, found or created
    void (*use)(HWND control);
    RecordedMessage perNotification; // message == 0: nothing is sent
    // When true, the test attaches a CWnd of its own, so MFC finds that lasting object for the
    // handle instead of making a temporary one.
    bool bindOwnObject;
};

// The null menu argument gives the control the id 0. As a child window it is destroyed with the
// panel.
HWND AddChild(PanelFixture& f, const char* windowClass, DWORD style) {
    return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 80,
                           f.Panel().GetSafeHwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
}

// clang-format off
const ScrollSource kScrollSources[] = {
    {"VolumeSpin",
     [](PanelFixture& f) { f.Panel().m_spinVolume.SetPos(7); return f.Item(IDC_VOLUME_SPIN); },
     ClickSpinUp, Command(PC_SET_VOLUME, 8), false},
    {"PositionSlider",
     [](PanelFixture& f) { return f.Item(IDC_POSITION); },
     [](HWND slider) { PressKey(slider, VK_RIGHT); }, Command(PC_SEEK, 1), false},
    {"OtherTrackbarWithObject",
     [](PanelFixture& f) { return AddChild(f, TRACKBAR_CLASSA, TBS_HORZ); },
     [](HWND bar) { PressKey(bar, VK_RIGHT); }, {}, true},
    {"OtherVerticalTrackbar",
     [](PanelFixture& f) { return AddChild(f, TRACKBAR_CLASSA, TBS_VERT); },
     [](HWND bar) { PressKey(bar, VK_DOWN); }, {}, false},
    {"ScrollBarWithObject",
     [](PanelFixture& f) { return AddChild(f, "SCROLLBAR", SBS_VERT); },
     [](HWND bar) { PressKey(bar, VK_DOWN); }, {}, true},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const ScrollSource& s) {
    return out << s.name;
}

class ScrollNotification : public ::testing::TestWithParam<ScrollSource> {};

// Makes the control, uses it, then compares three records: what the control notified, what the
// player received and what reached the dialog procedure.
TEST_P(ScrollNotification, SendsOnlyForThePanelsOwnControlAndAlwaysReachesBaseHandling) {
    PanelFixture f;
    const ScrollSource& source = GetParam();
    const HWND control = source.make(f);
    ASSERT_NE(control, nullptr);
    // Stays in scope until the test ends, so the handle is still bound while the notifications are
    // handled.
    CWnd ownObject;
    if (source.bindOwnObject) {
        ASSERT_TRUE(ownObject.Attach(control));
    }
    // Has to be in place before the control is used. Being declared after the fixture, it is
    // destroyed first and restores the dialog procedure while the dialog still exists.
    DefaultProcessingLog defaulted(f.Panel().GetSafeHwnd());

    source.use(control);

    const MessageSequence notified = f.Sent().ScrollsFrom(f.Panel().GetSafeHwnd(), control);
    ASSERT_GE(notified.size(), 1u) << "the control sent no scroll notification";
    // A row with message 0 expects an empty list; any other expects its message once per
    // notification. The spin starts at 7, so each of its messages carries 8.
    const std::vector<RecordedMessage> expected =
        source.perNotification.message
            ? std::vector<RecordedMessage>(notified.size(), source.perNotification)
            : std::vector<RecordedMessage>{};
    ExpectReceived(f, expected);

    // Holds for the panel's own controls too: sending a command must not keep the notification
    // from the default handling.
    EXPECT_TRUE(SameSequence(notified, defaulted.Scrolls())) << "(expected: what was notified)";
}

INSTANTIATE_TEST_SUITE_P(Sources, ScrollNotification, ::testing::ValuesIn(kScrollSources),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
