// Records whose text makes a control fault, the way Wine's text layout does with some fonts,
// arrive from another thread as they do from another program. Wine swallows such a fault in
// its dispatcher; after 64 of them on a thread it took no more sent messages, so the panel
// stopped taking records and clicks. The panel must go on taking every record and command.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "FaultingEditClass.h"
#include "MessageStorm.h"
#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// More than Wine's 64 nested calls that each swallowed fault used to leave counted.
constexpr int kFaultingRecords = 80;
constexpr uint64_t kStormSeed = 1414;
constexpr long kStormMessages = 4000;

// "1" to "7" as a double-zero list.
std::string SevenTracks() {
    std::string list;
    for (char track = '1'; track <= '7'; ++track)
        list += std::string(1, track) + '\0';
    return list + '\0';
}

// Runs `work` on a thread of its own while this thread handles what it is sent and posted.
void FromAnotherThread(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    worker.join();
}

class ControlFault : public ::testing::Test {
protected:
    FaultingEditClass faultingEdits; // before the panel, whose edit boxes it makes
    ScriptedPlayer player{ScriptedPlayer::Threading::OwnThread};
    PanelUnderTest panel;

    void SetUp() override {
        ASSERT_NE(panel.hwnd(), nullptr);
        player.ClearMessages();
    }

    void SendRecord(ULONG_PTR kind, const std::string& payload) {
        FromAnotherThread(
            [&] { ScriptedPlayer::SendRecord(panel.hwnd(), kind, payload, player.hwnd()); });
    }

    bool PlayerGot(WORD command) const {
        for (const RecordedMessage& m : player.Messages())
            if (m.message == WM_PLAYER_COMMAND && LOWORD(m.lParam) == command)
                return true;
        return false;
    }

    // Records for every field, then a click on "Next", as another program sends them.
    void ExpectRecordsAndCommandsTakeEffect() {
        SendRecord(CD_TITLE, "Title after");
        SendRecord(CD_FILENAME, "file after.mp3");
        SendRecord(CD_ARTIST, "Artist after");
        SendRecord(CD_TRACKLIST, SevenTracks());
        SendRecord(CD_DRIVES, "CDE");
        EXPECT_EQ(panel.Text(IDC_TITLE), "Title after");
        EXPECT_EQ(panel.Text(IDC_FILENAME), "file after.mp3");
        EXPECT_EQ(panel.Text(IDC_ARTIST), "Artist after");
        EXPECT_EQ(panel.Items(IDC_TRACKS).size(), 7u);
        EXPECT_EQ(panel.Items(IDC_DRIVES), (std::vector<std::string>{"C:", "D:", "E:"}));

        player.ClearMessages();
        FromAnotherThread([&] { SendMessageA(panel.Control(IDC_NEXT), BM_CLICK, 0, 0); });
        EXPECT_TRUE(PlayerGot(PC_NEXT)) << Describe(player.Messages());
    }
};

TEST_F(ControlFault, AfterFaultingRecordsEveryFieldTrackListAndCommandTakeEffect) {
    for (int i = 0; i < kFaultingRecords; ++i)
        SendRecord(CD_ARTIST, "\x98 tilde first " + std::to_string(i));
    ASSERT_EQ(FaultingEditClass::FaultCount(), kFaultingRecords);
    ExpectRecordsAndCommandsTakeEffect();
}

TEST_F(ControlFault, AfterASeededStormThePanelTakesRecordsSendsCommandsAndMirrorsThePlayer) {
    FromAnotherThread([&] {
        MessageStorm storm(kStormSeed, panel.hwnd(), REFRESH_TIMER_ID);
        storm.Send(kStormMessages);
    });
    EXPECT_GT(FaultingEditClass::FaultCount(), 64)
        << "the panel stopped taking records, or the storm no longer reaches the fault";
    ExpectRecordsAndCommandsTakeEffect();

    // Within one tick the panel shows what the player sends and answers.
    player.SetRecord(PQ_SEND_TITLE, CD_TITLE, "Player title");
    player.SetRecord(PQ_SEND_ARTIST, CD_ARTIST, "Player artist");
    player.SetAnswer(PQ_TRACK_NUMBER, 3);
    player.SetAnswer(PQ_TRACK_COUNT, 7);
    FromAnotherThread([&] { SendMessageA(panel.hwnd(), WM_TIMER, REFRESH_TIMER_ID, 0); });
    EXPECT_EQ(panel.Text(IDC_TITLE), "Player title");
    EXPECT_EQ(panel.Text(IDC_ARTIST), "Player artist");
    EXPECT_EQ(panel.Text(IDC_TRACK_NUMBER), "3");
    EXPECT_EQ(panel.Text(IDC_TRACK_COUNT), "7");
}

} // namespace
