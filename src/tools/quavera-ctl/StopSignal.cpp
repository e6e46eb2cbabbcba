#include "StopSignal.h"

namespace {

// The console's handler runs on a thread of its own; an event is all it touches.
HANDLE g_stopEvent = nullptr;

} // namespace

StopSignal::StopSignal() : stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    g_stopEvent = stopEvent_.Get();
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

// The handler goes before the event it sets is closed.
StopSignal::~StopSignal() {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    g_stopEvent = nullptr;
}

BOOL WINAPI StopSignal::OnConsoleControl(DWORD) {
    SetEvent(g_stopEvent);
    return TRUE;
}

bool StopSignal::WaitFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < end ? (DWORD)(end - now) : 0;
        const DWORD woke = MsgWaitForMultipleObjects(1, &g_stopEvent, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            return true;
        if (woke != WAIT_OBJECT_0 + 1)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}
