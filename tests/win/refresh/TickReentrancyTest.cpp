// A refresh request that another program sends while a tick waits on the player is delivered
// nested inside that wait. It must not start a tick inside the tick: it is dropped, and the
// ticks that follow run in full.
#include <gtest/gtest.h>

#include <atomic>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"

namespace {

struct NestedRequest {
    const char* name;
    LPARAM duringQuery; // the tick's query during which the request is sent
};

class TickReentrancy : public ::testing::TestWithParam<NestedRequest> {};

TEST_P(TickReentrancy, RequestSentDuringATickStartsNoTickInsideIt) {
    ScriptedPlayer player(ScriptedPlayer::Threading::OwnThread);
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    const HWND dialog = panel.hwnd();
    std::atomic<bool> requested{false};
    player.SetOnQuery([&](LPARAM code, HWND) {
        if (code != GetParam().duringQuery || requested.exchange(true))
            return;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(dialog, WM_TIMER, REFRESH_TIMER_ID, 0, SMTO_NORMAL, 5000, &result);
    });
    player.ClearMessages();

    panel.Tick();
    ASSERT_TRUE(requested);
    const std::vector<RecordedMessage> oneTick = OneTickQueries((WPARAM)dialog);
    EXPECT_TRUE(SameSequence(oneTick, player.Messages()));

    player.ClearMessages();
    panel.Tick();
    EXPECT_TRUE(SameSequence(oneTick, player.Messages())) << "the tick after it runs in full";
}

INSTANTIATE_TEST_SUITE_P(DuringQuery, TickReentrancy,
                         ::testing::Values(NestedRequest{"FirstQuery", PQ_SEND_FILENAME},
                                           NestedRequest{"QueryWithoutReplyWindow", PQ_REPEAT_MODE},
                                           NestedRequest{"LastQuery", PQ_SEND_LISTKEY}),
                         [](const ::testing::TestParamInfo<NestedRequest>& info) {
                             return info.param.name;
                         });

} // namespace
