// A program started by a test, ended by its process handle when the test is done.
#pragma once

#include <windows.h>

#include <string>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // commandLine holds the quoted program path and its arguments.
    bool Start(const std::wstring& commandLine);
    bool Running() const;
    bool WaitForExit(DWORD timeoutMs);
    void Kill();
    DWORD Id() const { return id_; }

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};
