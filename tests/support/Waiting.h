// Bounded waiting for something another window, thread or process does. The bound only keeps a
// broken run from hanging; no test asserts how fast anything happened.
#pragma once

#include <windows.h>

#include <functional>

constexpr DWORD kWaitMs = 10000;

// Polls the condition, handling this thread's messages in between (so records and nested sends
// reach the test's own windows), until it holds or timeoutMs pass.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWaitMs,
               DWORD pollMs = 20);

// Handles this thread's pending messages for about the given time.
void PumpMessagesFor(DWORD milliseconds);

// Posts the message, as another program may, and handles this thread's queue, where it arrives.
void PostAndHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The top-level window of that class and title that belongs to process `pid`, or null.
HWND FindProcessWindow(const char* windowClass, const char* title, DWORD pid);
// The same, given time to appear; null at once when the process ends first, since a window
// can no longer come then (a program closed right after it started ends that way).
HWND WaitForProcessWindow(const char* windowClass, const char* title, HANDLE process,
                          DWORD timeoutMs = kWaitMs);
