/*
 * Both waits alternate between handling this thread's messages and sleeping in
 * MsgWaitForMultipleObjects, which wakes after POLL_MS or as soon as a message arrives.
 */
#include "Polling.h"

namespace {

constexpr DWORD POLL_MS = 20;

void PumpPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        PumpPending();
        // Comes before the deadline test, so the condition is tried once even with a timeout of 0,
        // and again after the last sleep.
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
    }
}

void PumpMessagesFor(DWORD milliseconds) {
    ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        PumpPending();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
    }
}
