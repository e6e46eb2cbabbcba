#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "SiblingPath.h"
#include "SmokeIds.h"

namespace {

HWND WaitForWindow(const char* windowClass, const char* title, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (HWND found = FindWindowA(windowClass, title))
            return found;
        Sleep(50);
    }
    return nullptr;
}

TEST(WineSmoke, ProgramWithResourcesShowsItsWindow) {
    std::string program = SiblingPath("smoke_window.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << program;

    HWND window = WaitForWindow(SMOKE_WINDOW_CLASS, SMOKE_WINDOW_TITLE, 20000);
    EXPECT_NE(window, nullptr);
    if (window) {
        EXPECT_TRUE(IsWindowVisible(window));
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace
