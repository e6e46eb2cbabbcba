// The debugger output of every program of the session, caught as a debug monitor catches it
// (Windows' DBWIN_BUFFER exchange, which Wine speaks too), from the making of the catcher on.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class DebugOutputCatcher {
public:
    DebugOutputCatcher();
    ~DebugOutputCatcher();
    DebugOutputCatcher(const DebugOutputCatcher&) = delete;
    DebugOutputCatcher& operator=(const DebugOutputCatcher&) = delete;

    // False when another monitor holds the exchange.
    bool Catching() const { return view_ != nullptr; }
    // Everything caught so far, one message after another.
    std::string Caught() const;

private:
    void Run();

    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    HANDLE mapping_ = nullptr;
    const char* view_ = nullptr;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string caught_;
    std::thread thread_;
};
