// The history's reads on a thread of their own, one at a time, so that a slow disk or a file
// the writer holds never holds the network thread. Beyond a few waiting reads a new one is
// answered busy at once: a client that asks faster than the disk answers cannot pile them up.
// After a while without reads the reader rests (the history's file is let go).
#pragma once

#include "HistoryAsk.h"
#include "JobAnswer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

constexpr size_t kMaxWaitingHistoryReads = 8;
constexpr std::chrono::seconds kHistoryRestAfter{10};

class HistoryReader {
public:
    using Read = std::function<JobAnswer(const HistoryAsk&)>;
    using Answered = std::function<void(JobAnswer)>;
    using Rest = std::function<void()>;

    // Both run on the reader's thread.
    HistoryReader(Read read, Rest rest);
    // Ends after the read under way; the reads still waiting are never answered.
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    // answered is called on the reader's thread, or on the caller's at once when too many wait.
    void Ask(HistoryAsk ask, Answered answered);

private:
    struct Waiting {
        HistoryAsk ask;
        Answered answered;
    };
    void Run();

    Read read_;
    Rest rest_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Waiting> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};
