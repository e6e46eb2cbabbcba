#include "Waiting.h"

namespace {

void PumpPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Until a message arrives for this thread or the time is up.
void Pause(DWORD milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        PumpPending();
        // Tested before the time is checked, so the condition runs at least once even with a
        // timeout of 0, and once more after the last pause.
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        Pause(pollMs);
    }
}

void PumpMessagesFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        PumpPending();
        Pause(20);
    }
}

void PostAndHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(window, message, wParam, lParam);
    PumpPending();
}

HWND FindProcessWindow(const char* windowClass, const char* title, DWORD pid) {
    HWND window = nullptr;
    // Each search continues behind the window found last, so one of the same class and title in
    // another process is passed over.
    while ((window = FindWindowExA(nullptr, window, windowClass, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid)
            return window;
    }
    return nullptr;
}

HWND WaitForProcessWindow(const char* windowClass, const char* title, HANDLE process,
                          DWORD timeoutMs) {
    const DWORD pid = GetProcessId(process);
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindProcessWindow(windowClass, title, pid);
            // The end of the process stops the wait too, but found is then still null and the
            // caller sees that no window came.
            return found != nullptr || WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        },
        timeoutMs);
    return found;
}
