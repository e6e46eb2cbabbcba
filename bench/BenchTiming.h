// Small timing helpers shared by the benchmarks.
#pragma once
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <typename Work> double MillisecondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Handles what has piled up for this thread's windows (paints, timers), outside any timing.
inline void DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}
