// Where the simulator reports what it receives: every line to the log file
// (flushed at once, so a test can read it while the simulator runs), and the
// lines a person cares about also to the main window's list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class MessageLog {
public:
    explicit MessageLog(uint64_t startMs) : startMs_(startMs) {}
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    bool OpenFile(const std::wstring& path);
    void SetScreen(std::function<void(const std::string&)> show) { show_ = std::move(show); }

    // To the file only.
    void Write(const std::string& line);
    // To the file and the screen.
    void Report(const std::string& line);

private:
    uint64_t startMs_;
    std::FILE* file_ = nullptr;
    std::function<void(const std::string&)> show_;
};
