/*
 * Runs the sending loop on its own thread. Each round sends a pending notice first and then one
 * read of the queue, and the Next value that comes back decides whether the loop goes on at once,
 * sleeps until there is work, waits after a failure or ends. Failures from the service and from
 * the history both end in Failed, which sets the wait or stops the thread. The store, the failure
 * count and the wait belong to the sender's thread alone; state_ is shared with callers of State
 * and is touched only under stateMutex_.
 */
#include "LastFmSender.h"

#include "HistoryStore.h"
#include "ListenBrainzAnswer.h"

#include <algorithm>
#include <ctime>
#include <exception>

// The thread starts inside the initialiser list, and Run uses the other members at once. Members
// are built in the order the class declares them, so thread_ must stay the last one there, and
// client_ must stay after options_, which it reads.
LastFmSender::LastFmSender(LastFmSenderOptions options, Stopped stopped)
    : options_(std::move(options)), stopped_(std::move(stopped)),
      client_(options_.apiRoot, options_.app, options_.timeoutMs), thread_([this] { Run(); }) {}

LastFmSender::~LastFmSender() {
    // Stop has to come before join: it ends the waits in Run, and without it an idle thread would
    // never finish.
    signals_.Stop();
    thread_.join();
}

void LastFmSender::Wake() {
    signals_.Wake();
}

void LastFmSender::PlayingNow(const Listen& listen) {
    signals_.PlayingNow(listen);
}

LastFmSenderState LastFmSender::State() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_;
}

void LastFmSender::Run() {
    for (;;) {
        Next next = Next::Stop;
        try {
            // Opened here and not in the constructor, so that a failure to open is caught below
            // and tried again like any other.
            if (!store_)
                store_ = std::make_unique<HistoryStore>(options_.historyPath);
            next = SendPlayingNow();
            if (next == Next::More)
                next = SendWaiting();
        } catch (const std::exception& error) {
            // If the history failed after the service took a batch but before that was stored, the
            // batch is still waiting and is sent again; the service merges the repeats.
            store_.reset(); // opened afresh on the next try
            next = Failed({LastFmMeaning::Retry,
                           RetryWaitSeconds(failures_),
                           std::string("the history: ") + error.what(),
                           {},
                           {}});
        }
        if (next == Next::Stop)
            return;
        // The wait is scaled by options_.second: 60 seconds last 60000 ms at the default of 1000
        // ms, and 600 ms when a test sets 10.
        if (next == Next::Wait && !signals_.Pause(options_.second * waitSeconds_))
            return;
        if (next == Next::Idle && !signals_.WaitForWork())
            return;
    }
}

LastFmSender::Next LastFmSender::SendPlayingNow() {
    const std::optional<Listen> listen = signals_.TakePlayingNow();
    if (!listen)
        return Next::More;
    Listen untimed = *listen;
    // LastFmRefusal turns down a listen with no start time, so any positive value here leaves just
    // the artist and title checks.
    untimed.startedAt = 1; // the notice carries no time: only its texts matter
    if (!LastFmRefusal(untimed).empty())
        return Next::More;
    const LastFmJudgement judgement = client_.NowPlaying(*listen, options_.sessionKey);
    // Only a refused session or key matters: any other failure just loses this notice.
    const bool stops = judgement.meaning == LastFmMeaning::SignedOut ||
                       judgement.meaning == LastFmMeaning::KeyRefused;
    return stops ? Failed(judgement) : Next::More;
}

LastFmSender::Next LastFmSender::SendWaiting() {
    // Cleared before the queue is read: a Wake for a listen that joins after the read then still
    // counts, and the sender does not go idle over it.
    signals_.ClearWoken();
    const std::vector<StoredListen> waiting =
        store_->Waiting(Service::LastFm, static_cast<int>(kMaxScrobblesPerRequest));
    if (waiting.empty())
        return Next::Idle;
    // The read is limited to one request's worth, so the plan holds at most one batch; More makes
    // Run come back for the rest. This relies on Taken and Rejected removing listens from what
    // Waiting returns.
    const ScrobblePlan plan = PlanScrobbles(waiting, options_.sessionKey);
    for (const ScrobbleRefusal& refusal : plan.refused)
        store_->Rejected(Service::LastFm, refusal.id, refusal.reason);
    for (const ScrobbleBatch& batch : plan.batches) {
        const Next next = SendBatch(batch, waiting);
        if (next != Next::More)
            return next;
    }
    return Next::More;
}

