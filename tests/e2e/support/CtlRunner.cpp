/*
 * Launches quavera-ctl.exe with its output streams redirected to fresh files and reads those files
 * back as text. RunCtl and CtlFollower share StartRedirected: RunCtl waits for the end and gathers
 * exit code, time and output, while a follower leaves the program running and can be read at any
 * moment. RunCtlWithInput wraps RunCtl and swaps this process's standard input for the length of
 * the call, which is state the whole process shares.
 */
#include "CtlRunner.h"

#include "ProgramPath.h"
#include "TestFiles.h"

#include <chrono>

namespace {

// Each run writes files of its own, so a run never reads what an earlier one left.
std::wstring FreshOutputPath(const wchar_t* stream) {
    // One counter serves all streams, so the first RunCtl uses ctl_run_1.out and ctl_run_2.err.
    static int runs = 0;
    return TestFilePath((L"ctl_run_" + std::to_wstring(++runs) + L"." + stream).c_str());
}

HANDLE CreateInheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Sharing for reading lets CtlFollower::Output open the file while the child still writes to
    // it.
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool StartRedirected(ChildProcess& process, const std::wstring& arguments,
                     const std::wstring& outPath, const std::wstring& errPath) {
    HANDLE out = CreateInheritableFile(outPath);
    HANDLE err = CreateInheritableFile(errPath);
    const bool started =
        out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        process.StartWithOutput(L"\"" + ProgramPath(L"quavera-ctl.exe") + L"\" " + arguments, out,
                                err);
    // A started child holds its own inherited handles, so closing these does not cut off its
    // output.
    CloseHandle(out);
    CloseHandle(err);
    return started;
}

// Far beyond any run's need; only keeps a broken run from hanging the suite.
constexpr DWORD kRunBoundMs = 30000;

} // namespace

CtlResult RunCtl(const std::wstring& arguments) {
    CtlResult result;
    const std::wstring outPath = FreshOutputPath(L"out");
    const std::wstring errPath = FreshOutputPath(L"err");
    ChildProcess process;
    const auto start = std::chrono::steady_clock::now();
    // A failed start returns the defaults, where exitCode is 0 but finished is false.
    if (!StartRedirected(process, arguments, outPath, errPath))
        return result;
    result.finished = process.WaitForExit(kRunBoundMs);
    result.elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Asked before Kill, so a run that outlasted the wait reports STILL_ACTIVE (259).
    GetExitCodeProcess(process.Handle(), &result.exitCode);
    process.Kill();
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
}

// The child takes this process's standard input, so it is this file for the run.
CtlResult RunCtlWithInput(const std::wstring& arguments, const std::string& input) {
    const std::wstring inPath = FreshOutputPath(L"in");
    WriteWholeFile(inPath, input);
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE in = CreateFileW(inPath.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE ours = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, in);
    const CtlResult result = RunCtl(arguments);
    // Put back before the handle is closed, so later children do not inherit a dead input.
    SetStdHandle(STD_INPUT_HANDLE, ours);
    CloseHandle(in);
    DeleteFileW(inPath.c_str());
    return result;
}

CtlFollower::CtlFollower() : outPath_(FreshOutputPath(L"out")), errPath_(FreshOutputPath(L"err")) {}

CtlFollower::~CtlFollower() {
    process_.Kill();
}

bool CtlFollower::Start(const std::wstring& arguments) {
    return StartRedirected(process_, arguments, outPath_, errPath_);
}

std::string CtlFollower::Output() const {
    return ReadWholeFile(outPath_);
}
