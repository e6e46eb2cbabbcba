// The listens the companion notices: every reading of its feed judged by the listen rule on the
// feed's thread, and each listen that counts handed to the history's writer, which commits it
// on a thread of its own, so a slow disk never holds up the feed. The start of each track is
// told too, for the services' "playing now" notices.
#pragma once

#include "HistoryWriter.h"
#include "ListenRule.h"
#include "PlayerFeed.h"
#include "TrackStart.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct ListenHooks {
    HistoryWriter::Written written;                  // on the writer's thread, after each commit
    std::function<void(const Listen&)> trackStarted; // on the feed's thread
};

class TrayHistory {
public:
    // The feed outlives the history.
    explicit TrayHistory(PlayerFeed& feed) : feed_(feed) {}
    ~TrayHistory() { Stop(); }
    TrayHistory(const TrayHistory&) = delete;
    TrayHistory& operator=(const TrayHistory&) = delete;

    // False with the reason when there is nowhere to keep it. The hooks must not wait.
    bool Start(ListenHooks hooks, std::string& error);
    // No reading is judged after it returns, and every listen that counted is committed (or
    // the writer's bound passed).
    void Stop();

    // From any thread: whether the listens from now on join that service's queue.
    void QueueForListenBrainz(bool on) { listenBrainzQueued_ = on; }
    void QueueForLastFm(bool on) { lastFmQueued_ = on; }
    // The history's file (UTF-8); empty until started.
    const std::string& Path() const { return path_; }

private:
    void Take(const PlayerReading& reading);

    PlayerFeed& feed_;
    int subscription_ = 0;
    std::string path_;
    ListenHooks hooks_;
    std::atomic<bool> listenBrainzQueued_{false};
    std::atomic<bool> lastFmQueued_{false};
    ListenRule rule_;   // its calls one at a time, as the feed tells its subscribers
    TrackStart starts_; // likewise
    std::unique_ptr<HistoryWriter> writer_;
};

// The listen rule's view of a reading.
PlaySample SampleOf(const PlayerReading& reading);
