/*
 * Starts the smoke program as a child process, polls until its window is shown, asks it to close
 * and waits for the process to end. The checks after the start are not fatal, so the clean-up at
 * the end runs even when the window never appears.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ProgramPath.h"
#include "SmokeIds.h"

namespace {

// FindWindow sees a window already while CreateWindow still makes it, before WS_VISIBLE takes
// effect, so the wait is for a window that is shown.
HWND WaitForShownWindow(const char* windowClass, const char* title, DWORD timeoutMs) {
    // Counts only the sleeps: a timeout of 20000 gives 400 tries, and the real wait can be
    // somewhat longer.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        HWND found = FindWindowA(windowClass, title);
        if (found != nullptr && IsWindowVisible(found))
            return found;
        Sleep(50);
    }
    return nullptr;
}

TEST(WineSmoke, ProgramWithResourcesShowsItsWindow) {
    std::string program = ProgramPath("smoke_window.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << program;

    HWND window = WaitForShownWindow(SMOKE_WINDOW_CLASS, SMOKE_WINDOW_TITLE, 20000);
    EXPECT_NE(window, nullptr) << "no shown window of that class and title";
    // DefWindowProc answers WM_CLOSE by destroying the window, and the program's message loop ends
    // once the window is gone.
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    // Ends a program that did not close in time; for one that has already exited the call has no
    // effect.
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace
