/*
 * Hands listens from any thread to one writer thread through a queue. Add appends under the mutex
 * and wakes Run, which commits the front entry with the mutex released and removes it only once it
 * is stored. The mutex guards the queue, the add counter, the stop flag and the last error; the
 * store is used by the writer thread alone and needs no lock.
 */
#include "HistoryWriter.h"

#include "HistoryStore.h"

#include <algorithm>
#include <exception>

HistoryWriter::HistoryWriter(std::string path, Written written)
    : path_(std::move(path)), written_(std::move(written)), thread_([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HistoryWriter::Add(const Listen& listen, const std::vector<Service>& queues) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back({listen, queues});
        ++added_;
    }
    wake_.notify_all();
}

bool HistoryWriter::WaitWritten(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    // An entry leaves the queue after its commit and its callback, so an empty queue means both
    // are done for all of them.
    return written_all_.wait_for(lock, bound, [this] { return pending_.empty(); });
}

std::string HistoryWriter::LastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void HistoryWriter::Run() {
    std::chrono::milliseconds retry = kFirstRetry;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty())
            return; // stopping, all committed
        const Pending next = pending_.front();
        // Unlocked for the disk work, so Add does not wait for it, and for the callback, which may
        // then call Add or LastError without a deadlock.
        lock.unlock();
        std::string failure;
        const std::int64_t id = Commit(next, failure);
        if (id != 0 && written_)
            written_({id, next.listen});
        lock.lock();
        error_ = failure;
        if (id != 0) {
            pending_.pop_front();
            retry = kFirstRetry;
            if (pending_.empty())
                written_all_.notify_all();
            continue;
        }
        if (stopping_)
            return; // the last try at the end failed: nothing more can be done
        // The queue is not empty here, so only a change of the counter can show a new listen.
        // Without one the waits run 500 ms, 1, 2, 4, 8, 16 and then 30 seconds.
        const std::uint64_t seen = added_;
        wake_.wait_for(lock, retry, [&] { return stopping_ || added_ != seen; });
        retry = std::min(retry * 2, kLongestRetry);
    }
}

std::int64_t HistoryWriter::Commit(const Pending& pending, std::string& failure) {
    try {
        // Opening is part of the try, so a file that cannot be opened is retried like a failed
        // commit. Trying again after a commit whose outcome is unknown adds no second listen:
        // Record answers the id already there.
        if (!store_)
            store_ = std::make_unique<HistoryStore>(path_);
        return store_->Record(pending.listen, pending.queues);
    } catch (const std::exception& error) {
        store_.reset(); // opened afresh on the next try
        failure = error.what();
        return 0;
    }
}
