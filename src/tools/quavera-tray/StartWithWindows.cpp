/*
 * Reads, sets and removes one value under the current user's Run key, whose commands Windows
 * starts at sign-in. The registry is the only record of the choice; nothing is cached here.
 */
#include "StartWithWindows.h"

#include <windows.h>

#include <string>

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValueName[] = L"QuaveraTray";

// The quotes keep a path with spaces together as one program name in the command.
std::wstring QuotedProgramPath() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return L"\"" + std::wstring(path) + L"\"";
}

} // namespace

bool StartsWithWindows() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // Only the value's presence is asked for; the path stored in it is not compared with this
    // program's.
    const bool present =
        RegQueryValueExW(key, kValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return present;
}

bool SetStartWithWindows(bool on) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = ERROR_SUCCESS;
    if (on) {
        const std::wstring command = QuotedProgramPath();
        // The size is in bytes and includes the terminating null, as REG_SZ data requires.
        result = RegSetValueExW(key, kValueName, 0, REG_SZ, (const BYTE*)command.c_str(),
                                (DWORD)((command.size() + 1) * sizeof(wchar_t)));
    } else {
        result = RegDeleteValueW(key, kValueName);
        // Turning it off when it is already off counts as success.
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
