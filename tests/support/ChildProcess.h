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
    // The same, with standard output and standard error going to the given inheritable handles.
    bool StartWithOutput(const std::wstring& commandLine, HANDLE output, HANDLE errors);
    // Starts a program of the build (ProgramPath) with the given arguments.
    bool Start(const char* fileName, const std::string& arguments);
    bool Start(const wchar_t* fileName, const std::wstring& arguments);
    bool Running() const;
    bool WaitForExit(DWORD timeoutMs);
    // Ends the process at once, wherever it is, and waits until it is gone.
    void Kill();
    HANDLE Handle() const { return process_; }
    DWORD Id() const { return id_; }

private:
    bool Launch(const std::wstring& commandLine, STARTUPINFOW& startup, BOOL inheritHandles);

    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};
