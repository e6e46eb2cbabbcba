// Last.fm's queue sent on a thread of its own: the waiting listens go as signed batches of 50;
// what the service took leaves the queue, what it ignored stays marked with its reason, what
// its daily limit held back waits; a request it will never take is sent again one scrobble at
// a time to find the one at fault; a failure that can pass is tried again after a growing
// wait; a refused session (or this program's key refused) stops the sending and is told once.
// Every wait ends at once when the sender is asked to stop; a request under way ends within
// the client's time bound. The "now playing" notice goes beside the queue, once, and is never
// queued nor retried.
#pragma once

#include "SenderSignals.h"
#include "LastFmClient.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HistoryStore;

struct LastFmSenderOptions {
    std::string historyPath; // UTF-8; the sender opens its own connection
    std::string apiRoot = kLastFmApiRoot;
    LastFmApp app;
    std::string sessionKey;
    unsigned timeoutMs = 15000; // each step of each request
    // How long one of the service's seconds lasts here; tests shorten it.
    std::chrono::milliseconds second{1000};
};

struct LastFmSenderState {
    bool signedOut = false;       // the session was refused: sign in again
    bool keyRefused = false;      // this program's API key was refused
    std::string lastError;        // one line; empty after a request was taken
    std::int64_t lastErrorAt = 0; // UTC seconds
};

class LastFmSender {
public:
    // Called once, on the sender's thread, when the sending stopped (the session or the key
    // refused; State says which); must not throw.
    using Stopped = std::function<void(const std::string& reason)>;

    LastFmSender(LastFmSenderOptions options, Stopped stopped);
    ~LastFmSender();
    LastFmSender(const LastFmSender&) = delete;
    LastFmSender& operator=(const LastFmSender&) = delete;

    // A listen joined the queue: send it unless a wait still runs.
    void Wake();
    // A track started: the notice goes soon, unless a newer one replaces it first; none goes
    // while a wait runs.
    void PlayingNow(const Listen& listen);
    LastFmSenderState State() const;

private:
    enum class Next { More, Idle, Wait, Stop };

    void Run();
    Next SendPlayingNow();
    Next SendWaiting();
    Next SendBatch(const ScrobbleBatch& batch, const std::vector<StoredListen>& waiting);
    Next Settle(const ScrobbleBatch& batch, const LastFmJudgement& judgement);
    Next SendOneByOne(const ScrobbleBatch& batch, const std::vector<StoredListen>& waiting);
    Next Failed(const LastFmJudgement& judgement);
    void Note(const std::string& error);

    const LastFmSenderOptions options_;
    const Stopped stopped_;
    const LastFmClient client_;
    SenderSignals signals_;
    mutable std::mutex stateMutex_;
    LastFmSenderState state_;
    int failures_ = 0;
    std::int64_t waitSeconds_ = 0;
    std::unique_ptr<HistoryStore> store_; // the sender thread's own
    std::thread thread_;
};
