/*
 * One mutex guards a stop flag, a wake flag and a single pending notice. The setters change theirs
 * under the lock and notify after releasing it. WaitForWork clears nothing, so its caller must use
 * ClearWoken and TakePlayingNow, or the next wait returns at once. Once set, the stop flag stays
 * set.
 */
#include "SenderSignals.h"

#include <utility>

void SenderSignals::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void SenderSignals::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void SenderSignals::PlayingNow(const Listen& listen) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playingNow_ = listen;
    }
    changed_.notify_all();
}

std::optional<Listen> SenderSignals::TakePlayingNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(playingNow_, std::nullopt);
}

void SenderSignals::ClearWoken() {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = false;
}

bool SenderSignals::Stopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

bool SenderSignals::WaitForWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || woken_ || playingNow_; });
    return !stopping_;
}

bool SenderSignals::Pause(std::chrono::milliseconds length) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only a stop ends this wait early: a Wake during the pause stays in woken_ for the next
    // WaitForWork.
    const bool stopped = changed_.wait_for(lock, length, [this] { return stopping_; });
    playingNow_.reset();
    return !stopped;
}
