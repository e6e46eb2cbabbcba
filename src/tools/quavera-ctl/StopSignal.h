// Ctrl+C (and Ctrl+Break, or the console closing) ends `status --follow` cleanly: the handler
// only raises a flag that the loop's wait sees.
#pragma once

#include "HandleGuard.h"

#include <windows.h>

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Waits up to the given time, handling the messages sent to this thread's windows meanwhile;
    // true when a stop was asked for.
    bool WaitFor(DWORD milliseconds);

private:
    static BOOL WINAPI OnConsoleControl(DWORD event);

    const HandleGuard stopEvent_;
};
