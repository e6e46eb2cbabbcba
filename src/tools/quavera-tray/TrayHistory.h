// The listens the companion notices: every reading of its feed judged by the listen rule on the
// feed's thread, and each listen that counts handed to the history's writer, which commits it
// on a thread of its own, so a slow disk never holds up the feed.
#pragma once

#include "HistoryWriter.h"
#include "ListenRule.h"
#include "PlayerFeed.h"

#include <memory>
#include <string>

class TrayHistory {
public:
    // The feed outlives the history.
    explicit TrayHistory(PlayerFeed& feed) : feed_(feed) {}
    ~TrayHistory() { Stop(); }
    TrayHistory(const TrayHistory&) = delete;
    TrayHistory& operator=(const TrayHistory&) = delete;

    // False with the reason when there is nowhere to keep it.
    bool Start(std::string& error);
    // No reading is judged after it returns, and every listen that counted is committed (or
    // the writer's bound passed).
    void Stop();

private:
    void Take(const PlayerReading& reading);

    PlayerFeed& feed_;
    int subscription_ = 0;
    ListenRule rule_; // its calls one at a time, as the feed tells its subscribers
    std::unique_ptr<HistoryWriter> writer_;
};

// The listen rule's view of a reading.
PlaySample SampleOf(const PlayerReading& reading);
