// quavera-ctl: the player from the command line. The whole command line is checked before the
// player is looked up, so a usage error sends nothing.
#include "AnsiText.h"
#include "CoverCommand.h"
#include "CtlCommandLine.h"
#include "ExitReports.h"
#include "HistoryCommand.h"
#include "LastFmCommands.h"
#include "PlayerCommand.h"
#include "PlayerLink.h"
#include "ScrobblingCommands.h"
#include "StatusCommand.h"
#include "TextOutput.h"
#include "UsageText.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The arguments as the user typed them, whatever the ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    // Index 0 is the program's own name, which ParseCommandLine must not be given: argc 2 yields
    // one argument, argc 1 an empty list.
    for (int i = 1; i < argc; ++i)
        args.push_back(WideToUtf8(argv[i]));
    return args;
}

// Picks the handler and gives the process's exit code. The actions tested above the session return
// before a PlayerSession exists, so they work with no player running. A new action of that sort
// needs its own branch here; without one it would reach RunPlayerAction, which connects to the
// player first.
int Run(const Invocation& invocation) {
    if (invocation.action == CtlAction::Launch)
        return LaunchPlayer();
    if (invocation.action == CtlAction::History)
        return RunHistory(invocation.history);
    if (invocation.action == CtlAction::ListenBrainzSignIn)
        return RunListenBrainzSignIn(invocation.listenBrainzBase);
    if (invocation.action == CtlAction::ListenBrainzSignOut)
        return RunListenBrainzSignOut();
    if (invocation.action == CtlAction::LastFmSignIn)
        return RunLastFmSignIn(invocation.openBrowser);
    if (invocation.action == CtlAction::LastFmSignOut)
        return RunLastFmSignOut();
    if (invocation.action == CtlAction::ListensStatus)
        return RunListensStatus();
    // A timeoutMs of 0 stands for "not given" and falls back to the link's bound, while 500 is
    // passed on as 500.
    PlayerSession session(invocation.timeoutMs != 0 ? invocation.timeoutMs
                                                    : PlayerLink::kSendTimeoutMs);
    if (invocation.action == CtlAction::Status)
        return RunStatus(session, invocation.status);
    if (invocation.action == CtlAction::Cover)
        return RunCover(session, invocation.coverPath);
    // Left at this point are Command, SetMode, Mute, Tracks, Drives and Version, the ones Carry
    // has an answer for.
    return RunPlayerAction(session, invocation);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(Utf8Arguments(argc, argv));
    switch (parsed.outcome) {
    case ParsedCommandLine::Help:
        // Help that was asked for counts as success, so the exit code is 0 unless the text could
        // not be written.
        return WriteOut(FullUsage(PlayerLink::kSendTimeoutMs)) ? kExitDone : kExitOutputFailed;
    case ParsedCommandLine::UsageError:
        WriteError("quavera-ctl: " + parsed.error + "\n" + ShortUsage());
        return kExitUsage;
    case ParsedCommandLine::Run:
        break;
    }
    return Run(parsed.invocation);
}
