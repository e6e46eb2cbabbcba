/*
 * Builds a multi-line text about a process from its exit code, a thread snapshot and the windows
 * on the desktop. Windows are first collected from the whole desktop and then filtered by the
 * process that owns them, since the system lists them without regard to process. Everything is
 * read live, so a window can vanish between being listed and being described.
 */
#include "ProcessReport.h"

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

DWORD OwnerOf(HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner;
}

std::string WindowLine(HWND window) {
    char windowClass[128] = "", title[128] = "";
    GetClassNameA(window, windowClass, sizeof windowClass);
    GetWindowTextA(window, title, sizeof title);
    char line[400];
    // Class and title are each cut to 127 characters, so even the longest line fits the 400 bytes.
    snprintf(line, sizeof line, "    window %p class \"%s\" title \"%s\"%s, process %lu\n",
             (void*)window, windowClass, title, IsWindowVisible(window) ? " visible" : "",
             OwnerOf(window));
    return line;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            ((std::vector<HWND>*)list)->push_back(window);
            return TRUE;
        },
        (LPARAM)&windows);
    return windows;
}

std::vector<HWND> MessageOnlyWindows() {
    std::vector<HWND> windows;
    // EnumWindows does not report message-only windows, so they are walked here. Each call
    // continues after the window found last, and null ends the walk.
    for (HWND window = nullptr;
         (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        windows.push_back(window);
    return windows;
}

long ThreadCount(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    long count = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless dwSize holds the size of the structure.
    entry.dwSize = sizeof entry;
    // The snapshot holds the threads of the whole system, whatever process id it was asked for, so
    // each entry is checked for its owner.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == pid;
    CloseHandle(snapshot);
    return count;
}

} // namespace

std::string DescribeProcess(HANDLE process, DWORD pid) {
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    char head[160];
    if (exitCode == STILL_ACTIVE)
        snprintf(head, sizeof head, "  process %lu runs, %ld threads; its windows:\n", pid,
                 ThreadCount(pid));
    else
        snprintf(head, sizeof head, "  process %lu ended with exit code 0x%lx\n", pid, exitCode);
    std::string report = head;
    for (HWND window : TopLevelWindows())
        if (OwnerOf(window) == pid)
            report += WindowLine(window);
    for (HWND window : MessageOnlyWindows())
        if (OwnerOf(window) == pid)
            report += "  (message-only)" + WindowLine(window);
    return report;
}

std::string DescribeWindowsOfClass(const char* windowClass) {
    std::string report;
    // With a null parent the search runs over the desktop's children, which are the top-level
    // windows; the null title matches any title.
    for (HWND window = nullptr;
         (window = FindWindowExA(nullptr, window, windowClass, nullptr)) != nullptr;)
        report += WindowLine(window);
    return report.empty() ? "    none\n" : report;
}
