// The refresh tick against the real panel and a scripted player window on the same thread.
#include <gtest/gtest.h>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// A player in the middle of a track: every field of the panel has something to show.
void PlayingState(ScriptedPlayer& player) {
    // The explicit lengths include the terminating null: "song.mp3" has 8 characters, so the
    // record is 9 bytes long.
    player.SetRecord(PQ_SEND_FILENAME, CD_FILENAME, std::string("song.mp3", 9));
    player.SetRecord(PQ_SEND_TITLE, CD_TITLE, std::string("Song", 5));
    player.SetRecord(PQ_SEND_ARTIST, CD_ARTIST, std::string("Band", 5));
    player.SetAnswer(PQ_TRACK_NUMBER, 3);
    player.SetAnswer(PQ_TRACK_COUNT, 12);
    player.SetAnswer(PQ_VOLUME, 40);
    player.SetAnswer(PQ_MUTE, 1);
    // Times are in milliseconds and the panel shows whole seconds: 245000 gives a slider range of
    // 245, and 65500 gives thumb 65 and the time "01:05".
    player.SetAnswer(PQ_LENGTH, 245000);
    player.SetAnswer(PQ_POSITION, 65500);
    player.SetAnswer(PQ_PLAY_STATE, PS_PLAYING);
    player.SetAnswer(PQ_REPEAT_MODE, 2);
    player.SetAnswer(PQ_RANDOM_MODE, 1);
}

class RefreshCycle : public PanelWithPlayer {};

// The whole exchange is compared, so an added, missing or reordered query fails the test. The
// panel's window is passed because queries that ask for a record carry it in wParam as the place
// to reply to.
TEST_F(RefreshCycle, TickWithPlayerSendsTheThirteenQueriesInOrder) {
    PlayingState(player);
    const std::vector<RecordedMessage> expected = OneTickQueries((WPARAM)panel.hwnd());
    panel.Tick();
    EXPECT_TRUE(SameSequence(expected, player.Messages()));
    EXPECT_EQ(panel.dialog().m_hPlayerWnd, player.hwnd());
}

TEST_F(RefreshCycle, TickFillsEveryFieldThePlayerReports) {
    PlayingState(player);
    panel.Tick();
    EXPECT_EQ(panel.Text(IDC_FILENAME), "song.mp3");
    EXPECT_EQ(panel.Text(IDC_TITLE), "Song");
    EXPECT_EQ(panel.Text(IDC_ARTIST), "Band");
    EXPECT_EQ(panel.Text(IDC_TRACK_NUMBER), "3");
    EXPECT_EQ(panel.Text(IDC_TRACK_COUNT), "12");
    EXPECT_EQ(panel.Text(IDC_VOLUME), "40");
    EXPECT_TRUE(panel.IsChecked(IDC_MUTE));
    EXPECT_EQ(panel.RangeMax(), 245);
    EXPECT_EQ(panel.Thumb(), 65);
    EXPECT_EQ(panel.Text(IDC_TIME), "01:05");
    EXPECT_EQ(panel.Text(IDC_STATUS), "Playing");
    EXPECT_EQ(panel.CurSel(IDC_REPEAT), 2);
    EXPECT_EQ(panel.CurSel(IDC_RANDOM), 1);
}

// The first tick brings every control up to date, and the recorder is attached only afterwards.
// With unchanged answers the second tick must find nothing to rewrite, which avoids flicker and
// lost selections; the slider position is the one value set without a comparison. The list key,
// track list, media mode and drives are answered too, so those controls are covered as well.
TEST_F(RefreshCycle, SteadyTickWritesOnlyTheSliderPosition) {
    PlayingState(player);
    player.SetRecord(PQ_SEND_LISTKEY, CD_LISTKEY, std::string("list-1", 7));
    // The list is a run of null-terminated names closed by one more null: 3 + 1 + 3 + 1 + 1 = 9
    // bytes. Without the length the string would end after "one".
    player.SetRecord(PQ_SEND_TRACKLIST, CD_TRACKLIST, std::string("one\0two\0\0", 9));
    player.SetAnswer(PQ_MEDIA_MODE, MEDIA_DISC);
    player.SetRecord(PQ_SEND_DRIVES, CD_DRIVES, "CD");
    player.SetAnswer(PQ_CURRENT_DRIVE, 'D');
    panel.Tick();
    ControlWriteRecorder recorder(panel.hwnd());
    panel.Tick();
    const std::vector<ControlWrite> expected = {{IDC_POSITION, TBM_SETPOS, TRUE, "65"}};
    EXPECT_EQ(recorder.Writes(), expected) << "writes:\n" << Describe(recorder.Writes());
}

