/*
 * Owns at most one process at a time through its handle. Each Start variant ends in Launch, which
 * first kills the process held before, so a failed start leaves the object empty. Kill is also
 * what closes the handle, and a process that exited by itself keeps its handle and id until then.
 */
#include "ChildProcess.h"
#include "AnsiWidening.h"
#include "ProgramPath.h"

#include <vector>

namespace {

// Long enough for a process that is being terminated to be gone under a loaded Wine.
constexpr DWORD kKillWaitMs = 10000;

} // namespace

bool ChildProcess::Start(const std::wstring& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return Launch(commandLine, startup, FALSE);
}

bool ChildProcess::StartWithOutput(const std::wstring& commandLine, HANDLE output, HANDLE errors) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = errors;
    // The child can use the three standard handles only if handle inheritance is on.
    return Launch(commandLine, startup, TRUE);
}

bool ChildProcess::Launch(const std::wstring& commandLine, STARTUPINFOW& startup,
                          BOOL inheritHandles) {
    Kill();
    // CreateProcessW may write into its command line, so it gets a terminated, modifiable copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, inheritHandles, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
}

bool ChildProcess::Start(const char* fileName, const std::string& arguments) {
    return Start(Widened(fileName).c_str(), Widened(arguments));
}

bool ChildProcess::Start(const wchar_t* fileName, const std::wstring& arguments) {
    return Start(L"\"" + ProgramPath(fileName) + L"\" " + arguments);
}

bool ChildProcess::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// With no process held there is nothing to wait for, which counts as exited.
bool ChildProcess::WaitForExit(DWORD timeoutMs) {
    return process_ == nullptr || WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

void ChildProcess::Kill() {
    if (process_ == nullptr)
        return;
    if (Running()) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, so the wait has to follow it.
        WaitForSingleObject(process_, kKillWaitMs);
    }
    CloseHandle(process_);
    process_ = nullptr;
    id_ = 0;
}
