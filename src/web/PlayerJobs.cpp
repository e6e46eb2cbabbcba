/*
 * Carries out the API's requests on a player session and turns each outcome into an HTTP status
 * and a JSON body. The reads share one template that connects, reads and then checks the player
 * again. A command connects and sends, or launches the program, and then publishes a fresh status
 * through the feed, which is also its answer.
 */
#include "PlayerJobs.h"

#include "ActionSending.h"
#include "PlayerLaunch.h"
#include "StatusJson.h"
#include "StatusReading.h"

namespace {

// Whatever is not hung is reported as not running, so callers rule out Answering first.
JobAnswer Unreachable(PlayerReach reach, unsigned timeoutMs) {
    if (reach == PlayerReach::Hung)
        return HungPlayerAnswer(timeoutMs);
    return {503, ErrorJson("no Quavera player is running")};
}

// Runs a read on a freshly found player; the answer stands only if the player answered
// throughout.
template <typename Read> JobAnswer Reading(PlayerSession& session, Read read) {
    PlayerReach reach = session.Connect();
    if (reach != PlayerReach::Answering)
        return Unreachable(reach, session.SendTimeout());
    std::string body = read();
    // The read returns only text and no sign of failure, so the player is checked again and a body
    // gathered while it was lost is dropped.
    reach = session.Reach();
    if (reach != PlayerReach::Answering)
        return Unreachable(reach, session.SendTimeout());
    return {200, std::move(body)};
}

} // namespace

JobAnswer HungPlayerAnswer(unsigned timeoutMs) {
    return {504,
            ErrorJson("the player did not answer within " + std::to_string(timeoutMs) + " ms")};
}

JobAnswer ReadTracksJob(PlayerSession& session) {
    return Reading(session, [&] { return TracksJson(ReadTrackTexts(session)); });
}

JobAnswer ReadDrivesJob(PlayerSession& session) {
    return Reading(session, [&] { return DrivesJson(ReadDrives(session)); });
}

JobAnswer ReadVersionJob(PlayerSession& session) {
    return Reading(session, [&] {
        PlayerStatus status;
        ReadVersion(session, status);
        return VersionJson(status);
    });
}

JobAnswer CommandJob(PlayerSession& session, PlayerFeed& feed, const CommandRequest& request) {
    // A launch needs no running player, so it goes without the connection that an action requires.
    if (request.launch) {
        std::string error;
        if (!LaunchPlayerProgram(error))
            return {503, ErrorJson(error)};
    } else {
        const PlayerReach reach = session.Connect();
        if (reach != PlayerReach::Answering)
            return Unreachable(reach, session.SendTimeout());
        SendAction(session, request.action);
        // A player that closes on the command is gone afterwards; only a hung one failed it.
        if (session.Reach() == PlayerReach::Hung)
            return Unreachable(PlayerReach::Hung, session.SendTimeout());
    }
    // The answer is 200 even when no status could be read, for example after the player closed on
    // the command; StatusJson is then given null.
    const std::optional<PlayerStatus> status = feed.Publish(session);
    return {200, StatusJson(status ? &*status : nullptr)};
}
