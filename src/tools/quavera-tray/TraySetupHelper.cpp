// quavera-tray-setup: run by the installer from its own tables (never installed), so that no
// file of the companion is in use when it is replaced or removed:
//   quavera-tray-setup.exe close PROGRAM VERSION   ends the companion of this session when it
//                                                  runs from PROGRAM and is not newer than
//                                                  VERSION (the package's), and waits until it
//                                                  has ended
//   quavera-tray-setup.exe start PROGRAM           starts PROGRAM unless a companion runs
//   quavera-tray-setup.exe forget PROGRAM VERSION  at removal, unless PROGRAM is newer than
//                                                  VERSION: takes away the Run value that
//                                                  starts PROGRAM, whoever wrote it, and the
//                                                  companion's "Startup apps" switch
// Exits 0 when done, 1 when the companion did not end, 2 on a wrong command line.
#include "TrayWindowName.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCloseWaitMs = 10000;
constexpr DWORD kPollMs = 20;

std::wstring LongPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = L"";
    const DWORD length = GetLongPathNameW(path.c_str(), full, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(LongPath(a).c_str(), -1, LongPath(b).c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

std::wstring ImageOf(HANDLE process) {
    wchar_t path[MAX_PATH] = L"";
    DWORD length = MAX_PATH;
    return QueryFullProcessImageNameW(process, 0, path, &length) ? std::wstring(path, length)
                                                                 : std::wstring();
}

bool MarkPresent() {
    const HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, kTrayInstanceName);
    if (mark == nullptr)
        return false;
    CloseHandle(mark);
    return true;
}

// A process that has ended may hold its mark a moment longer; the new companion, started
// then, would find it and refuse.
bool MarkGone() {
    const ULONGLONG end = GetTickCount64() + kCloseWaitMs;
    while (MarkPresent()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

// The four numbers of a version as one, for comparing; 0 when it cannot be read.
unsigned long long VersionNumber(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (unsigned long long)(a & 0xFFFF) << 48 | (unsigned long long)(b & 0xFFFF) << 32 |
           (c & 0xFFFF) << 16 | (d & 0xFFFF);
}

unsigned long long VersionNumber(const std::wstring& text) {
    unsigned parts[4] = {};
    return swscanf(text.c_str(), L"%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) >= 3
               ? VersionNumber(parts[0], parts[1], parts[2], parts[3])
               : 0;
}

unsigned long long FileVersionNumber(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", (void**)&fixed, &length) || fixed == nullptr)
        return 0;
    return VersionNumber(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                         HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
}

// WM_CLOSE is what every version of the companion ends on, as from its menu's Exit. One that
// does not end in time hangs: it is ended, which loses nothing, as it saves every change
// when it is made. A newer companion than the package is one that an upgrade has just
// started, while the earlier version it replaces is removed: it stays, as does another copy's.
int CloseRunning(const std::wstring& program, const std::wstring& version) {
    const HWND tray = FindWindowW(kTrayWindowClass, kTrayWindowTitle);
    if (tray == nullptr)
        return 0;
    DWORD processId = 0;
    GetWindowThreadProcessId(tray, &processId);
    const HANDLE process = OpenProcess(
        SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return 1;
    const std::wstring image = ImageOf(process);
    const bool ours =
        SamePath(image, program) && FileVersionNumber(image) <= VersionNumber(version);
    bool ended = true;
    if (ours) {
        PostMessageW(tray, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process, kCloseWaitMs) != WAIT_OBJECT_0) {
            TerminateProcess(process, 1);
            ended = WaitForSingleObject(process, kCloseWaitMs) == WAIT_OBJECT_0;
        }
    }
    CloseHandle(process);
    return ended && (!ours || MarkGone()) ? 0 : 1;
}

// A companion that runs already (a portable copy's) would refuse the new one with a message:
// its mark, which goes with its process, says so.
int StartUnlessRunning(const std::wstring& program) {
    if (MarkPresent())
        return 0;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    std::wstring commandLine = L"\"" + program + L"\"";
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return 1;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

// The Run value holds the program's quoted path, as the companion and the package write it.
bool RunValueStarts(HKEY key, const std::wstring& program) {
    wchar_t command[MAX_PATH + 3] = L"";
    DWORD size = sizeof command;
    if (RegGetValueW(key, nullptr, kTrayRunValue, RRF_RT_REG_SZ, nullptr, command, &size) !=
        ERROR_SUCCESS)
        return false;
    std::wstring path = command;
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    return SamePath(path, program);
}

// A portable copy's Run value, which starts another program, stays.
int Forget(const std::wstring& program, const std::wstring& version) {
    if (FileVersionNumber(program) > VersionNumber(version))
        return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        const bool ours = RunValueStarts(key, program);
        if (ours)
            RegDeleteValueW(key, kTrayRunValue);
        RegCloseKey(key);
        if (!ours)
            return 0;
    }
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kApprovedRunKey, 0, KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(key, kTrayRunValue);
        RegCloseKey(key);
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    int result = 2;
    if (args != nullptr && count >= 3) {
        const std::wstring command = args[1];
        if (command == L"close" && count == 4)
            result = CloseRunning(args[2], args[3]);
        else if (command == L"forget" && count == 4)
            result = Forget(args[2], args[3]);
        else if (command == L"start" && count == 3)
            result = StartUnlessRunning(args[2]);
    }
    LocalFree(args);
    return result;
}
