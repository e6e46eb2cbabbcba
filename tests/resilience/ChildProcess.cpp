/*
 * Starts a sibling program with CreateProcess and keeps both handles it returns until Kill closes
 * them. A null process handle in m_info means that nothing is held, which makes Kill harmless when
 * repeated. Start calls Kill first, so one object owns at most one process.
 */
#include "ChildProcess.h"

namespace {

std::string SiblingPath(const char* fileName) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1) + fileName;
}

} // namespace

bool ChildProcess::Start(const char* fileName, const std::string& arguments) {
    Kill();
    const std::string program = SiblingPath(fileName);
    // The quotes keep a path with spaces together as the first argument.
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &m_info) != FALSE;
}

void ChildProcess::Kill() {
    if (!m_info.hProcess)
        return;
    TerminateProcess(m_info.hProcess, 1);
    WaitForSingleObject(m_info.hProcess, 10000);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
    m_info = PROCESS_INFORMATION{};
}

bool ChildProcess::Running() const {
    // A wait of 0 ms only polls: a timeout means the handle is not signalled yet, so the process
    // is still running.
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}
