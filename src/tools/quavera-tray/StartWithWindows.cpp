#include "StartWithWindows.h"

#include "TrayWindowName.h"

#include <windows.h>

#include <string>

namespace {

// Turning the companion off in Windows' own switch too, rather than only deleting its Run
// value, keeps the choice when the installer writes its Run value again at a repair or an
// upgrade.
constexpr BYTE kApprovedOn = 2;
constexpr BYTE kApprovedOff = 3;

// The quotes keep a path with spaces together as one program name in the command.
std::wstring QuotedProgramPath() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return L"\"" + std::wstring(path) + L"\"";
}

bool TurnedOffAtLogOn() {
    BYTE state[12] = {};
    DWORD size = sizeof state;
    return RegGetValueW(HKEY_CURRENT_USER, kApprovedRunKey, kTrayRunValue, RRF_RT_REG_BINARY,
                        nullptr, state, &size) == ERROR_SUCCESS &&
           size > 0 && (state[0] & 1) != 0;
}

// The state as Windows writes it: the flag, then when it was turned off (zero when on).
bool SetApproved(bool on) {
    BYTE state[12] = {on ? kApprovedOn : kApprovedOff};
    if (!on) {
        FILETIME now = {};
        GetSystemTimeAsFileTime(&now);
        CopyMemory(state + 4, &now, sizeof now);
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kApprovedRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(key, kTrayRunValue, 0, REG_BINARY, state, sizeof state);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool SetRunValue(bool on) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = ERROR_SUCCESS;
    if (on) {
        const std::wstring command = QuotedProgramPath();
        result = RegSetValueExW(key, kTrayRunValue, 0, REG_SZ, (const BYTE*)command.c_str(),
                                (DWORD)((command.size() + 1) * sizeof(wchar_t)));
    } else {
        result = RegDeleteValueW(key, kTrayRunValue);
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace

bool StartsWithWindows() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const bool present =
        RegQueryValueExW(key, kTrayRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return present && !TurnedOffAtLogOn();
}

bool SetStartWithWindows(bool on) {
    return SetApproved(on) && SetRunValue(on);
}
