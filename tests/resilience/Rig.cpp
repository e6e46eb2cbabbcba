#include "Rig.h"

#include <cstdio>

#include "AnsiWidening.h"
#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"
#include "Waiting.h"
#include "resource.h"

const char* const kPanelTitle = "Quavera Control";

namespace {

constexpr DWORD kStartTimeoutMs = 30000;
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
        fprintf(stderr, "QuaveraControl.exe does not start\n");
        return false;
    }
    view = PanelView(WaitForProcessWindow(kDialogClass, kPanelTitle, panel.Id(), kStartTimeoutMs));
    if (!view.Dialog())
        fprintf(stderr, "the panel's window does not appear\n");
    return view.Dialog() != nullptr;
}

bool Rig::StartSim() {
    const bool started = player.Start(Widened(m_simArguments), kStartTimeoutMs);
    if (!started)
        fprintf(stderr, "quavera-sim.exe does not start or shows no window\n");
    return started;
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
