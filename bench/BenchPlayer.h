// A minimal player window for the benchmarks: fixed answers to the refresh queries and the
// four records that a tick prompts, sent back from inside the query's handler.
#pragma once
#include <windows.h>

// Creates the player window on the calling thread; the thread must handle its messages.
HWND CreateBenchPlayerWindow();
