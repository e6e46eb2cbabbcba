// ListenBrainz's queue sent on a thread of its own: the waiting listens go as import batches;
// what the service took leaves the queue, what it will never take stays marked with its
// reason (a refused batch of several is sent again one by one to find the listen at fault),
// a failure that can pass is tried again after the service's or a growing wait, and a refused
// token stops the sending and is told once. Every wait ends at once when the sender is asked
// to stop; a request under way ends within the client's time bound. The "playing now" notice
// goes beside the queue, once, and is never queued nor retried.
#pragma once

#include "SenderSignals.h"
#include "ListenBrainzAnswer.h"
#include "ListenBrainzClient.h"
#include "ListenBrainzListens.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HistoryStore;

struct ListenBrainzSenderOptions {
    std::string historyPath; // UTF-8; the sender opens its own connection
    std::string apiRoot;     // as ListenBrainzApiRoot gives it
    std::string token;
    SubmissionClient client;
    unsigned timeoutMs = 15000; // each step of each request
    // How long one of the service's seconds lasts here; tests shorten it.
    std::chrono::milliseconds second{1000};
};

struct ListenBrainzSenderState {
    bool signedOut = false;
    std::string lastError;        // one line; empty after a request was taken
    std::int64_t lastErrorAt = 0; // UTC seconds
};

class ListenBrainzSender {
public:
    // Called once, on the sender's thread, when the service refused the token; must not throw.
    using SignedOut = std::function<void(const std::string& reason)>;

    ListenBrainzSender(ListenBrainzSenderOptions options, SignedOut signedOut);
    ~ListenBrainzSender();
    ListenBrainzSender(const ListenBrainzSender&) = delete;
    ListenBrainzSender& operator=(const ListenBrainzSender&) = delete;

    // A listen joined the queue: send it unless a wait the service asked for still runs.
    void Wake();
    // A track started: the notice goes soon, unless a newer one replaces it first; none goes
    // while a wait the service asked for runs.
    void PlayingNow(const Listen& listen);
    ListenBrainzSenderState State() const;

private:
    enum class Next { More, Idle, Wait, Stop };

    void Run();
    Next SendPlayingNow();
    Next SendWaiting();
    Next SendBatch(const ImportBatch& batch, const std::vector<StoredListen>& waiting);
    Next SendOneByOne(const ImportBatch& batch, const std::vector<StoredListen>& waiting);
    Next Failed(const AnswerJudgement& judgement);
    void Note(const std::string& error);

    const ListenBrainzSenderOptions options_;
    const SignedOut signedOut_;
    const ListenBrainzClient client_;
    SenderSignals signals_;
    mutable std::mutex stateMutex_;
    ListenBrainzSenderState state_;
    int failures_ = 0;
    std::int64_t waitSeconds_ = 0;
    std::unique_ptr<HistoryStore> store_; // the sender thread's own
    std::thread thread_;
};
