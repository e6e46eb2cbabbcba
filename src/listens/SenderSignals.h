// What a service's sender thread is told by the others: a listen joined the queue, a track
// started, or stop. The sender's thread sleeps here between rounds and during the waits it is
// asked to keep; every sleep ends at once when it is asked to stop.
#pragma once

#include "Listen.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

class SenderSignals {
public:
    void Stop();
    void Wake();
    // A newer track replaces a notice not yet taken.
    void PlayingNow(const Listen& listen);

    std::optional<Listen> TakePlayingNow();
    // Called before the queue is read: a listen written from then on wakes the next round.
    void ClearWoken();
    bool Stopping() const;
    // Until a listen is written, a track starts or the sender is stopped; false when stopped.
    bool WaitForWork();
    // The whole length unless stopped meanwhile; false when stopped. A track that started
    // before or during the pause is no longer "now" after it.
    bool Pause(std::chrono::milliseconds length);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
    bool stopping_ = false;
    std::optional<Listen> playingNow_;
};
