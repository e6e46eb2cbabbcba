// A player on its own thread that stops answering, and one that is busy but alive. The bounds
// asserted here are generous (seconds against a wait of a fifth of a second); the measured
// figures are printed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "PanelHarness.h"
#include "PlayerLink.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles what other threads send to this thread's windows until `done`.
void PumpUntil(const std::atomic<bool>& done) {
    while (!done) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Generous, yet below the 13 waits of 200 ms (2.6 s) that a tick would take if a send to a
// player that was given up still waited.
constexpr double kGenerousBoundMs = 2000;
constexpr DWORD kHangMs = 3000;

TEST(PlayerTimeout, HungPlayerCostsAboutOneTimeoutPerTickAndPanelKeepsAnswering) {
    ScriptedPlayer player(ScriptedPlayer::Threading::OwnThread);
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    player.SetHangMs(kHangMs);

    std::atomic<bool> answered{false};
    double answerMs = 0;
    std::thread other([&] {
        Sleep(PlayerLink::kSendTimeoutMs / 4); // lands while the tick waits for the player
        const Clock::time_point sent = Clock::now();
        SendMessageA(panel.hwnd(), WM_GETTEXTLENGTH, 0, 0);
        answerMs = MillisecondsSince(sent);
        answered = true;
    });
    const Clock::time_point start = Clock::now();
    panel.Tick();
    const double tickMs = MillisecondsSince(start);
    PumpUntil(answered);
    other.join();

    const Clock::time_point second = Clock::now();
    panel.Tick();
    const double secondTickMs = MillisecondsSince(second);

    printf("[figure] send timeout %u ms; tick against a hung player %.1f ms, next tick %.1f ms; "
           "a message from another thread answered in %.1f ms\n",
           PlayerLink::kSendTimeoutMs, tickMs, secondTickMs, answerMs);
    EXPECT_LT(tickMs, kGenerousBoundMs);
    EXPECT_LT(secondTickMs, kGenerousBoundMs);
    EXPECT_LT(answerMs, kGenerousBoundMs);
    // The tick still did its work without answers: time and slider read zero.
    EXPECT_EQ(panel.Text(IDC_TIME), "00:00");
    EXPECT_EQ(panel.RangeMax(), 0);
}

// The player keeps sending records to the panel for longer than one send may wait. The panel
// is kept busy by those records, not by a silent player: the sends that follow still reach it.
TEST(PlayerTimeout, PlayerBusySendingRecordsIsNotGivenUp) {
    ScriptedPlayer player(ScriptedPlayer::Threading::OwnThread);
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    player.SetRecord(PQ_SEND_LISTKEY, CD_LISTKEY, std::string("list-1", 7));
    player.SetAnswer(PQ_MEDIA_MODE, MEDIA_DISC);
    player.SetOnQuery([](LPARAM code, HWND reply) {
        if (code != PQ_SEND_TRACKLIST)
            return;
        const Clock::time_point start = Clock::now();
        while (MillisecondsSince(start) < 2.0 * PlayerLink::kSendTimeoutMs)
            ScriptedPlayer::SendRecord(reply, CD_TRACKLIST, std::string("one\0two\0\0", 9));
    });
    player.ClearMessages();

    panel.Tick();

    const WPARAM own = (WPARAM)panel.hwnd();
    std::vector<RecordedMessage> afterKey;
    bool seenKey = false;
    for (const RecordedMessage& m : player.Messages()) {
        if (seenKey)
            afterKey.push_back(m);
        seenKey = seenKey || m.lParam == PQ_SEND_LISTKEY;
    }
    const std::vector<RecordedMessage> expected = {
        {WM_PLAYER_QUERY, own, PQ_SEND_TRACKLIST},
        {WM_PLAYER_QUERY, 0, PQ_MEDIA_MODE},
        {WM_PLAYER_QUERY, own, PQ_SEND_DRIVES},
    };
    EXPECT_EQ(afterKey, expected) << Describe(afterKey);
    EXPECT_TRUE(panel.IsChecked(IDC_DISC_MODE));
    EXPECT_EQ(panel.Items(IDC_TRACKS), (std::vector<std::string>{"one", "two"}));
}

} // namespace
