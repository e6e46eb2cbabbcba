// Ends the running companion as Windows does at the end of a session and as Restart Manager
// does before an update replaces its files: WM_QUERYENDSESSION, then WM_ENDSESSION, both with
// ENDSESSION_CLOSEAPP. Checks that it agrees, that its process ends within one second and that
// its icon is gone from the notification area.
//   tray_session_end.exe
// Prints what it saw; exits 0 when the checks held.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

#include "TrayWindowName.h"

namespace {

constexpr DWORD kAnswerTimeoutMs = 5000;
constexpr DWORD kEndDeadlineMs = 1000;

int Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

// True while the notification area holds an icon of WINDOW: only then can its tip change.
bool IconShown(HWND window) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_TIP;
    lstrcpynW(data.szTip, L"quavera-tray", ARRAYSIZE(data.szTip));
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

} // namespace

int main() {
    const HWND tray = FindWindowW(kTrayWindowClass, kTrayWindowTitle);
    if (tray == nullptr)
        return Fail("no companion runs");
    DWORD processId = 0;
    GetWindowThreadProcessId(tray, &processId);
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr)
        return Fail("the companion's process cannot be waited for");
    if (!IconShown(tray))
        return Fail("the companion shows no icon before the session ends");

    DWORD_PTR agreed = 0;
    if (!SendMessageTimeoutW(tray, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                             kAnswerTimeoutMs, &agreed) ||
        agreed != TRUE)
        return Fail("the companion did not agree to the session's end");
    std::printf("ok: WM_QUERYENDSESSION answered TRUE\n");

    const ULONGLONG sent = GetTickCount64();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(tray, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                        kAnswerTimeoutMs, &ignored);
    const DWORD ended = WaitForSingleObject(process, 10 * kEndDeadlineMs);
    const ULONGLONG waited = GetTickCount64() - sent;
    CloseHandle(process);
    if (ended != WAIT_OBJECT_0)
        return Fail("the companion still runs 10 s after WM_ENDSESSION");
    std::printf("the companion ended %llu ms after WM_ENDSESSION\n", waited);
    if (waited > kEndDeadlineMs)
        return Fail("the companion took longer than one second to end");
    if (IconShown(tray))
        return Fail("the companion's icon is still in the notification area");
    std::printf("ok: the companion ended within one second, its icon gone\n");
    return 0;
}
