// Another program floods the panel with copy-data records of every kind, size and shape while
// the panel ticks against the simulated player; the panel must stay up and keep mirroring.
#include <algorithm>
#include <cstdio>

#include "Campaigns.h"
#include "HostileRecords.h"
#include "QuaveraProtocol.h"
#include "Rig.h"
#include "SimTestMessages.h"
#include "Clock.h"

namespace {

// A record is given this long; a panel busy for longer counts it as not answered.
constexpr UINT kRecordTimeoutMs = 60000;
// Checking the process costs a system call, so it is done once per block of records; an end is
// therefore reported as a range, not as one record.
constexpr long kAliveCheckEvery = 250;
constexpr long kProgressEvery = 10000;

struct RecordFigures {
    long sent = 0;
    long ofTheSixKinds = 0;
    long answered = 0;
    long notAnswered = 0;
    unsigned long long bytes = 0;
    size_t largest = 0;
    double slowestMs = 0;
    size_t slowestSize = 0;
    ULONG_PTR slowestKind = 0;
};

// Sends one record and books it in the figures. The send has to wait, because the receiver reads
// the bytes through data.lpData, which must stay valid until it has handled the message. False
// means a timeout or a failed send; the campaign counts it and goes on.
bool SendRecord(HWND panel, const HostileRecord& record, RecordFigures& figures) {
    COPYDATASTRUCT data{};
    data.dwData = record.kind;
    data.cbData = (DWORD)record.bytes.size();
    data.lpData = record.bytes.empty() ? nullptr : (void*)record.bytes.data();
    DWORD_PTR result = 0;
    const double start = NowMs();
    const bool answered = SendMessageTimeoutA(panel, WM_COPYDATA, 0, (LPARAM)&data, SMTO_NORMAL,
                                              kRecordTimeoutMs, &result) != 0;
    const double elapsed = NowMs() - start;
    ++figures.sent;
    // The comparison adds 0 or 1; it relies on the six kinds being consecutive numbers.
    figures.ofTheSixKinds += record.kind >= CD_FILENAME && record.kind <= CD_DRIVES;
    ++(answered ? figures.answered : figures.notAnswered);
    figures.bytes += record.bytes.size();
    figures.largest = std::max(figures.largest, record.bytes.size());
    // Size and kind are stored together with the time, so the three always describe the same
    // record; on a tie the earlier one stays.
    if (elapsed > figures.slowestMs) {
        figures.slowestMs = elapsed;
        figures.slowestSize = record.bytes.size();
        figures.slowestKind = record.kind;
    }
    return answered;
}

void Print(const RecordFigures& f) {
    printf("records sent %ld (%ld of the six kinds), answered %ld, not answered %ld, "
           "%.1f MiB in all, largest %zu bytes; slowest %.0f ms (kind 0x%llX, %zu bytes)\n",
           f.sent, f.ofTheSixKinds, f.answered, f.notAnswered, f.bytes / 1048576.0, f.largest,
           f.slowestMs, (unsigned long long)f.slowestKind, f.slowestSize);
}

// After the stream the player changes its list and its track; the panel must show both.
bool FollowsPlayerAfterwards(Rig& rig, Random& random) {
    rig.player.Command(PC_OPEN);
    const long count = rig.player.State(SIM_STATE_TRACK_COUNT);
    // With an empty list the upper bound becomes 1 instead of 0, which keeps the range valid.
    rig.player.Command(PC_PLAY, (int)random.Between(1, std::max(1L, count)));
    if (!rig.WaitForMirror(10000)) {
        printf("after the stream the panel does not mirror the player: %s\n",
               rig.LastDifferences().c_str());
        return false;
    }
    if (!rig.WaitForTimeToAdvance(5000)) {
        printf("after the stream the panel's time does not advance\n");
        return false;
    }
    return true;
}

} // namespace

// The panel must mirror the player before the first record, so that a mismatch afterwards can be
// put down to the stream. An unanswered record does not fail the run; only a panel that ended or
// no longer follows the player does.
int RunHostileRecords(const CampaignOptions& options) {
    Rig rig;
    if (!rig.Start())
        return 1;
    if (!rig.WaitForMirror(20000)) {
        printf("the panel does not mirror the player before the stream: %s\n",
               rig.LastDifferences().c_str());
        return 1;
    }
    rig.player.Command(PC_PLAY);
    HostileRecordSource source(options.seed);
    // A generator of its own makes the track drawn after the stream independent of how many
    // numbers the records used up.
    Random random(options.seed ^ 0xA5A5A5A5u);
    HostileRecord record;
    RecordFigures figures;
    for (long i = 0; i < options.records; ++i) {
        source.Next(record);
        SendRecord(rig.view.Dialog(), record, figures);
        // With i = 249 the first check covers records 0..249.
        if ((i + 1) % kAliveCheckEvery == 0 && !rig.panel.Running()) {
            printf("the panel ended during records %ld..%ld\n", i + 1 - kAliveCheckEvery, i);
            Print(figures);
            return 1;
        }
        if ((i + 1) % kProgressEvery == 0)
            Print(figures);
    }
    Print(figures);
    const bool alive = rig.PanelAlive();
    // A dead panel skips the follow-up, which would only wait for its time limits.
    const bool follows = alive && FollowsPlayerAfterwards(rig, random);
    printf("panel survived: %s; mirrors the player afterwards: %s\n", alive ? "yes" : "NO",
           follows ? "yes" : "NO");
    return alive && follows ? 0 : 1;
}
