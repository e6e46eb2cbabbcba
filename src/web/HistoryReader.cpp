/*
 * Runs queued reads on one thread, oldest first. Ask adds to waiting_ and wakes Run, which unlocks
 * mutex_ while it reads and answers, so that Ask does not wait for a slow read. The mutex guards
 * waiting_ and stopping_.
 */
#include "HistoryReader.h"

#include "ApiJson.h"

HistoryReader::HistoryReader(Read read, Rest rest)
    : read_(std::move(read)), rest_(std::move(rest)), thread_([this] { Run(); }) {}

HistoryReader::~HistoryReader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void HistoryReader::Ask(HistoryAsk ask, Answered answered) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (waiting_.size() < kMaxWaitingHistoryReads) {
            waiting_.push_back({std::move(ask), std::move(answered)});
            changed_.notify_all();
            return;
        }
    }
    answered({503, ErrorJson("the listening history is busy with other reads; try again")});
}

void HistoryReader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto asked = [this] { return stopping_ || !waiting_.empty(); };
    // While resting, the wait has no time limit, so rest_ runs once per idle spell rather than
    // after every kHistoryRestAfter.
    bool resting = true;
    for (;;) {
        if (resting) {
            changed_.wait(lock, asked);
        } else if (!changed_.wait_for(lock, kHistoryRestAfter, asked)) {
            lock.unlock();
            rest_();
            lock.lock();
            resting = true;
            continue;
        }
        if (stopping_)
            return;
        resting = false;
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        next.answered(read_(next.ask));
        // Destroys the callback and what it captured before the lock is taken again, so their
        // destructors do not run under mutex_.
        next = Waiting();
        lock.lock();
    }
}