// With no player, length and position count as zero, so the slider and the time are still written.
// Fields that depend on an answer are left alone, hence the empty status and the unselected lists.
TEST_F(RefreshCycle, WithoutPlayerOnlyTimeAndSliderChange) {
    player.Close();
    ControlWriteRecorder recorder(panel.hwnd());
    panel.Tick();
    const std::vector<ControlWrite> expected = {
        {IDC_POSITION, TBM_SETRANGEMIN, FALSE, "0"}, {IDC_POSITION, TBM_SETRANGEMAX, FALSE, "0"},
        {IDC_POSITION, TBM_SETTICFREQ, 10, "0"},     {IDC_POSITION, TBM_SETPOS, TRUE, "0"},
        {IDC_TIME, WM_SETTEXT, 0, "00:00"},
    };
    EXPECT_EQ(recorder.Writes(), expected) << "writes:\n" << Describe(recorder.Writes());
    EXPECT_TRUE(player.Messages().empty()) << Describe(player.Messages());
    EXPECT_EQ(panel.dialog().m_hPlayerWnd, nullptr);
    EXPECT_EQ(panel.Text(IDC_TIME), "00:00");
    EXPECT_EQ(panel.RangeMax(), 0);
    EXPECT_EQ(panel.Thumb(), 0);
    EXPECT_EQ(panel.Text(IDC_STATUS), "");
    EXPECT_EQ(panel.CurSel(IDC_REPEAT), -1);
    EXPECT_EQ(panel.CurSel(IDC_RANDOM), -1);
}

// The same rule after a player has been seen: only the time and slider fall back to zero, and the
// remaining fields keep what the last answered tick wrote.
TEST_F(RefreshCycle, PlayerThatClosesWhilePlayingLeavesItsLastStateWithTimeZero) {
    PlayingState(player);
    panel.Tick();
    player.Close();
    panel.Tick();
    EXPECT_EQ(panel.Text(IDC_TIME), "00:00");
    EXPECT_EQ(panel.RangeMax(), 0);
    EXPECT_EQ(panel.Thumb(), 0);
    EXPECT_EQ(panel.Text(IDC_STATUS), "Playing");
    EXPECT_EQ(panel.Text(IDC_FILENAME), "song.mp3");
    EXPECT_EQ(panel.Text(IDC_TITLE), "Song");
    EXPECT_EQ(panel.Text(IDC_ARTIST), "Band");
    EXPECT_EQ(panel.Text(IDC_TRACK_NUMBER), "3");
    EXPECT_EQ(panel.Text(IDC_TRACK_COUNT), "12");
    EXPECT_EQ(panel.Text(IDC_VOLUME), "40");
    EXPECT_TRUE(panel.IsChecked(IDC_MUTE));
    EXPECT_EQ(panel.CurSel(IDC_REPEAT), 2);
    EXPECT_EQ(panel.CurSel(IDC_RANDOM), 1);
}

// The rows share one panel, so each tick must also replace the range left by the row before, up to
// 4000 and back down to 0. Seconds are truncated before they are split: 3725000 ms is 3725 s,
// which is 62 minutes and 5 seconds.
TEST_F(RefreshCycle, LengthAndPositionBecomeRangeThumbAndTime) {
    struct Case {
        int lengthMs, positionMs, rangeMax, thumb;
        const char* time;
    };
    const Case cases[] = {
        {59999, 58999, 59, 58, "00:58"},         // whole seconds, truncated
        {120000, 61500, 120, 61, "01:01"},       // a minute and one and a half seconds
        {4000000, 3725000, 4000, 3725, "62:05"}, // minutes have no upper limit
        {0, 0, 0, 0, "00:00"},
    };
    for (const Case& c : cases) {
        player.SetAnswer(PQ_LENGTH, c.lengthMs);
        player.SetAnswer(PQ_POSITION, c.positionMs);
        panel.Tick();
        EXPECT_EQ(panel.RangeMax(), c.rangeMax) << c.lengthMs;
        EXPECT_EQ(panel.Thumb(), c.thumb) << c.positionMs;
        EXPECT_EQ(panel.Text(IDC_TIME), c.time) << c.positionMs;
    }
}

