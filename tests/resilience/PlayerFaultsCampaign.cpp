// The simulated player is killed and restarted at random moments, some aimed at the start of
// one of the panel's ticks, and it hangs for seconds at a time. The panel must follow every
// restart and keep serving its own window while the player does not answer.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "Campaigns.h"
#include "QuaveraProtocol.h"
#include "Random.h"
#include "RecordFlood.h"
#include "Rig.h"
#include "SimTestMessages.h"
#include "Clock.h"
#include "Waiting.h"

namespace {

constexpr DWORD kFollowTimeoutMs = 10000;

struct FaultFigures {
    long restarts = 0;
    long followed = 0;
    long aimedAtTick = 0;
    double worstFollowMs = 0;
    double totalFollowMs = 0;
    long hangs = 0;
    long hangsFollowed = 0;
    double worstSentMs = 0;
    double worstQueuedMs = 0;
    long unansweredProbes = 0;
};

// Kills the player the moment a new query reaches it, which is inside one of the panel's ticks.
bool KillInsideTick(Rig& rig) {
    const long before = rig.player.State(SIM_STATE_QUERY_COUNT);
    const bool aimed =
        WaitUntil([&] { return rig.player.State(SIM_STATE_QUERY_COUNT) != before; }, 2000, 0);
    rig.KillSim();
    return aimed;
}

bool RestartOnce(Rig& rig, Random& random, long index, FaultFigures& figures) {
    const long count = rig.player.State(SIM_STATE_TRACK_COUNT);
    rig.player.Command(PC_PLAY, (int)random.Between(2, std::max(2L, count)));
    if (!rig.WaitForMirror(kFollowTimeoutMs)) {
        printf("restart %ld: the panel does not show the player's new track: %s\n", index,
               rig.LastDifferences().c_str());
        return false;
    }
    if (index % 2) {
        figures.aimedAtTick += KillInsideTick(rig);
    } else {
        Sleep((DWORD)random.Between(0, 1000));
        rig.KillSim();
    }
    if (random.Percent(50))
        Sleep((DWORD)random.Between(0, 700));
    ++figures.restarts;
    if (!rig.StartSim())
        return false;
    const double start = NowMs();
    if (!rig.WaitForMirror(kFollowTimeoutMs)) {
        printf("restart %ld: the panel does not follow the fresh player: %s\n", index,
               rig.LastDifferences().c_str());
        return false;
    }
    const double followMs = NowMs() - start;
    ++figures.followed;
    figures.worstFollowMs = std::max(figures.worstFollowMs, followMs);
    figures.totalFollowMs += followMs;
    return rig.panel.Running();
}

// While the player hangs, probes the panel's window without pause: a sent WM_NULL and a posted
// message that has to wait its turn in the panel's queue. Every second hang another program
// sends the panel records meanwhile.
bool HangOnce(Rig& rig, const CampaignOptions& options, long index, FaultFigures& figures) {
    rig.player.Command(PC_PLAY, 1);
    rig.player.PostHang((DWORD)options.hangMs);
    ++figures.hangs;
    std::unique_ptr<RecordFlood> flood;
    if (index % 2)
        flood = std::make_unique<RecordFlood>(rig.view.Dialog());
    const double start = NowMs();
    double worstSent = 0, worstQueued = 0;
    long probes = 0;
    while (NowMs() - start < options.hangMs + 1000) {
        const double sent = rig.view.SentRoundTripMs((DWORD)options.hangMs * 2);
        const double queued = rig.view.QueuedRoundTripMs((DWORD)options.hangMs * 2);
        figures.unansweredProbes += (sent < 0) + (queued < 0);
        worstSent = std::max(worstSent, sent);
        worstQueued = std::max(worstQueued, queued);
        ++probes;
        Sleep(5);
    }
    flood.reset();
    printf("hang %ld%s: %ld probes, worst sent round trip %.0f ms, worst posted wait %.0f ms\n",
           index, index % 2 ? " (records from another program meanwhile)" : "", probes, worstSent,
           worstQueued);
    figures.worstSentMs = std::max(figures.worstSentMs, worstSent);
    figures.worstQueuedMs = std::max(figures.worstQueuedMs, worstQueued);
    rig.view.RestoreDefaultId();
    if (!rig.WaitForMirror(kFollowTimeoutMs) || !rig.WaitForTimeToAdvance(5000)) {
        printf("hang %ld: the panel does not follow the player afterwards: %s\n", index,
               rig.LastDifferences().c_str());
        return false;
    }
    ++figures.hangsFollowed;
    return true;
}

void Print(const FaultFigures& f, const CampaignOptions& options) {
    printf("restarts %ld, followed %ld (%ld killed inside a tick); follow time after the "
           "player's window appeared: worst %.0f ms, mean %.0f ms\n",
           f.restarts, f.followed, f.aimedAtTick, f.worstFollowMs,
           f.followed ? f.totalFollowMs / f.followed : 0.0);
    printf("hangs of %ld ms: %ld, followed afterwards %ld; the panel's window during the hangs: "
           "worst sent WM_NULL round trip %.0f ms, worst wait of a posted message %.0f ms, "
           "unanswered probes %ld\n",
           options.hangMs, f.hangs, f.hangsFollowed, f.worstSentMs, f.worstQueuedMs,
           f.unansweredProbes);
}

} // namespace

int RunPlayerFaults(const CampaignOptions& options) {
    Rig rig;
    if (!rig.Start())
        return 1;
    if (!rig.WaitForMirror(20000)) {
        printf("the panel does not mirror the player at start: %s\n",
               rig.LastDifferences().c_str());
        return 1;
    }
    Random random(options.seed);
    FaultFigures figures;
    bool ok = true;
    for (long i = 0; ok && i < options.restarts; ++i)
        ok = RestartOnce(rig, random, i, figures);
    for (long i = 0; ok && i < options.hangs; ++i)
        ok = HangOnce(rig, options, i, figures);
    Print(figures, options);
    // A panel that waited out the player's whole hang would have left a posted message
    // waiting about that long; a bounded send keeps the wait to a fraction of it.
    const bool responsive =
        figures.unansweredProbes == 0 && figures.worstQueuedMs < options.hangMs / 2.0;
    const bool alive = rig.PanelAlive();
    printf("panel survived: %s; stayed responsive during the hangs: %s\n", alive ? "yes" : "NO",
           responsive ? "yes" : "NO");
    return ok && alive && responsive ? 0 : 1;
}
