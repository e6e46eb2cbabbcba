// The panel runs against the simulated player for a long time while the player's list, mode,
// drive and track change every few seconds; what the panel's process holds must not grow.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Campaigns.h"
#include "ProcessFigures.h"
#include "QuaveraProtocol.h"
#include "Random.h"
#include "Rig.h"
#include "SimTestMessages.h"

namespace {

constexpr long kPlayListTracks = 400;
// Growth allowed between the start and end figures: heap noise, not a leak of one object per
// tick (a 30-minute run has 3600 ticks and hundreds of list refills).
constexpr long long kPrivateBytesNoise = 1024 * 1024;
constexpr long kHandleNoise = 4;

std::string WritePlayList() {
    char directory[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    const std::string path =
        std::string(directory) + "qc-soak-" + std::to_string(GetCurrentProcessId()) + ".txt";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return std::string();
    for (long i = 1; i <= kPlayListTracks; ++i)
        fprintf(file,
                "C:\\Soak\\Album %02ld\\Track %03ld.mp3|Soak Title %03ld|Soak Artist %02ld|%ld\n",
                i % 40, i, i, i % 40, 60 + i % 240);
    fclose(file);
    return path;
}

// One change of the kind a user makes on the player itself.
void ChangePlayer(const SimDriver& player, Random& random) {
    switch (random.Between(0, 6)) {
    case 0:
        player.Command(PC_OPEN);
        break;
    case 1:
        player.SetMode(PM_DISC);
        break;
    case 2:
        player.SetMode(PM_FILE);
        break;
    case 3:
        player.Command(PC_EJECT);
        break;
    case 4:
        player.Command(PC_SELECT_DRIVE, (int)random.Between('C', 'E'));
        break;
    case 5:
        player.Command(PC_PLAY, (int)random.Between(1, 20));
        break;
    default:
        player.Command(PC_NEXT);
        break;
    }
}

// Drives the player for `seconds`, a change every two to four seconds; returns the changes.
long DrivePlayer(Rig& rig, Random& random, long seconds, long reportEverySeconds) {
    const ULONGLONG end = GetTickCount64() + seconds * 1000ull;
    ULONGLONG nextReport = GetTickCount64() + reportEverySeconds * 1000ull;
    long changes = 0;
    while (GetTickCount64() < end && rig.panel.Running()) {
        ChangePlayer(rig.player, random);
        ++changes;
        Sleep((DWORD)random.Between(2000, 4000));
        if (reportEverySeconds > 0 && GetTickCount64() >= nextReport) {
            printf("  %s\n", Describe(MeasureProcess(rig.panel.Handle(), rig.panel.Id())).c_str());
            nextReport += reportEverySeconds * 1000ull;
        }
    }
    return changes;
}

// The same player state before both measurements: file mode, the long list, the first track.
bool MeasureAtBaseline(Rig& rig, ProcessFigures& figures) {
    rig.player.SetMode(PM_FILE);
    rig.player.Command(PC_OPEN);
    rig.player.Command(PC_PLAY, 1);
    if (!rig.WaitForMirror(15000)) {
        printf("the panel does not mirror the player: %s\n", rig.LastDifferences().c_str());
        return false;
    }
    Sleep(2000);
    figures = MeasureProcess(rig.panel.Handle(), rig.panel.Id());
    return true;
}

bool WithinNoise(const ProcessFigures& start, const ProcessFigures& end) {
    const bool gui = end.gdiObjects <= start.gdiObjects && end.userObjects <= start.userObjects;
    return (long long)(end.privateBytes - start.privateBytes) <= kPrivateBytesNoise &&
           end.handles - start.handles <= kHandleNoise && end.windows == start.windows && gui;
}

} // namespace

int RunSoak(const CampaignOptions& options) {
    const std::string playList = WritePlayList();
    Rig rig;
    if (playList.empty() || !rig.Start("--hidden --playlist \"" + playList + "\""))
        return 1;
    Random random(options.seed);
    ProcessFigures start, end;
    DrivePlayer(rig, random, options.warmupSeconds, 0);
    if (!MeasureAtBaseline(rig, start))
        return 1;
    const long queriesBefore = rig.player.State(SIM_STATE_QUERY_COUNT);
    printf("start: %s\n", Describe(start).c_str());
    const long changes =
        DrivePlayer(rig, random, options.seconds, std::max(10L, options.seconds / 10));
    const bool measured = rig.panel.Running() && MeasureAtBaseline(rig, end);
    const long queries = rig.player.State(SIM_STATE_QUERY_COUNT) - queriesBefore;
    DeleteFileA(playList.c_str());
    if (!measured) {
        printf("the panel did not last the soak\n");
        return 1;
    }
    printf("end:   %s\n", Describe(end).c_str());
    printf("soak of %ld s after %ld s warm-up: %ld player changes, %ld queries to the player "
           "(about %ld ticks); private bytes %+lld KiB, handles %+ld, windows %+ld\n",
           options.seconds, options.warmupSeconds, changes, queries, queries / 13,
           ((long long)end.privateBytes - (long long)start.privateBytes) / 1024,
           end.handles - start.handles, end.windows - start.windows);
    const bool steady = WithinNoise(start, end);
    printf("nothing grew beyond noise: %s\n", steady ? "yes" : "NO");
    return steady && rig.PanelAlive() ? 0 : 1;
}
