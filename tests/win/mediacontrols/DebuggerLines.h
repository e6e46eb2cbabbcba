// The lines this process writes to the debugger output, caught as a debugger viewer catches
// them (the DBWIN buffer and its two events), for as long as the catcher lives.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DebuggerLines {
public:
    DebuggerLines();
    ~DebuggerLines();
    DebuggerLines(const DebuggerLines&) = delete;
    DebuggerLines& operator=(const DebuggerLines&) = delete;

    bool Listening() const { return listening_; }
    std::vector<std::string> Lines() const;

private:
    void Catch();

    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    HANDLE mapping_ = nullptr;
    const char* view_ = nullptr;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread catcher_;
};
