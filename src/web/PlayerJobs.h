// What the API asks of the player, as jobs for the feed's thread, each answered with the HTTP
// status and the JSON body. Each looks the player up afresh: 503 when none runs, 504 when it
// stops answering within the session's timeout.
#pragma once

#include "ApiJson.h"
#include "JobAnswer.h"
#include "PlayerFeed.h"

#include <functional>

using PlayerJob = std::function<JobAnswer(PlayerSession&)>;

JobAnswer ReadTracksJob(PlayerSession& session);
JobAnswer ReadDrivesJob(PlayerSession& session);
JobAnswer ReadVersionJob(PlayerSession& session);

// 200 with the status after the command, which every subscriber of the feed is told at once.
JobAnswer CommandJob(PlayerSession& session, PlayerFeed& feed, const CommandRequest& request);

// What a job that asks the player answers while it is found hung.
JobAnswer HungPlayerAnswer(unsigned timeoutMs);
