// Waiting for windows and states of other processes, with a bound on every wait.
#pragma once
#include <windows.h>
#include <functional>

// The top-level window of that class and title that belongs to process `pid`, or null.
HWND FindProcessWindow(const char* windowClass, const char* title, DWORD pid);
HWND WaitForProcessWindow(const char* windowClass, const char* title, DWORD pid, DWORD timeoutMs);

// Polls `done` until it holds or the time is up; handles this thread's messages meanwhile.
bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& done, DWORD pollMs = 10);

// Milliseconds since some fixed moment, for figures (never for pass or fail).
double NowMs();
