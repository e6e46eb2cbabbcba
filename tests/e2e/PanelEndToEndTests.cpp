// The panel and the simulated player as two processes: the panel mirrors the
// player, each control drives it, and the panel copes with the player ending,
// restarting, being started from the panel and being too old.
#include "PanelDriver.h"
#include "Waiting.h"
#include "QuaveraProtocol.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "ProgramPath.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each test gets a fresh simulator and a fresh panel. The simulator starts first, since a panel
// that finds no player opens a warning. SetUp returns only when the title has appeared, so a test
// can rely on a panel that already mirrors the player.
class PanelEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim_.Start(L"--hidden"));
        ASSERT_TRUE(panel_.Start());
        ASSERT_TRUE(ShowsText(IDC_TITLE, "Morning Ferry")) << "first tick mirrored";
    }
    void TearDown() override {
        panel_.Process().Kill();
        sim_.Process().Kill();
    }

    ::testing::AssertionResult ShowsText(int id, const std::string& text) {
        // The panel follows the player on a timer, so a text is polled, not read once. Returning
        // an AssertionResult lets a failure name the control and the text it shows instead of a
        // bare false.
        if (WaitUntil([&] { return panel_.Text(id) == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "control " << id << " shows \"" << panel_.Text(id)
                                             << "\", not \"" << text << "\"";
    }
    ::testing::AssertionResult Holds(const std::function<int()>& read, int expected,
                                     const char* what) {
        // The same polling for any number. The value is read by a function, because each try, and
        // the failure message too, must ask again.
        if (WaitUntil([&] { return read() == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " is " << read() << ", not " << expected;
    }
    ::testing::AssertionResult SimHolds(int field, LRESULT expected) {
        return Holds([&] { return static_cast<int>(sim_.State(field)); },
                     static_cast<int>(expected), "simulator field");
    }

    SimDriver sim_;
    PanelDriver panel_;
};

struct TextCase {
    int id;
    const char* text;
};

TEST_F(PanelEndToEndTest, MirrorsThePlayerAtStart) {
    const TextCase texts[] = {
        {IDC_FILENAME, "C:\\Music\\Harbour Lights\\01 Morning Ferry.mp3"},
        {IDC_ARTIST, "Harbour Lights"},
        {IDC_TRACK_NUMBER, "1"},
        {IDC_TRACK_COUNT, "12"},
        {IDC_STATUS, "Stopped"},
        {IDC_TIME, "00:00"},
        {IDC_VOLUME, "80"},
    };
    for (const TextCase& c : texts)
        EXPECT_TRUE(ShowsText(c.id, c.text));
    // The slider counts whole seconds: the first track lasts 3:34, which is 3 * 60 + 34 = 214.
    EXPECT_TRUE(Holds([&] { return panel_.SliderMaximum(); }, 214, "slider maximum"));
    EXPECT_TRUE(Holds([&] { return panel_.SpinPosition(); }, 80, "spin"));
    EXPECT_TRUE(Holds([&] { return panel_.Checked(IDC_MUTE); }, 0, "mute"));
    EXPECT_TRUE(Holds([&] { return panel_.Selection(IDC_REPEAT); }, 0, "repeat"));
    EXPECT_TRUE(Holds([&] { return panel_.Selection(IDC_RANDOM); }, 0, "random"));
    EXPECT_TRUE(Holds([&] { return panel_.ItemCount(IDC_TRACKS); }, 12, "track items"));
    // The wait for 12 items has passed, so the list is filled and its items can be read once
    // without polling.
    EXPECT_EQ(panel_.ItemText(IDC_TRACKS, 0), "Harbour Lights - Morning Ferry");
    EXPECT_EQ(panel_.ItemText(IDC_TRACKS, 11), "Ada Brennan - Last Tram Home");
    EXPECT_TRUE(Holds([&] { return panel_.Checked(IDC_FILE_MODE); }, 1, "file mode"));
    EXPECT_FALSE(panel_.Enabled(IDC_DRIVES)) << "drives are for disc mode";
}

TEST_F(PanelEndToEndTest, FollowsThePlayerAsItChanges) {
    ASSERT_TRUE(sim_.Command(PC_PLAY, 3));
    EXPECT_TRUE(ShowsText(IDC_TITLE, "Lantern Row"));
    EXPECT_TRUE(ShowsText(IDC_TRACK_NUMBER, "3"));
    EXPECT_TRUE(ShowsText(IDC_STATUS, "Playing"));
    EXPECT_TRUE(WaitUntil([&] { return panel_.SliderPosition() >= 1; })) << "time runs";
    // Without a track number the command switches between playing and paused. The track is playing
    // here, so this pauses it, and the position set next stands still: 65 seconds stay 01:05 on
    // the display and 65 on the slider for as long as the checks take.
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    ASSERT_TRUE(sim_.Command(PC_SEEK, 65));
    EXPECT_TRUE(ShowsText(IDC_STATUS, "Paused"));
    EXPECT_TRUE(ShowsText(IDC_TIME, "01:05"));
    EXPECT_TRUE(Holds([&] { return panel_.SliderPosition(); }, 65, "slider"));
    EXPECT_TRUE(Holds([&] { return panel_.SliderMaximum(); }, 242, "slider maximum"));

    ASSERT_TRUE(sim_.Command(PC_SET_VOLUME, 75));
    ASSERT_TRUE(sim_.Command(PC_MUTE));
    // The player numbers these modes from 1 in its commands, the lists from 0: repeat 3 selects
    // entry 2 and random 2 selects entry 1.
    ASSERT_TRUE(sim_.Command(PC_SET_REPEAT, 3));
    ASSERT_TRUE(sim_.Command(PC_SET_RANDOM, 2));
    EXPECT_TRUE(ShowsText(IDC_VOLUME, "75"));
    EXPECT_TRUE(Holds([&] { return panel_.Checked(IDC_MUTE); }, 1, "mute"));
    EXPECT_TRUE(Holds([&] { return panel_.Selection(IDC_REPEAT); }, 2, "repeat"));
    EXPECT_TRUE(Holds([&] { return panel_.Selection(IDC_RANDOM); }, 1, "random"));

    // Disc mode replaces the track list and fills the drive list. Counts are waited for before
    // single items are read, as an item read too early could still belong to the old list.
    ASSERT_TRUE(sim_.SetMode(PM_DISC));
    EXPECT_TRUE(Holds([&] { return panel_.Checked(IDC_DISC_MODE); }, 1, "disc mode"));
    EXPECT_TRUE(Holds([&] { return panel_.ItemCount(IDC_DRIVES); }, 3, "drive items"));
    EXPECT_TRUE(panel_.Enabled(IDC_DRIVES));
    EXPECT_EQ(panel_.ItemText(IDC_DRIVES, 1), "D:");
    EXPECT_TRUE(Holds([&] { return panel_.Selection(IDC_DRIVES); }, 0, "current drive"));
    EXPECT_TRUE(Holds([&] { return panel_.ItemCount(IDC_TRACKS); }, 8, "disc tracks"));
    EXPECT_EQ(panel_.ItemText(IDC_TRACKS, 0), "Track 01");
    EXPECT_TRUE(ShowsText(IDC_FILENAME, "C:\\Track01.cda"));

    // Drive E: holds 12 tracks where C: had 8, so the count shows that the list was loaded again
    // and not just kept.
    ASSERT_TRUE(sim_.Command(PC_SELECT_DRIVE, 'E'));
    EXPECT_TRUE(Holds([&] { return panel_.ItemCount(IDC_TRACKS); }, 12, "tracks of E:"));
    EXPECT_TRUE(ShowsText(IDC_FILENAME, "E:\\Track01.cda"));
}

// One scripted session: each row works one control and reads its effect from
// the simulator's side.
struct ControlStep {
    // The action gets the panel as a parameter, so the table can be built from plain lambdas that
    // capture nothing.
    const char* what;
    std::function<void(PanelDriver&)> act;
    int field;
    LRESULT expected;
};

TEST_F(PanelEndToEndTest, EachControlDrivesThePlayer) {
    // The rows build on each other, so their order counts. The stop before Next, Previous, FF and
    // Rewind keeps the position still: FF goes from 0 to exactly 5000 and Rewind back to 0.
    // Choosing a track is likewise followed by a stop, so that the slider's 30 seconds remain
    // 30000 ms. List entries count from 0, which makes entry 4 the fifth track. Controls that
    // toggle appear twice, once for each direction.
    const ControlStep steps[] = {
        {"Play/Pause plays", [](PanelDriver& p) { p.Click(IDC_PLAY_PAUSE); }, SIM_STATE_PLAY_STATE,
         PS_PLAYING},
        {"Play/Pause pauses", [](PanelDriver& p) { p.Click(IDC_PLAY_PAUSE); }, SIM_STATE_PLAY_STATE,
         PS_PAUSED},
        {"Stop", [](PanelDriver& p) { p.Click(IDC_STOP); }, SIM_STATE_PLAY_STATE, PS_STOPPED},
        {"Next", [](PanelDriver& p) { p.Click(IDC_NEXT); }, SIM_STATE_TRACK_NUMBER, 2},
        {"Previous", [](PanelDriver& p) { p.Click(IDC_PREVIOUS); }, SIM_STATE_TRACK_NUMBER, 1},
        {"FF", [](PanelDriver& p) { p.Click(IDC_FAST_FORWARD); }, SIM_STATE_POSITION_MS, 5000},
        {"Rewind", [](PanelDriver& p) { p.Click(IDC_REWIND); }, SIM_STATE_POSITION_MS, 0},
        {"Mute", [](PanelDriver& p) { p.Click(IDC_MUTE); }, SIM_STATE_MUTE, 1},
        {"Mute again", [](PanelDriver& p) { p.Click(IDC_MUTE); }, SIM_STATE_MUTE, 0},
        {"Open...", [](PanelDriver& p) { p.Click(IDC_OPEN); }, SIM_STATE_OPEN_COUNT, 1},
        {"Eject", [](PanelDriver& p) { p.Click(IDC_EJECT); }, SIM_STATE_EJECT_COUNT, 1},
        {"Minimize/Restore", [](PanelDriver& p) { p.Click(IDC_MINIMIZE_RESTORE); },
         SIM_STATE_MAIN_ICONIC, 1},
        {"Minimize/Restore again", [](PanelDriver& p) { p.Click(IDC_MINIMIZE_RESTORE); },
         SIM_STATE_MAIN_ICONIC, 0},
        {"Goto tray/Restore", [](PanelDriver& p) { p.Click(IDC_TRAY_RESTORE); },
         SIM_STATE_MAIN_VISIBLE, 0},
        {"Goto tray/Restore again", [](PanelDriver& p) { p.Click(IDC_TRAY_RESTORE); },
         SIM_STATE_MAIN_VISIBLE, 1},
        {"repeat list: Repeat All", [](PanelDriver& p) { p.Choose(IDC_REPEAT, 2); },
         SIM_STATE_REPEAT, 2},
        {"random list: Random", [](PanelDriver& p) { p.Choose(IDC_RANDOM, 1); }, SIM_STATE_RANDOM,
         1},
        {"random list: No Random", [](PanelDriver& p) { p.Choose(IDC_RANDOM, 0); },
         SIM_STATE_RANDOM, 0},
        {"track list: 5th entry", [](PanelDriver& p) { p.Choose(IDC_TRACKS, 4); },
         SIM_STATE_TRACK_NUMBER, 5},
        {"Stop before seeking", [](PanelDriver& p) { p.Click(IDC_STOP); }, SIM_STATE_PLAY_STATE,
         PS_STOPPED},
        {"volume spin to 42", [](PanelDriver& p) { p.MoveSpin(42); }, SIM_STATE_VOLUME, 42},
        {"position slider to 30 s", [](PanelDriver& p) { p.MoveSlider(30); }, SIM_STATE_POSITION_MS,
         30000},
        {"Disc Mode", [](PanelDriver& p) { p.Click(IDC_DISC_MODE); }, SIM_STATE_MEDIA_MODE,
         MEDIA_DISC},
        {"File Mode", [](PanelDriver& p) { p.Click(IDC_FILE_MODE); }, SIM_STATE_MEDIA_MODE,
         MEDIA_FILE},
    };
    for (const ControlStep& step : steps) {
        // A refresh tick may put a moved spin or slider back before the dialog
        // reads it; the user would simply move it again.
        bool reached = WaitUntil([&] {
            // The action is repeated only when the field has not reached its value within 1500 ms.
            // That pause matters for toggles such as Mute: a second click sent too soon would undo
            // the first.
            step.act(panel_);
            return WaitUntil([&] { return sim_.State(step.field) == step.expected; }, 1500);
        });
        EXPECT_TRUE(reached) << step.what << ": field " << step.field << " is "
                             << sim_.State(step.field) << ", not " << step.expected;
    }
}

TEST_F(PanelEndToEndTest, DriveListAndCloseButtonDriveThePlayer) {
    panel_.Click(IDC_DISC_MODE);
    // The drive list is filled only after the panel has noticed disc mode. Choosing entry 2, drive
    // E:, must wait until all three entries are there.
    ASSERT_TRUE(Holds([&] { return panel_.ItemCount(IDC_DRIVES); }, 3, "drive items"));
    panel_.Choose(IDC_DRIVES, 2);
    EXPECT_TRUE(SimHolds(SIM_STATE_CURRENT_DRIVE, 'E'));
    panel_.Click(IDC_CLOSE_PLAYER);
    // No field can be read from a player that has ended, so the end of its process is the proof.
    EXPECT_TRUE(sim_.Process().WaitForExit(kWaitMs)) << "Close Quavera ends the player";
}

TEST_F(PanelEndToEndTest, KeepsLastValuesWhilePlayerIsGoneAndFollowsARestart) {
    // Track 3 and volume 75 differ from the values at start. Otherwise the test could not tell
    // values that were kept from those of a player just started.
    ASSERT_TRUE(sim_.Command(PC_PLAY, 3));
    ASSERT_TRUE(sim_.Command(PC_SET_VOLUME, 75));
    ASSERT_TRUE(ShowsText(IDC_TITLE, "Lantern Row"));
    ASSERT_TRUE(ShowsText(IDC_VOLUME, "75"));
    // The time must have left 00:00 before the player closes, or the check for 00:00 afterwards
    // would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return panel_.Text(IDC_TIME) != "00:00"; }));

    ASSERT_TRUE(sim_.Close());
    EXPECT_TRUE(ShowsText(IDC_TIME, "00:00")) << "no player: time reads 0";
    PumpMessagesFor(1200); // more than two ticks without a player
    // Read once without waiting: these values must still be there after the ticks that found no
    // player, and polling would accept one that came back late.
    EXPECT_EQ(panel_.Text(IDC_TITLE), "Lantern Row");
    EXPECT_EQ(panel_.Text(IDC_TRACK_NUMBER), "3");
    EXPECT_EQ(panel_.Text(IDC_VOLUME), "75");
    EXPECT_EQ(panel_.ItemCount(IDC_TRACKS), 12);

    ASSERT_TRUE(sim_.Start(L"--hidden"));
    // The new player is at track 1 and volume 80 again, so the values kept until now must give way
    // to its own.
    EXPECT_TRUE(ShowsText(IDC_TITLE, "Morning Ferry"));
    EXPECT_TRUE(ShowsText(IDC_VOLUME, "80"));
    EXPECT_TRUE(ShowsText(IDC_TRACK_NUMBER, "1"));
}

struct VersionCase {
    const wchar_t* arguments;
    bool warns;
};

// Has no processes of its own, unlike the fixture above, because each case starts the simulator
// with different arguments and one of them expects a warning at the start.
class PanelVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PanelVersionTest, WarnsOnlyAboutAnOldPlayer) {
    SimDriver sim;
    PanelDriver panel;
    ASSERT_TRUE(sim.Start(GetParam().arguments));
    ASSERT_TRUE(panel.Start());
    if (GetParam().warns) {
        HWND box = nullptr;
        // The condition also stores the window it finds, so the box can be closed below. It stays
        // null when the wait runs out, hence the check before posting.
        EXPECT_TRUE(WaitUntil([&] { return (box = panel.OwnWindowTitled("Warning")) != nullptr; }));
        if (box != nullptr)
            PostMessageA(box, WM_CLOSE, 0, 0);
    } else {
        // Once the panel mirrors the player its start, version check included, is over.
        EXPECT_TRUE(WaitUntil([&] { return panel.Text(IDC_TITLE) == "Morning Ferry"; }));
        EXPECT_EQ(panel.OwnWindowTitled("Warning"), nullptr);
    }
    panel.Process().Kill();
    sim.Process().Kill();
}

// Version 5.1.9 comes after 5.1.10 when compared as text. The first two cases therefore pass
// together only if the parts are compared as numbers, 9 below 10. The last case has a higher first
// number with lower ones behind it.
INSTANTIATE_TEST_SUITE_P(Versions, PanelVersionTest,
                         ::testing::Values(VersionCase{L"--hidden --version 5.1.9", true},
                                           VersionCase{L"--hidden --version 5.1.10", false},
                                           VersionCase{L"--hidden --version 6.0.0", false}));

// "Run Quavera" asks the shell for quavera.exe; installed in the Windows
// directory, the simulator is what starts.
TEST(PanelRunPlayerTest, RunQuaveraStartsThePlayerTheShellFinds) {
    wchar_t windows[MAX_PATH] = L"";
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // The name is widened character by character, which is right for plain ASCII only.
    std::string launchName = PLAYER_LAUNCH_NAME;
    std::wstring installed =
        std::wstring(windows) + L"\\" + std::wstring(launchName.begin(), launchName.end());
    ASSERT_TRUE(CopyFileW(ProgramPath(L"quavera-sim.exe").c_str(), installed.c_str(), FALSE));
    // With a player already running, the panel would give no warning and the search for the new
    // window would find the old one.
    ASSERT_EQ(FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE), nullptr);

    PanelDriver panel;
    ASSERT_TRUE(panel.Start());
    HWND box = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (box = panel.OwnWindowTitled("Warning")) != nullptr; }))
        << "no player at start gets the warning";
    // Posting does not wait for the box to handle the message, so the test cannot get stuck on it.
    if (box != nullptr)
        PostMessageA(box, WM_CLOSE, 0, 0);
    panel.Click(IDC_RUN_PLAYER);
    HWND player = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        return (player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE)) != nullptr;
    }));
    // Goes beyond the window's existence: the panel must also pick up a player that it started
    // without a restart of its own.
    EXPECT_TRUE(WaitUntil([&] { return panel.Text(IDC_TITLE) == "Morning Ferry"; }));

    // This player was started by the shell and has no SimDriver to stop it, so it is asked to
    // close with the player's own command. The timeout keeps a player that does not answer from
    // blocking the test.
    if (player != nullptr)
        SendMessageTimeoutA(player, WM_PLAYER_COMMAND, 0, PC_CLOSE_PLAYER, SMTO_NORMAL, 5000,
                            nullptr);
    // Windows does not delete the file of a running program, so the deletion is tried again until
    // the player has ended. A copy left in the Windows directory would be found by later launches.
    EXPECT_TRUE(WaitUntil([&] { return DeleteFileW(installed.c_str()) != FALSE; }));
    panel.Process().Kill();
}

} // namespace
