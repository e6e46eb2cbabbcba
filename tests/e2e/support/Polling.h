// Bounded waiting for something another process does. The bound only keeps a
// broken run from hanging; no test asserts how fast anything happened.
#pragma once

#include <windows.h>

#include <functional>

constexpr DWORD E2E_WAIT_MS = 10000;

// Polls the condition, handling this thread's messages in between (so records
// and nested sends reach the test's own windows), until it holds or timeoutMs pass.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = E2E_WAIT_MS);

// Handles this thread's pending messages for about the given time.
void PumpMessagesFor(DWORD milliseconds);
