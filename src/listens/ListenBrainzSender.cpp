/*
 * Runs the sending loop on one thread, while other threads only leave signals or read the state. A
 * round sends a pending notice, then what waits in the history, and the Next that comes back
 * decides whether to go on, idle, pause or end. store_, failures_ and waitSeconds_ are used by the
 * loop alone and need no lock; state_ is shared and is touched under stateMutex_.
 */
#include "ListenBrainzSender.h"

#include "HistoryStore.h"

#include <algorithm>
#include <ctime>
#include <exception>

// thread_ is declared last, so Run starts only when the members it uses are built; options_
// likewise must stand before client_, which reads it.
ListenBrainzSender::ListenBrainzSender(ListenBrainzSenderOptions options, SignedOut signedOut)
    : options_(std::move(options)), signedOut_(std::move(signedOut)),
      client_(options_.apiRoot, options_.token, options_.timeoutMs), thread_([this] { Run(); }) {}

// Stop has to come before join, or an idle thread would never end. Do not destroy the sender from
// the signedOut callback: that runs on thread_, which cannot join itself.
ListenBrainzSender::~ListenBrainzSender() {
    signals_.Stop();
    thread_.join();
}

void ListenBrainzSender::Wake() {
    signals_.Wake();
}

void ListenBrainzSender::PlayingNow(const Listen& listen) {
    signals_.PlayingNow(listen);
}

ListenBrainzSenderState ListenBrainzSender::State() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_;
}

void ListenBrainzSender::Run() {
    for (;;) {
        Next next = Next::Stop;
        try {
            // Opened here and not in the constructor, so that a failure to open is caught below
            // and tried again.
            if (!store_)
                store_ = std::make_unique<HistoryStore>(options_.historyPath);
            next = SendPlayingNow();
            if (next == Next::More)
                next = SendWaiting();
        } catch (const std::exception& error) {
            store_.reset(); // opened afresh on the next try
            next = Failed({AnswerMeaning::Retry, RetryWaitSeconds(failures_),
                           std::string("the history: ") + error.what()});
        }
        if (next == Next::Stop)
            return;
        if (next == Next::Wait && !signals_.Pause(options_.second * waitSeconds_))
            return;
        if (next == Next::Idle && !signals_.WaitForWork())
            return;
    }
}

ListenBrainzSender::Next ListenBrainzSender::SendPlayingNow() {
    const std::optional<Listen> listen = signals_.TakePlayingNow();
    if (!listen)
        return Next::More;
    Listen untimed = *listen;
    untimed.startedAt = kEarliestListenedAt; // the notice carries no time: only its texts matter
    if (!ListenBrainzRefusal(untimed, options_.client).empty())
        return Next::More;
    const AnswerJudgement judgement = client_.Submit(PlayingNowBody(*listen, options_.client), 0);
    // Only a refused token matters: any other failure just loses this notice.
    return judgement.meaning == AnswerMeaning::SignedOut ? Failed(judgement) : Next::More;
}

ListenBrainzSender::Next ListenBrainzSender::SendWaiting() {
    // Cleared before the query: a listen added after it wakes the sender again, where clearing
    // later could lose that wake.
    signals_.ClearWoken();
    const std::vector<StoredListen> waiting =
        store_->Waiting(Service::ListenBrainz, static_cast<int>(kMaxListensPerRequest));
    if (waiting.empty())
        return Next::Idle;
    const ImportPlan plan = PlanImport(waiting, options_.client);
    for (const Refusal& refusal : plan.refused)
        store_->Rejected(Service::ListenBrainz, refusal.id, refusal.reason);
    for (const ImportBatch& batch : plan.batches) {
        const Next next = SendBatch(batch, waiting);
        if (next != Next::More)
            return next;
    }
    // Run then asks the history again and idles only once nothing waits, so a listen dealt with
    // must be marked as taken or rejected, or it would come straight back.
    return Next::More;
}

ListenBrainzSender::Next ListenBrainzSender::SendBatch(const ImportBatch& batch,
                                                       const std::vector<StoredListen>& waiting) {
    // Asked before each request, so a long one-by-one run does not hold up the destructor.
    if (signals_.Stopping())
        return Next::Stop;
    const AnswerJudgement judgement = client_.Submit(batch.body, failures_);
    switch (judgement.meaning) {
    case AnswerMeaning::Taken: {
        store_->Taken(Service::ListenBrainz, batch.ids);
        failures_ = 0;
        std::lock_guard<std::mutex> lock(stateMutex_);
        state_.lastError.clear();
        return Next::More;
    }
    case AnswerMeaning::Rejected:
        if (batch.ids.size() == 1) {
            store_->Rejected(Service::ListenBrainz, batch.ids[0], judgement.reason);
            return Next::More;
        }
        // Goes one level deep: each listen comes back as a batch of one, which is handled above.
        return SendOneByOne(batch, waiting);
    case AnswerMeaning::Retry:
    case AnswerMeaning::SignedOut:
        break;
    }
    return Failed(judgement);
}

ListenBrainzSender::Next
ListenBrainzSender::SendOneByOne(const ImportBatch& batch,
                                 const std::vector<StoredListen>& waiting) {
    for (const std::int64_t id : batch.ids) {
        const auto stored = std::find_if(waiting.begin(), waiting.end(),
                                         [id](const StoredListen& s) { return s.id == id; });
        if (stored == waiting.end())
            continue;
        const ImportPlan single = PlanImport({*stored}, options_.client);
        for (const Refusal& refusal : single.refused)
            store_->Rejected(Service::ListenBrainz, refusal.id, refusal.reason);
        for (const ImportBatch& one : single.batches) {
            const Next next = SendBatch(one, waiting);
            if (next != Next::More)
                return next;
        }
    }
    return Next::More;
}

ListenBrainzSender::Next ListenBrainzSender::Failed(const AnswerJudgement& judgement) {
    Note(judgement.reason);
    if (judgement.meaning == AnswerMeaning::SignedOut) {
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            state_.signedOut = true;
        }
        // The state already holds the reason and signedOut by now, and the lock is released, so
        // the callback may call State.
        if (signedOut_)
            signedOut_(judgement.reason);
        return Next::Stop;
    }
    // The judgement was made with the old count: without a wait named by the service, the first
    // failure waits 30 s and the next 60 s.
    ++failures_;
    waitSeconds_ = judgement.waitSeconds;
    return Next::Wait;
}

void ListenBrainzSender::Note(const std::string& error) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    state_.lastError = error;
    state_.lastErrorAt = static_cast<std::int64_t>(std::time(nullptr));
}
