/*
 * Holds one process handle from Start until Kill. Start calls Kill first so that a second start
 * does not lose the earlier process; with no process, WaitForExit answers true and Running false.
 */
#include "ChildProcess.h"

#include <vector>

bool ChildProcess::Start(const std::wstring& commandLine) {
    Kill();
    // CreateProcessW may write into its command line, so it gets a writable, null-terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
}

bool ChildProcess::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs) {
    return process_ == nullptr || WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

void ChildProcess::Kill() {
    if (process_ == nullptr)
        return;
    if (Running()) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, so this waits up to 5 seconds for
        // its end.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
    id_ = 0;
}
