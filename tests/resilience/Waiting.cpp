/*
 * Polls for windows and conditions while dispatching this thread's messages, and reads the
 * performance counter for timings.
 */
#include "Waiting.h"

HWND FindProcessWindow(const char* windowClass, const char* title, DWORD pid) {
    HWND window = nullptr;
    // Passing the previous match back in continues the search behind it, so a window of another
    // process with the same class and title is skipped.
    while ((window = FindWindowExA(nullptr, window, windowClass, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid)
            return window;
    }
    return nullptr;
}

HWND WaitForProcessWindow(const char* windowClass, const char* title, DWORD pid, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(timeoutMs, [&] { return (found = FindProcessWindow(windowClass, title, pid)); });
    return found;
}

bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& done, DWORD pollMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        // Tested before the deadline, so even a timeout of 0 checks the condition once.
        if (done())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(pollMs);
    }
}

double NowMs() {
    // The frequency is fixed while the system runs, so one query suffices.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}