LastFmSender::Next LastFmSender::SendBatch(const ScrobbleBatch& batch,
                                           const std::vector<StoredListen>& waiting) {
    if (signals_.Stopping())
        return Next::Stop;
    const LastFmJudgement judgement = client_.Scrobble(batch, failures_);
    switch (judgement.meaning) {
    case LastFmMeaning::Taken:
        return Settle(batch, judgement);
    case LastFmMeaning::Rejected:
        // A batch of one cannot be split further, so its listen is the one at fault. This also
        // ends the recursion between SendBatch and SendOneByOne.
        if (batch.ids.size() == 1) {
            store_->Rejected(Service::LastFm, batch.ids[0], judgement.reason);
            return Next::More;
        }
        return SendOneByOne(batch, waiting);
    case LastFmMeaning::Retry:
    case LastFmMeaning::SignedOut:
    case LastFmMeaning::KeyRefused:
        break;
    }
    return Failed(judgement);
}

// What the service took leaves the queue; what it ignored stays marked; what its daily limit
// held back waits for the next try.
LastFmSender::Next LastFmSender::Settle(const ScrobbleBatch& batch,
                                        const LastFmJudgement& judgement) {
    // Marks the indices that must not count as taken. With four scrobbles, index 1 ignored and
    // index 3 held, the ids at 0 and 2 are stored as taken.
    std::vector<bool> keep(batch.ids.size(), false);
    for (const IgnoredScrobble& ignored : judgement.ignored) {
        store_->Rejected(Service::LastFm, batch.ids[ignored.index], ignored.reason);
        keep[ignored.index] = true;
    }
    for (const std::size_t held : judgement.held)
        keep[held] = true;
    std::vector<std::int64_t> taken;
    for (std::size_t i = 0; i < batch.ids.size(); ++i)
        if (!keep[i])
            taken.push_back(batch.ids[i]);
    store_->Taken(Service::LastFm, taken);
    // Held scrobbles count as a failure even though the others were taken, so the queue pauses and
    // the failure count keeps growing until a batch settles with none held.
    if (!judgement.held.empty())
        return Failed({LastFmMeaning::Retry,
                       RetryWaitSeconds(failures_),
                       "Last.fm held back " + std::to_string(judgement.held.size()) +
                           " scrobbles (its daily limit, or no clear answer)",
                       {},
                       {}});
    failures_ = 0;
    std::lock_guard<std::mutex> lock(stateMutex_);
    state_.lastError.clear();
    return Next::More;
}

LastFmSender::Next LastFmSender::SendOneByOne(const ScrobbleBatch& batch,
                                              const std::vector<StoredListen>& waiting) {
    for (const std::int64_t id : batch.ids) {
        const auto stored = std::find_if(waiting.begin(), waiting.end(),
                                         [id](const StoredListen& s) { return s.id == id; });
        if (stored == waiting.end())
            continue;
        // Planned anew because the single scrobble needs index [0] and its own method and sk. If a
        // send does not return More, the remaining ids are left in the queue for a later round.
        for (const ScrobbleBatch& one : PlanScrobbles({*stored}, options_.sessionKey).batches) {
            const Next next = SendBatch(one, waiting);
            if (next != Next::More)
                return next;
        }
    }
    return Next::More;
}

LastFmSender::Next LastFmSender::Failed(const LastFmJudgement& judgement) {
    Note(judgement.reason);
    if (judgement.meaning == LastFmMeaning::SignedOut ||
        judgement.meaning == LastFmMeaning::KeyRefused) {
        {
            // The lock ends with this block, before stopped_ is called, so the callback can call
            // State without a deadlock.
            std::lock_guard<std::mutex> lock(stateMutex_);
            (judgement.meaning == LastFmMeaning::SignedOut ? state_.signedOut : state_.keyRefused) =
                true;
        }
        if (stopped_)
            stopped_(judgement.reason);
        return Next::Stop;
    }
    // Raised after the caller has worked out its wait, so the first failure waits as for 0 earlier
    // ones and the next as for 1.
    ++failures_;
    waitSeconds_ = judgement.waitSeconds;
    return Next::Wait;
}

void LastFmSender::Note(const std::string& error) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    state_.lastError = error;
    state_.lastErrorAt = static_cast<std::int64_t>(std::time(nullptr));
}
