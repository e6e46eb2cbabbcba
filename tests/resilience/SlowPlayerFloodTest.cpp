// A player too slow to wait for while another program keeps sending the panel records. Records
// that arrive during a timed-out send can mean the player is alive and the panel was busy with
// a large list meanwhile, yet any program can send records, so they must not keep the panel
// waiting on such a player send after send: one tick may cost at most two send timeouts.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "PlayerLink.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"

namespace {

// Another thread stands for another program: a small record of an unused kind every 20 ms.
class RecordFlood {
public:
    explicit RecordFlood(HWND panel)
        : m_thread([this, panel] {
              while (!m_stop) {
                  const char byte = 'x';
                  COPYDATASTRUCT record{CD_FILENAME - 1, 1, (void*)&byte};
                  DWORD_PTR result = 0;
                  SendMessageTimeoutA(panel, WM_COPYDATA, 0, (LPARAM)&record, SMTO_NORMAL, 5000,
                                      &result);
                  Sleep(20);
              }
          }) {}
    ~RecordFlood() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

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
