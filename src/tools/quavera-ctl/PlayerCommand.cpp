/*
 * Carries out the player actions that need neither the status nor the cover code, and starts the
 * player. RunPlayerAction connects, lets Carry send the command or collect the answer as text, and
 * then asks the session how the sends went. The text is written after that check, so a list cut
 * short by a vanished or hung player is not printed as if it were whole.
 */
#include "PlayerCommand.h"

#include "ActionSending.h"
#include "ExitReports.h"
#include "PlayerLaunch.h"
#include "StatusFields.h"
#include "StatusReading.h"
#include "TextOutput.h"

namespace {

std::string TrackLines(PlayerSession& session) {
    std::string text;
    int number = 0;
    // Numbers start at 1, in the order ReadTrackTexts gives: the first track prints as "1. " and
    // its text.
    for (const std::string& track : ReadTrackTexts(session))
        text += std::to_string(++number) + ". " + track + "\n";
    return text;
}

std::string DriveLines(PlayerSession& session) {
    std::string text;
    // The current drive is marked "* " and the others get two spaces, which keeps the texts in one
    // column.
    for (const DriveEntry& drive : ReadDrives(session))
        text += (drive.current ? "* " : "  ") + drive.text + "\n";
    return text;
}

std::string VersionLine(PlayerSession& session) {
    PlayerStatus status;
    ReadVersion(session, status);
    return VersionText(status) + "\n";
}

// What the action prints; empty for the actions that only send.
std::string Carry(PlayerSession& session, const Invocation& invocation) {
    switch (invocation.action) {
    case CtlAction::Command:
    case CtlAction::SetMode:
    case CtlAction::Mute:
        SendAction(session, invocation.command);
        return "";
    case CtlAction::Tracks:
        return TrackLines(session);
    case CtlAction::Drives:
        return DriveLines(session);
    case CtlAction::Version:
        return VersionLine(session);
    // Run hands these actions to other handlers before RunPlayerAction is reached. They are named
    // instead of covered by a default, so a compiler that warns about unhandled enum values can
    // point out a new action.
    case CtlAction::Status:
    case CtlAction::Launch:
    case CtlAction::Cover:
    case CtlAction::History:
    case CtlAction::ListenBrainzSignIn:
    case CtlAction::ListenBrainzSignOut:
    case CtlAction::LastFmSignIn:
    case CtlAction::LastFmSignOut:
    case CtlAction::ListensStatus:
        break;
    }
    return "";
}

} // namespace

// A player that closes on our command is gone afterwards, so only the answers of the read-only
// actions need the player still there; a hung player fails every action.
int RunPlayerAction(PlayerSession& session, const Invocation& invocation) {
    PlayerReach reach = session.Connect();
    if (reach != PlayerReach::Answering)
        return ReportUnreachable(reach, session.SendTimeout());
    const std::string text = Carry(session, invocation);
    // Asked again because Connect's answer covers just the start; the player may have closed or
    // stopped answering during Carry.
    reach = session.Reach();
    const bool sendsOnly =
        invocation.action == CtlAction::Command || invocation.action == CtlAction::SetMode;
    // A Command after which the player is Absent still exits with 0, while Tracks in the same case
    // exits with 1. Hung gives 1 for both.
    if (reach == PlayerReach::Hung || (reach == PlayerReach::Absent && !sendsOnly))
        return ReportUnreachable(reach, session.SendTimeout());
    if (WriteOut(text))
        return kExitDone;
    ReportOutputFailed("");
    return kExitOutputFailed;
}

// Opens no session; a failed start shares the exit code of a player that is not there.
int LaunchPlayer() {
    std::string error;
    if (LaunchPlayerProgram(error))
        return kExitDone;
    WriteError("quavera-ctl: " + error + "\n");
    return kExitNoPlayer;
}
