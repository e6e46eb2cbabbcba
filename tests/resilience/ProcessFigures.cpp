/*
 * Takes one reading of a process by asking the system for its memory, handles, GUI objects and
 * windows in turn, and formats such a reading as a line of text. The parts are read one after
 * another, so they do not describe a single instant. Each source that fails leaves its own mark:
 * memory figures stay at 0, while handles and GUI objects become -1.
 */
#include "ProcessFigures.h"

#include <psapi.h>
#include <cstdio>
#include <vector>

namespace {

// The rows of NtQuerySystemInformation(SystemHandleInformation), as the system lays them out.
struct HandleRow {
    USHORT processId;
    USHORT creatorBackTraceIndex;
    UCHAR objectType;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ULONG grantedAccess;
};
// A count followed by that many rows; rows[1] only marks where they begin, and higher indexes read
// on in the same buffer.
struct HandleTable {
    ULONG count;
    HandleRow rows[1];
};
constexpr ULONG kSystemHandleInformation = 16;
typedef LONG(NTAPI* QuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);

long HandlesInSystemTable(DWORD pid) {
    auto query = (QuerySystemInformation)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                                               "NtQuerySystemInformation");
    if (!query)
        return -1;
    std::vector<char> buffer(1 << 20);
    ULONG needed = 0;
    // Any non-zero status counts as a buffer that is too small. The size doubles from 1 MiB, and
    // after a ninth failure, at 256 MiB, the result is -1.
    while (query(kSystemHandleInformation, buffer.data(), (ULONG)buffer.size(), &needed) != 0) {
        if (buffer.size() >= (1u << 28))
            return -1;
        buffer.resize(buffer.size() * 2);
    }
    const auto* table = (const HandleTable*)buffer.data();
    long count = 0;
    // The rows hold a 16-bit process id, so pid is narrowed to the same width before the
    // comparison.
    for (ULONG i = 0; i < table->count; ++i)
        count += table->rows[i].processId == (USHORT)pid;
    return count;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM context) {
    auto* windows = (WindowCount*)context;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    windows->count += owner == windows->pid;
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM context) {
    // EnumChildWindows leaves out the window it is given, so that one is counted first. It reaches
    // descendants at every depth itself, so CountChild must not recurse or windows would be
    // counted twice.
    CountChild(window, context);
    EnumChildWindows(window, CountChild, context);
    return TRUE;
}

long WindowsOf(DWORD pid) {
    WindowCount windows{pid, 0};
    EnumWindows(CountTopLevel, (LPARAM)&windows);
    return windows.count;
}

long GuiObjects(HANDLE process, DWORD kind) {
    // GetGuiResources returns 0 both for no objects and for a failure. Clearing the last error
    // first keeps a stale code from turning a real 0 into -1.
    SetLastError(0);
    DWORD count = GetGuiResources(process, kind);
    return count == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED ? -1 : (long)count;
}

} // namespace

ProcessFigures MeasureProcess(HANDLE process, DWORD pid) {
    ProcessFigures figures;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory)) {
        figures.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
        figures.workingSet = memory.WorkingSetSize;
    }
    DWORD handles = 0;
    figures.handles = GetProcessHandleCount(process, &handles) && handles
                          ? (long)handles
                          : HandlesInSystemTable(pid);
    figures.gdiObjects = GuiObjects(process, GR_GDIOBJECTS);
    figures.userObjects = GuiObjects(process, GR_USEROBJECTS);
    figures.windows = WindowsOf(pid);
    return figures;
}

std::string Describe(const ProcessFigures& f) {
    char gdi[24] = "n/a", user[24] = "n/a";
    if (f.gdiObjects >= 0)
        snprintf(gdi, sizeof gdi, "%ld", f.gdiObjects);
    if (f.userObjects >= 0)
        snprintf(user, sizeof user, "%ld", f.userObjects);
    char line[200];
    // Byte figures are divided as integers, so 2047 bytes print as 1 KiB.
    snprintf(line, sizeof line,
             "private %llu KiB, working set %llu KiB, handles %ld, GDI %s, USER %s, windows %ld",
             f.privateBytes / 1024, f.workingSet / 1024, f.handles, gdi, user, f.windows);
    return line;
}
