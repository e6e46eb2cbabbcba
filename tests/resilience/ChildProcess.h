// A program of the build started by the campaign, ended by its own handle when the campaign ends.
#pragma once
#include <windows.h>
#include <string>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts a program that sits beside this one in the build's bin directory.
    bool Start(const char* fileName, const std::string& arguments);
    // Ends the process at once, wherever it is, and waits until it is gone.
    void Kill();
    bool Running() const;
    HANDLE Handle() const { return m_info.hProcess; }
    DWORD Id() const { return m_info.dwProcessId; }

private:
    PROCESS_INFORMATION m_info{};
};
