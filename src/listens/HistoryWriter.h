// The history's one writer, on a thread of its own: a listen handed over is committed there
// at once, so the caller (the feed's thread) never waits for the disk. A commit that fails
// (the disk full, the file held by another program) keeps the listen and tries again after a
// growing wait, or as soon as another listen comes; nothing handed over is dropped while the
// writer lives, and its end commits what still waits.
#pragma once

#include "Listen.h"
#include "Services.h"
#include "StoredListen.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HistoryStore;

class HistoryWriter {
public:
    // Called on the writer's thread after each commit (to wake a service's sender); must not
    // throw.
    using Written = std::function<void(const StoredListen&)>;

    // The history at path (UTF-8) is opened, and made when missing, on the writer's thread.
    explicit HistoryWriter(std::string path, Written written = {});
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Never waits for the disk; the listen joins the queues of the services given.
    void Add(const Listen& listen, const std::vector<Service>& queues);

    // Waits at most that long for every listen handed over to be committed; true when done.
    bool WaitWritten(std::chrono::milliseconds bound);

    // Why the last commit failed; empty once one succeeds.
    std::string LastError() const;

    static constexpr std::chrono::milliseconds kFirstRetry{500};
    static constexpr std::chrono::milliseconds kLongestRetry{30000};

private:
    struct Pending {
        Listen listen;
        std::vector<Service> queues;
    };

    void Run();
    // Commits the listen: its id, or 0 with the failure's reason.
    std::int64_t Commit(const Pending& pending, std::string& failure);

    const std::string path_;
    const Written written_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_all_;
    std::deque<Pending> pending_;
    std::uint64_t added_ = 0;
    bool stopping_ = false;
    std::string error_;
    std::unique_ptr<HistoryStore> store_; // the writer thread's own
    std::thread thread_;
};
