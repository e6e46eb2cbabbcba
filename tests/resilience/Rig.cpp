#include "Rig.h"

#include <cstdio>

#include "AnsiWidening.h"
#include "Clock.h"
#include "PlayerFacts.h"
#include "ProcessReport.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"
#include "Waiting.h"
#include "resource.h"

const char* const kPanelTitle = "Quavera Control";

namespace {

constexpr DWORD kStartTimeoutMs = 30000;
// How long a simulator that missed its start is watched further, for the report only.
constexpr DWORD kLateWatchMs = 60000;
// A simulator closed as it started is started again, this many times at most in a row.
constexpr int kSimStartAttempts = 5;
const char* const kDialogClass = "#32770";

// What the panel shows for a play state; "?" for an answer it has no name for.
std::string PlayStateText(long state) {
    const char* name = PlayerFacts::PlayStateName(state);
    return name ? name : "?";
}

void Compare(std::string& differences, const char* field, const std::string& shown,
             const std::string& reported) {
    if (shown != reported)
        differences +=
            std::string(field) + " shows \"" + shown + "\", player \"" + reported + "\"; ";
}

} // namespace

bool Rig::Start(const std::string& simArguments) {
    m_simArguments = simArguments;
    return StartSim() && StartPanel();
}

bool Rig::StartPanel() {
    if (!panel.Start("QuaveraControl.exe", "")) {
        fprintf(stderr, "QuaveraControl.exe does not start: error %lu\n", GetLastError());
        return false;
    }
    view =
        PanelView(WaitForProcessWindow(kDialogClass, kPanelTitle, panel.Handle(), kStartTimeoutMs));
    if (!view.Dialog())
        fprintf(stderr, "the panel's window does not appear\n");
    return view.Dialog() != nullptr;
}

bool Rig::StartSim() {
    for (int attempt = 0; attempt < kSimStartAttempts; ++attempt) {
        if (player.Start(Widened(m_simArguments), kStartTimeoutMs))
            return true;
        if (!SimEndedCleanly())
            break;
        ++m_simsClosedAsTheyStarted;
    }
    fprintf(stderr, "quavera-sim.exe does not start or shows no window\n");
    if (player.Process().Handle() != nullptr)
        ReportLateSim();
    return false;
}

// A simulator ends with exit code 0 only from its message loop, after its windows were made:
// the panel's "Close Quavera" (or a click queued for the last player) reached it before this
// rig saw its window.
bool Rig::SimEndedCleanly() {
    DWORD exitCode = STILL_ACTIVE;
    return player.Process().Handle() != nullptr &&
           GetExitCodeProcess(player.Process().Handle(), &exitCode) && exitCode == 0;
}

// Says what the simulator that did not come up is doing, then watches it a while longer to
// tell a slow start from one that never ends.
void Rig::ReportLateSim() {
    ChildProcess& process = player.Process();
    fprintf(stderr, "%s  windows of the player's class:\n%s",
            DescribeProcess(process.Handle(), process.Id()).c_str(),
            DescribeWindowsOfClass(PLAYER_WINDOW_CLASS).c_str());
    const double start = NowMs();
    const HWND late = WaitForProcessWindow(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE,
                                           process.Handle(), kLateWatchMs);
    fprintf(stderr, "%s after another %.0f ms; then:\n%s",
            late ? "its window appeared" : "still no window", NowMs() - start,
            DescribeProcess(process.Handle(), process.Id()).c_str());
}

bool Rig::PanelAlive() const {
    return panel.Running() && IsWindow(view.Dialog()) && view.SentRoundTripMs(5000) >= 0;
}

std::string Rig::Differences() {
    std::string differences;
    Compare(differences, "title", view.Text(IDC_TITLE), player.Text(PQ_SEND_TITLE, CD_TITLE));
    Compare(differences, "artist", view.Text(IDC_ARTIST), player.Text(PQ_SEND_ARTIST, CD_ARTIST));
    Compare(differences, "status", view.Text(IDC_STATUS),
            PlayStateText(player.State(SIM_STATE_PLAY_STATE)));
    Compare(differences, "track number", view.Text(IDC_TRACK_NUMBER),
            std::to_string(player.State(SIM_STATE_TRACK_NUMBER)));
    Compare(differences, "track count", view.Text(IDC_TRACK_COUNT),
            std::to_string(player.State(SIM_STATE_TRACK_COUNT)));
    Compare(differences, "track list items", std::to_string(view.ItemCount(IDC_TRACKS)),
            std::to_string(player.State(SIM_STATE_TRACK_COUNT)));
    return differences;
}

bool Rig::WaitForMirror(DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            m_lastDifferences = Differences();
            return m_lastDifferences.empty();
        },
        timeoutMs);
}

bool Rig::WaitForTimeToAdvance(DWORD timeoutMs) {
    const std::string before = view.Text(IDC_TIME);
    return WaitUntil([&] { return view.Text(IDC_TIME) != before; }, timeoutMs);
}
