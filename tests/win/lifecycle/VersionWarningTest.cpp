// The version check at start: which answers warn, what the warning shows, and that
// the refresh cycle already runs while the warning is open.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "WarningBoxWatcher.h"

namespace {

struct VersionCase {
    const char* name;
    bool playerRuns;
    LRESULT major, minor, build;
    bool warns;
};

// The parts are compared in order of weight: 5.2.0 passes although its build is below 10, and
// 4.9.99 warns despite its high build. The two odd major values pin down how the answer is read,
// as a signed low word: 0xFFFF0005 counts as 5, while 0xFFFF counts as -1 and falls below 5.
const VersionCase kVersionCases[] = {
    {"Oldest_5_1_10", true, 5, 1, 10, false},
    {"Minor_5_2_0", true, 5, 2, 0, false},
    {"Major_6_0_0", true, 6, 0, 0, false},
    {"MajorHighBitsOverFive", true, (LRESULT)0xFFFF0005, 1, 10, false},
    {"Build_5_1_9", true, 5, 1, 9, true},
    {"Minor_5_0_20", true, 5, 0, 20, true},
    {"Major_4_9_99", true, 4, 9, 99, true},
    {"NoPlayer", false, 0, 0, 0, true},
    {"MajorLowWord0xFFFF", true, 0xFFFF, 1, 10, true},
};

class VersionWarning : public ::testing::TestWithParam<VersionCase> {};

// The watcher must exist before Create, because Create does not return while the modal warning is
// open. The watcher's timer fires inside the box's own message loop and closes it there.
TEST_P(VersionWarning, ShownOnlyBelowTheOldestSupportedVersion) {
    const VersionCase& c = GetParam();
    std::unique_ptr<ScriptedPlayer> player;
    if (c.playerRuns) {
        player = std::make_unique<ScriptedPlayer>();
        player->SetAnswer(PQ_VERSION_MAJOR, c.major);
        player->SetAnswer(PQ_VERSION_MINOR, c.minor);
        player->SetAnswer(PQ_VERSION_BUILD, c.build);
    }
    CQuaveraControlDlg panel;
    WarningBoxWatcher watcher;
    ASSERT_TRUE(panel.Create());

    const SeenWarningBox& box = watcher.Box();
    EXPECT_EQ(box.seen, c.warns);
    if (box.seen) {
        EXPECT_EQ(box.text,
                  "To enable all features of this program, please use Quavera 5.1.10 or later");
        EXPECT_EQ(box.owner, panel.GetSafeHwnd());
        EXPECT_EQ(box.visibleButtons, 1);
    }
    panel.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Answers, VersionWarning, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Version questions belong to the check at start, so they do not prove that a refresh tick ran.
// Any other query does.
bool IsRefreshQuery(const RecordedMessage& m) {
    return m.message == WM_PLAYER_QUERY && m.lParam != PQ_VERSION_MAJOR &&
           m.lParam != PQ_VERSION_MINOR && m.lParam != PQ_VERSION_BUILD;
}

TEST(VersionWarningOpen, RefreshTicksRunWhileItIsOpen) {
    ScriptedPlayer player;
    // Build 9 is just below the required 10, which is enough to bring up the warning.
    player.SetAnswer(PQ_VERSION_BUILD, 9);
    CQuaveraControlDlg panel;
    // The box stays open until the player has been asked something by a refresh tick.
    WarningBoxWatcher watcher([&player] {
        // Both iterators must come from the same container, so the messages are taken once into a
        // local.
        const auto messages = player.Messages();
        return std::any_of(messages.begin(), messages.end(), IsRefreshQuery);
    });
    ASSERT_TRUE(panel.Create());

    EXPECT_TRUE(watcher.Box().seen);
    EXPECT_TRUE(watcher.Box().closedWhenAsked) << "no refresh tick while the warning was open";
    panel.DestroyWindow();
}

} // namespace
