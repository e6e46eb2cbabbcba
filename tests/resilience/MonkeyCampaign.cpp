// A careless user and a hostile program at the running panel at once, while the player plays,
// is killed and restarted and hangs: random real input (UserMonkey) and random messages from
// another program (MessageMonkey). The panel may close only the ways a user closes it; each
// close is counted and a new panel started. Judged throughout: the panel's process ends only
// after a closing action, a sent probe is always answered, and the player receives nothing
// outside the protocol. Judged at the end: the panel mirrors the player again.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Campaigns.h"
#include "MessageMonkey.h"
#include "PanelProbe.h"
#include "PlayerChaos.h"
#include "QuaveraProtocol.h"
#include "Random.h"
#include "Rig.h"
#include "UserMonkey.h"
#include "Clock.h"

namespace {

// The player's main window, which its window commands show, stays off the screen, so that
// the clicks aimed at the panel reach the panel.
const char* const kSimArguments = "--hidden --pos 3000 3000";
constexpr DWORD kExitWaitMs = 10000;
constexpr DWORD kMirrorTimeoutMs = 10000;
// The messages the thread could not send alongside the user go afterwards, however many; the
// drain fails only when none gets through for this long.
constexpr DWORD kDrainStallMs = 30000;

// The panel may end this long after an action by which a user closes it: under load it may
// still be busy with the input before.
constexpr double kCloseAfterActionMs = 10000;
// A short pause after the last action, in which a close it caused takes effect.
constexpr DWORD kSettleMs = 2000;
constexpr size_t kSlowestShown = 10;
// Figures so far are printed after every so many actions.
constexpr long kProgressEvery = 2000;

struct MonkeyFigures {
    long events = 0;
    double lastClosingActionMs = -1e9;
    long messagesDuringHangs = 0;
    long closes = 0;
    long crashes = 0;
    long refocused = 0;
    long unknownAtPlayer = 0;
};

// A panel that lost the focus to another window, or was moved off the screen, is taken back
// as a user would: by bringing it to the front and moving it where it can be reached.
void KeepInReach(HWND dialog, DWORD panelProcess, MonkeyFigures& figures) {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &owner);
    if (owner != panelProcess) {
        SetForegroundWindow(dialog);
        ++figures.refocused;
    }
    RECT window{};
    GetWindowRect(dialog, &window);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (window.left < 0 || window.top < 0 || window.right > width || window.bottom > height)
        SetWindowPos(dialog, nullptr, std::max(0L, (width - (window.right - window.left)) / 2),
                     std::max(0L, (height - (window.bottom - window.top)) / 2), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// After an action: a panel that ended must have ended cleanly, shortly after an action by
// which a user closes it (the close may take effect after the next action was sent); it is
// then counted and replaced.
bool FollowPanel(Rig& rig, const UserAction& action, MonkeyFigures& figures, long index) {
    if (action.mayClose)
        figures.lastClosingActionMs = NowMs();
    if (rig.panel.Running() && IsWindow(rig.view.Dialog()))
        return true;
    if (!rig.panel.WaitForExit(kExitWaitMs)) {
        printf("event %ld (%s): the panel's window is gone but its process goes on\n", index,
               action.kind);
        return false;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(rig.panel.Handle(), &exitCode);
    const bool afterClosingAction = NowMs() - figures.lastClosingActionMs < kCloseAfterActionMs;
    if (exitCode != 0 || !afterClosingAction) {
        printf("event %ld (%s): the panel ended with exit code 0x%lx%s\n", index, action.kind,
               exitCode, afterClosingAction ? "" : ", no closing action before");
        ++figures.crashes;
        return false;
    }
    ++figures.closes;
    return rig.StartPanel();
}

void Print(const MonkeyFigures& figures, double runMs, const MessageMonkey& messages,
           const PlayerChaos& chaos, const Rig& rig, const PanelProbe::Figures& probed) {
    const MessageMonkey::Figures sent = messages.Read();
    printf("user events %ld in %.0f s; panel closes %ld, crashes %ld, refocused %ld\n",
           figures.events, runMs / 1000, figures.closes, figures.crashes, figures.refocused);
    printf("messages %ld: sent %ld, posted %ld, sent without waiting %ld (refresh-timer ticks "
           "%ld, records %ld)\n",
           sent.sent + sent.posted + sent.notified, sent.sent, sent.posted, sent.notified,
           sent.refreshTimer, sent.records);
    printf("player: killed and restarted %ld, hangs of up to %lu ms %ld (about %ld messages "
           "meanwhile), closed from the panel %ld (and %ld more as they started)\n",
           chaos.Restarts(), PlayerChaos::kLongestHangMs, chaos.Hangs(),
           figures.messagesDuringHangs, chaos.ClosedByPanel(), rig.SimsClosedAsTheyStarted());
    printf("probes %ld: worst answer %.0f ms, later than %.0f ms %ld, unanswered %ld; messages "
           "outside the protocol that reached the player %ld\n",
           probed.probes, probed.worstMs, PanelProbe::kLateMs, probed.late, probed.unanswered,
           chaos.UnknownMessages());
}

// A late probe on a loaded machine may be the machine's; on an idle one it is the panel's.
void PrintLateProbes(const PanelProbe::Figures& probed, double startMs) {
    for (const PanelProbe::Figures::Late& late : probed.kept)
        printf("  probe at %.1f s: %s after %.0f ms; load average %s\n",
               (late.sentAtMs - startMs) / 1000, late.answered ? "answered" : "unanswered",
               late.waitedMs, late.loadAverage.empty() ? "unknown" : late.loadAverage.c_str());
}

struct TimedAction {
    double atMs;
    const char* kind;
};

std::string ActionsBetween(const std::vector<TimedAction>& actions, double fromMs, double toMs) {
    std::string lines;
    for (const TimedAction& action : actions) {
        if (action.atMs < fromMs || action.atMs > toMs)
            continue;
        char line[96];
        snprintf(line, sizeof line, "  %+6.0f ms: %s\n", action.atMs - fromMs, action.kind);
        lines += line;
    }
    return lines;
}

void PrintAround(const char* what, double sentAtMs, double waitedMs,
                 const std::vector<TimedAction>& actions, const MessageMonkey& messages) {
    printf("around %s (from 1 s before it was sent):\n%s%s", what,
           ActionsBetween(actions, sentAtMs - 1000, sentAtMs + waitedMs).c_str(),
           messages.SentBetween(sentAtMs - 1000, sentAtMs + waitedMs).c_str());
}

// The player (started again if the panel's "Close Quavera" ended it last) changes its list
// and track; the panel must show both within about a tick.
bool Mirrors(Rig& rig, double& followMs) {
    if (!rig.player.Running() && !rig.StartSim())
        return false;
    rig.player.SetMode(PM_FILE);
    rig.player.Command(PC_OPEN);
    rig.player.Command(PC_PLAY, 2);
    const double start = NowMs();
    const bool mirrored = rig.WaitForMirror(kMirrorTimeoutMs);
    followMs = NowMs() - start;
    return mirrored;
}

} // namespace

int RunMonkey(const CampaignOptions& options) {
    Rig rig;
    if (!rig.Start(kSimArguments))
        return 1;
    rig.player.Command(PC_PLAY, 0);
    if (!rig.WaitForMirror(20000)) {
        printf("the panel does not mirror the player at start: %s\n",
               rig.LastDifferences().c_str());
        return 1;
    }
    Random random(options.seed);
    UserMonkey user(random);
    MessageMonkey messages(random.Next());
    PlayerChaos chaos(rig, random);
    PanelProbe probe;
    MonkeyFigures figures;
    std::vector<TimedAction> actions;
    long granted = 0;
    bool ok = true;
    const double start = NowMs();
    for (long i = 0; ok && i < options.events; ++i) {
        HWND dialog = rig.view.Dialog();
        probe.Watch(dialog);
        messages.Aim(dialog);
        const long due = (i + 1) * options.messages / options.events;
        messages.Grant(due - granted);
        if (chaos.Hanging())
            figures.messagesDuringHangs += due - granted;
        granted = due;
        KeepInReach(dialog, rig.panel.Id(), figures);
        actions.push_back({NowMs(), nullptr});
        const UserAction action = user.Act(dialog, rig.panel.Id());
        actions.back().kind = action.kind;
        ++figures.events;
        ok = FollowPanel(rig, action, figures, i) && chaos.Step();
        if ((i + 1) % kProgressEvery == 0)
            Print(figures, NowMs() - start, messages, chaos, rig, probe.Read());
    }
    // A close caused by the last actions takes effect; the panel is then started again.
    Sleep(kSettleMs);
    ok = ok && FollowPanel(rig, {"settling", false}, figures, options.events);
    probe.Watch(rig.view.Dialog());
    messages.Aim(rig.view.Dialog());
    const long undrained = messages.Outstanding();
    const double drainStart = NowMs();
    const bool drained = messages.Drain(kDrainStallMs);
    printf("after the last action %ld messages were still to send; %s in %.0f s\n", undrained,
           drained ? "all went" : "they stopped getting through", (NowMs() - drainStart) / 1000);
    messages.Aim(nullptr);
    const double runMs = NowMs() - start;
    double followMs = 0;
    const bool mirrored = ok && Mirrors(rig, followMs);
    chaos.ReadUnknownMessages();
    figures.unknownAtPlayer = chaos.UnknownMessages();
    probe.Watch(nullptr);
    const PanelProbe::Figures probed = probe.Read();
    Print(figures, runMs, messages, chaos, rig, probed);
    PrintLateProbes(probed, start);
    printf("the slowest messages (sent at, from the start of the run):\n%s",
           messages.Slowest(kSlowestShown, start).c_str());
    PrintAround("the slowest answer", probed.worstSentAtMs, probed.worstMs, actions, messages);
    for (const PanelProbe::Figures::Late& late : probed.kept)
        if (!late.answered) {
            PrintAround("the first unanswered probe", late.sentAtMs, late.waitedMs, actions,
                        messages);
            break;
        }
    printf("messages outside the protocol that reached the player: %ld\n", figures.unknownAtPlayer);
    printf(
        "afterwards the panel mirrored the player's new list and track: %s (after %.0f ms)%s%s\n",
        mirrored ? "yes" : "NO", followMs, mirrored ? "" : ": ",
        mirrored ? "" : rig.LastDifferences().c_str());
    const bool alive = rig.PanelAlive();
    printf("panel survived: %s\n", alive ? "yes" : "NO");
    return ok && drained && mirrored && alive && probed.unanswered == 0 &&
                   figures.unknownAtPlayer == 0
               ? 0
               : 1;
}
