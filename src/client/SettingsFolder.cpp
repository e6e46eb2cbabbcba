#include "SettingsFolder.h"

#include <windows.h>

std::wstring SettingsFolder() {
    wchar_t appData[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    // Longer, no path under it would open through the plain file functions.
    if (length == 0 || length >= MAX_PATH)
        return L"";
    return std::wstring(appData) + L"\\QuaveraControl";
}
