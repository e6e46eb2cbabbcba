// Runs quavera-ctl.exe as its own process, its standard output and error going to files of the
// test, as a script that redirects them would have it.
#pragma once

#include "ChildProcess.h"

#include <windows.h>

#include <string>

struct CtlResult {
    bool finished = false; // ended by itself within the wait
    DWORD exitCode = 0;
    std::string out;
    std::string err;
    double elapsedMs = 0;
};

// arguments: the command line after the program's name, quoted as needed.
CtlResult RunCtl(const std::wstring& arguments);
// The same with these bytes as its standard input, as a pipe or a redirected file gives them.
CtlResult RunCtlWithInput(const std::wstring& arguments, const std::string& input);

// A quavera-ctl that keeps running (status --follow); ended when the object goes.
class CtlFollower {
public:
    CtlFollower();
    ~CtlFollower();
    CtlFollower(const CtlFollower&) = delete;
    CtlFollower& operator=(const CtlFollower&) = delete;

    bool Start(const std::wstring& arguments);
    // Everything written to standard output so far.
    std::string Output() const;
    ChildProcess& Process() { return process_; }

private:
    std::wstring outPath_;
    std::wstring errPath_;
    ChildProcess process_;
};
