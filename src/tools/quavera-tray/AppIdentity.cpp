/*
 * Gives the process its AppUserModelID, then makes sure a per-user registry key describes that ID.
 * TakeAppIdentity runs both steps, and a registry failure doesn't undo the first. The name and
 * icon path are written just when the key is new, so later starts leave its values alone.
 */
#include "AppIdentity.h"

#include <shobjidl.h>
#include <windows.h>

#include <string>

const wchar_t kTrayAppId[] = L"QuaveraControl.Tray";
const wchar_t kTrayAppIdKey[] = L"Software\\Classes\\AppUserModelId\\QuaveraControl.Tray";

namespace {

const wchar_t kDisplayName[] = L"Quavera Control";
const wchar_t kIconFile[] = L"QuaveraControl.ico";

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, length);
    // Keeps the trailing backslash, so a file name can be appended directly. Without a backslash,
    // npos + 1 wraps to 0 and the folder is empty.
    return program.substr(0, program.find_last_of(L'\\') + 1);
}

bool SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and counts the terminator: 15 characters give 16 * 2 = 32.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// An installed copy's key is left as the installer wrote it.
void RegisterOnce() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kTrayAppIdKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return;
    if (disposition == REG_CREATED_NEW_KEY &&
        !(SetText(key, L"DisplayName", kDisplayName) &&
          SetText(key, L"IconUri", ProgramFolder() + kIconFile)))
        OutputDebugStringW(L"quavera-tray: the name for Windows' media controls was not kept\n");
    RegCloseKey(key);
}

} // namespace

void TakeAppIdentity() {
    SetCurrentProcessExplicitAppUserModelID(kTrayAppId);
    RegisterOnce();
}
