// Another program sends the panel's dialog a seeded storm of random messages while the panel
// ticks against the simulated player. After each round the panel must still mirror the player,
// send a command when its "Next" button is clicked, and take a record for every field.
#include <cstdio>
#include <string>

#include "Campaigns.h"
#include "MessageStorm.h"
#include "QuaveraProtocol.h"
#include "QuaveraControlDlg.h"
#include "Rig.h"
#include "SimTestMessages.h"
#include "Clock.h"
#include "Waiting.h"
#include "resource.h"

namespace {

constexpr DWORD kMirrorTimeoutMs = 10000;
constexpr DWORD kCommandTimeoutMs = 5000;
// While the player hangs, no record of its own overwrites the ones this campaign sends.
constexpr DWORD kHangMs = 4000;
constexpr UINT kRecordTimeoutMs = 5000;

struct FieldRecord {
    const char* field;
    ULONG_PTR kind;
    std::string payload;
    int controlId;
    std::string shown; // the text the field must show, or the item count for a list
};

bool SendRecord(HWND panel, ULONG_PTR kind, const std::string& payload) {
    COPYDATASTRUCT record{kind, (DWORD)payload.size(), (void*)payload.data()};
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(panel, WM_COPYDATA, 0, (LPARAM)&record, SMTO_NORMAL,
                               kRecordTimeoutMs, &result) != 0;
}

std::string Shown(const Rig& rig, const FieldRecord& record) {
    if (record.kind == CD_TRACKLIST || record.kind == CD_DRIVES)
        return std::to_string(rig.view.ItemCount(record.controlId));
    return rig.view.Text(record.controlId);
}

// The fields that did not take their record, empty when all did.
std::string RecordsNotTaken(Rig& rig, long round) {
    const std::string mark = " after round " + std::to_string(round);
    const FieldRecord records[] = {
        {"title", CD_TITLE, "Title" + mark, IDC_TITLE, "Title" + mark},
        {"file name", CD_FILENAME, "File" + mark, IDC_FILENAME, "File" + mark},
        {"artist", CD_ARTIST, "Artist" + mark, IDC_ARTIST, "Artist" + mark},
        {"track list", CD_TRACKLIST, std::string("a\0b\0c\0d\0e\0f\0g\0\0", 16), IDC_TRACKS, "7"},
        {"drives", CD_DRIVES, "CDE", IDC_DRIVES, "3"},
    };
    rig.player.PostHang(kHangMs);
    Sleep(100);
    std::string missing;
    for (const FieldRecord& record : records) {
        const bool answered = SendRecord(rig.view.Dialog(), record.kind, record.payload);
        const std::string shown = Shown(rig, record);
        if (!answered || shown != record.shown)
            missing += std::string(record.field) + " shows \"" + shown + "\"; ";
    }
    // A key of our own makes the panel fetch the player's list again once the player answers.
    SendRecord(rig.view.Dialog(), CD_LISTKEY, "key" + mark);
    Sleep(kHangMs);
    return missing;
}

bool NextSendsACommand(Rig& rig) {
    const long before = rig.player.State(SIM_STATE_COMMAND_COUNT);
    HWND next = GetDlgItem(rig.view.Dialog(), IDC_NEXT);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(next, BM_CLICK, 0, 0, SMTO_NORMAL, kCommandTimeoutMs, &result);
    return WaitUntil([&] { return rig.player.State(SIM_STATE_COMMAND_COUNT) > before; },
                     kCommandTimeoutMs);
}

// An empty text when the panel came through the round, otherwise what it failed.
std::string CheckRound(Rig& rig, long round) {
    if (!rig.PanelAlive())
        return "the panel does not answer";
    const double start = NowMs();
    if (!rig.WaitForMirror(kMirrorTimeoutMs))
        return "the panel does not mirror the player: " + rig.LastDifferences();
    printf("  mirrored the player %.0f ms after the storm\n", NowMs() - start);
    if (!NextSendsACommand(rig))
        return "a click on Next sends the player nothing";
    const std::string missing = RecordsNotTaken(rig, round);
    if (!missing.empty())
        return "records not taken: " + missing;
    if (!rig.WaitForMirror(kMirrorTimeoutMs))
        return "after the records the panel does not mirror the player: " + rig.LastDifferences();
    return "";
}

} // namespace

int RunMessageStorm(const CampaignOptions& options) {
    Rig rig;
    if (!rig.Start())
        return 1;
    if (!rig.WaitForMirror(20000)) {
        printf("the panel does not mirror the player before the storm: %s\n",
               rig.LastDifferences().c_str());
        return 1;
    }
    rig.player.Command(PC_PLAY);
    for (long round = 0; round < options.rounds; ++round) {
        const uint64_t seed = options.seed + (uint64_t)round;
        MessageStorm storm(seed, rig.view.Dialog(), REFRESH_TIMER_ID);
        storm.Send(options.messages);
        printf("round %ld (seed %llu): %s\n", round, (unsigned long long)seed,
               storm.Describe().c_str());
        const std::string failure = CheckRound(rig, round);
        if (!failure.empty()) {
            printf("after round %ld (seed %llu) %s\n", round, (unsigned long long)seed,
                   failure.c_str());
            return 1;
        }
    }
    printf("the panel came through %ld rounds of %ld messages\n", options.rounds, options.messages);
    return 0;
}
