// A player too slow to wait for while another program keeps sending the panel records. Records
// that arrive during a timed-out send can mean the player is alive and the panel was busy with
// a large list meanwhile, yet any program can send records, so they must not keep the panel
// waiting on such a player send after send: one tick may cost at most two send timeouts.
#include <gtest/gtest.h>
#include <windows.h>

#include "PlayerLink.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "RecordFlood.h"
#include "ScriptedPlayer.h"

namespace {

TEST(SlowPlayerWithRecordFlood, OneTickSendsTheSlowPlayerAtMostTwoQueries) {
    ScriptedPlayer player(ScriptedPlayer::Threading::OwnThread);
    CQuaveraControlDlg dialog;
    ASSERT_TRUE(dialog.Create());
    player.ClearMessages();
    // Every message is taken at once (so the player records it) and answered just too late.
    player.SetHangMs(PlayerLink::kSendTimeoutMs + 50);

    {
        RecordFlood flood(dialog.GetSafeHwnd());
        dialog.SendMessage(WM_TIMER, REFRESH_TIMER_ID);
    }
    player.Close(); // the player's thread handles what is queued, then ends

    const std::vector<RecordedMessage> reached = player.Messages();
    EXPECT_LE(reached.size(), 2u) << Describe(reached);
    EXPECT_GE(reached.size(), 1u);
    dialog.DestroyWindow();
}

} // namespace
