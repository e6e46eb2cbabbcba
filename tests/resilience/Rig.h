// The panel and the simulated player as two processes of their own, as a user runs them, and
// the comparison of what the panel shows with what the player reports.
#pragma once
#include <string>

#include "ChildProcess.h"
#include "PanelView.h"
#include "SimDriver.h"

class Rig {
public:
    // Starts the player first, so the panel finds one of the current version and opens no
    // warning box, then the panel. False (with a reason on stderr) when either does not come up.
    bool Start(const std::string& simArguments = "--hidden");
    // Starts the simulator, again when it was closed cleanly before its window was seen.
    bool StartSim();
    // Simulators that the panel closed before this rig saw their window; each was started again.
    long SimsClosedAsTheyStarted() const { return m_simsClosedAsTheyStarted; }
    // Starts a panel, also a new one after the last was closed.
    bool StartPanel();
    void KillSim() { player.Kill(); }
    bool PanelAlive() const;

    // The fields where the panel differs from the player; empty when it mirrors it.
    std::string Differences();
    // Waits until the panel mirrors the player; the last differences are kept for the report.
    bool WaitForMirror(DWORD timeoutMs);
    const std::string& LastDifferences() const { return m_lastDifferences; }
    // Waits until the panel's time text changes, as it does while the player plays.
    bool WaitForTimeToAdvance(DWORD timeoutMs);

    SimDriver player;
    ChildProcess panel;
    PanelView view;

private:
    bool SimEndedCleanly();
    void ReportLateSim();

    std::string m_simArguments;
    std::string m_lastDifferences;
    long m_simsClosedAsTheyStarted = 0;
};

extern const char* const kPanelTitle;
