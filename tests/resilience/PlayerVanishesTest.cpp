// The player's window disappears between two queries of one tick: the scripted player destroys
// its own window while it handles one query, as a player that exits at that moment. The panel
// must finish the tick, show the player as gone on the next one and follow a new player after.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

struct VanishCase {
    const char* name;
    LPARAM query; // the query during which the window goes away
};

// The thirteen queries of a tick and the four the records of a first tick prompt (a new list
// key in disc mode with no drives yet).
const VanishCase kCases[] = {
    {"FileName", PQ_SEND_FILENAME},
    {"Title", PQ_SEND_TITLE},
    {"Artist", PQ_SEND_ARTIST},
    {"TrackNumber", PQ_TRACK_NUMBER},
    {"TrackCount", PQ_TRACK_COUNT},
    {"Volume", PQ_VOLUME},
    {"Mute", PQ_MUTE},
    {"Length", PQ_LENGTH},
    {"Position", PQ_POSITION},
    {"PlayState", PQ_PLAY_STATE},
    {"RepeatMode", PQ_REPEAT_MODE},
    {"RandomMode", PQ_RANDOM_MODE},
    {"ListKey", PQ_SEND_LISTKEY},
    {"TrackList", PQ_SEND_TRACKLIST},
    {"MediaMode", PQ_MEDIA_MODE},
    {"Drives", PQ_SEND_DRIVES},
    {"CurrentDrive", PQ_CURRENT_DRIVE},
};

// A playing player in disc mode, so one tick reaches every query above.
std::unique_ptr<ScriptedPlayer> MakePlayer(const std::string& name) {
    auto player = std::make_unique<ScriptedPlayer>();
    player->SetAnswer(PQ_PLAY_STATE, PS_PLAYING);
    player->SetAnswer(PQ_LENGTH, 200000);
    player->SetAnswer(PQ_POSITION, 61500);
    player->SetAnswer(PQ_VOLUME, 40);
    player->SetAnswer(PQ_TRACK_NUMBER, 2);
    player->SetAnswer(PQ_TRACK_COUNT, 2);
    player->SetAnswer(PQ_MEDIA_MODE, MEDIA_DISC);
    player->SetAnswer(PQ_CURRENT_DRIVE, 'D');
    player->SetRecord(PQ_SEND_FILENAME, CD_FILENAME, name + ".mp3");
    player->SetRecord(PQ_SEND_TITLE, CD_TITLE, name + " title");
    player->SetRecord(PQ_SEND_ARTIST, CD_ARTIST, name + " artist");
    player->SetRecord(PQ_SEND_LISTKEY, CD_LISTKEY, name + " list");
    player->SetRecord(PQ_SEND_TRACKLIST, CD_TRACKLIST, std::string("one\0two\0\0", 9));
    player->SetRecord(PQ_SEND_DRIVES, CD_DRIVES, "CD");
    return player;
}

std::string TextOf(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Tick(CQuaveraControlDlg& dialog) {
    dialog.SendMessage(WM_TIMER, REFRESH_TIMER_ID);
}

// One panel serves every case (a dialog takes seconds to destroy under Wine without a window
// manager); each case empties its drive list and brings list keys of its own, so every case
// starts from a panel that will ask for the track list and the drives again.
class PlayerVanishes : public ::testing::TestWithParam<VanishCase> {
protected:
    static void SetUpTestSuite() {
        ScriptedPlayer current; // answers the version queries of the dialog's start
        s_dialog = new CQuaveraControlDlg;
        ASSERT_TRUE(s_dialog->Create());
    }
    static void TearDownTestSuite() {
        s_dialog->DestroyWindow();
        delete s_dialog;
    }
    void SetUp() override {
        ScriptedPlayer::SendRecord(s_dialog->GetSafeHwnd(), CD_DRIVES, std::string());
    }

    static CQuaveraControlDlg* s_dialog;
};

CQuaveraControlDlg* PlayerVanishes::s_dialog = nullptr;

TEST_P(PlayerVanishes, MidTickThenPanelFollowsTheNextPlayer) {
    const std::string name = GetParam().name;
    std::unique_ptr<ScriptedPlayer> first = MakePlayer("First " + name);
    CQuaveraControlDlg& dialog = *s_dialog;
    const HWND panel = dialog.GetSafeHwnd();
    ScriptedPlayer* vanishing = first.get();
    const LPARAM query = GetParam().query;
    first->SetOnQuery([vanishing, query](LPARAM code, HWND) {
        if (code == query)
            vanishing->Close();
    });

    Tick(dialog);
    EXPECT_FALSE(IsWindow(first->hwnd()));
    ASSERT_TRUE(IsWindow(panel));

    Tick(dialog); // no player: the time and the slider fall back to zero
    EXPECT_EQ(TextOf(panel, IDC_TIME), "00:00");
    EXPECT_EQ(SendDlgItemMessageA(panel, IDC_POSITION, TBM_GETRANGEMAX, 0, 0), 0);

    std::unique_ptr<ScriptedPlayer> second = MakePlayer("Second " + name);
    Tick(dialog);
    EXPECT_EQ(TextOf(panel, IDC_TITLE), "Second " + name + " title");
    EXPECT_EQ(TextOf(panel, IDC_FILENAME), "Second " + name + ".mp3");
    EXPECT_EQ(TextOf(panel, IDC_TIME), "01:01");
    EXPECT_EQ(TextOf(panel, IDC_STATUS), "Playing");
    EXPECT_EQ(SendDlgItemMessageA(panel, IDC_TRACKS, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(panel, IDC_DRIVES, CB_GETCOUNT, 0, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(EachQueryOfATick, PlayerVanishes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VanishCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