// Each row puts a text into the status field and then ticks with one play state. Checking the text
// alone would not show whether an equal value was written again, so the writes are counted too.
TEST_F(RefreshCycle, StatusFollowsKnownStatesOnlyAndIgnoresLetterCase) {
    struct Case {
        const char* shown;
        int state;
        const char* expected;
        bool written;
    };
    const Case cases[] = {
        {"", PS_STOPPED, "Stopped", true},
        {"Stopped", PS_PLAYING, "Playing", true},
        {"Playing", PS_PAUSED, "Paused", true},
        {"PLAYING", PS_PLAYING, "PLAYING", false}, // differs only in case
        {"Paused", 0, "Paused", false},            // unknown states leave the text
        {"Paused", 527, "Paused", false},
    };
    for (const Case& c : cases) {
        panel.ShowText(IDC_STATUS, c.shown);
        player.SetAnswer(PQ_PLAY_STATE, c.state);
        ControlWriteRecorder recorder(panel.hwnd());
        panel.Tick();
        EXPECT_EQ(panel.Text(IDC_STATUS), c.expected) << c.shown << " / " << c.state;
        // Other controls may be written in the same tick, the slider position among them, so only
        // writes to the status field count.
        int statusWrites = 0;
        for (const ControlWrite& w : recorder.Writes())
            statusWrites += w.controlId == IDC_STATUS;
        EXPECT_EQ(statusWrites, c.written ? 1 : 0) << c.shown << " / " << c.state;
    }
}

// Selecting index 3, which the list does not have, clears the selection to -1. The next tick
// compares -1 with the answer 3, finds them different and selects again, so the write repeats for
// as long as the player gives that answer.
TEST_F(RefreshCycle, ModeThatNamesNoItemSelectsNothingAndIsSetAgainEveryTick) {
    struct Case {
        LPARAM query;
        int control;
    };
    const Case cases[] = {{PQ_REPEAT_MODE, IDC_REPEAT}, {PQ_RANDOM_MODE, IDC_RANDOM}};
    for (const Case& c : cases) {
        // Starting from a valid selection shows that the later -1 comes from the bad answer and
        // not from a list that was never set.
        player.SetAnswer(c.query, 1);
        panel.Tick();
        ASSERT_EQ(panel.CurSel(c.control), 1);
        player.SetAnswer(c.query, 3);
        for (int tick = 0; tick < 2; ++tick) {
            // A new recorder for each tick keeps the counts apart, so one select is expected in
            // each.
            ControlWriteRecorder recorder(panel.hwnd());
            panel.Tick();
            EXPECT_EQ(panel.CurSel(c.control), -1) << c.control;
            int selectsOfAnswer = 0;
            for (const ControlWrite& w : recorder.Writes())
                selectsOfAnswer +=
                    w.controlId == c.control && w.message == CB_SETCURSEL && w.wParam == 3;
            EXPECT_EQ(selectsOfAnswer, 1) << c.control << " tick " << tick << "\n"
                                          << Describe(recorder.Writes());
        }
    }
}

// The first tick settles the other controls, so the second tick's writes are only the volume
// repair and the usual slider position.
TEST_F(RefreshCycle, SpinWithInvalidBuddyTextForcesVolumeRewrite) {
    player.SetAnswer(PQ_VOLUME, 40);
    panel.Tick();
    panel.ShowText(IDC_VOLUME, "loud");
    // A nonzero high word means that the spin control could not read a number from its buddy edit.
    // The test needs that state before the tick.
    ASSERT_NE(HIWORD(SendMessageA(panel.Control(IDC_VOLUME_SPIN), UDM_GETPOS, 0, 0)), 0);
    ControlWriteRecorder recorder(panel.hwnd());
    panel.Tick();
    const std::vector<ControlWrite> expected = {
        {IDC_VOLUME, WM_SETTEXT, 0, "40"},
        {IDC_VOLUME_SPIN, UDM_SETPOS, 0, "40"},
        {IDC_POSITION, TBM_SETPOS, TRUE, "0"},
    };
    EXPECT_EQ(recorder.Writes(), expected) << "writes:\n" << Describe(recorder.Writes());
    EXPECT_EQ(panel.Text(IDC_VOLUME), "40");
}

// The ids on either side of the refresh timer are tried. With the player closed, a real refresh
// would write the slider and set m_hPlayerWnd to null, so no writes and an unchanged handle show
// that neither tick got that far.
TEST_F(RefreshCycle, OtherTimerRunsNoStep) {
    PlayingState(player);
    player.Close();
    const HWND before = panel.dialog().m_hPlayerWnd;
    ControlWriteRecorder recorder(panel.hwnd());
    panel.Tick(REFRESH_TIMER_ID + 1);
    panel.Tick(REFRESH_TIMER_ID - 1);
    EXPECT_TRUE(recorder.Writes().empty()) << Describe(recorder.Writes());
    EXPECT_EQ(panel.dialog().m_hPlayerWnd, before); // not even looked up again
}

} // namespace
