// The manifest at work: this test program and the running panel use the version 6 common
// controls and are per-monitor DPI aware.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ChildProcess.h"
#include "ProcessInspection.h"

namespace {

constexpr DWORD kStartTimeoutMs = 30000;

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning TRUE continues the enumeration and FALSE ends it. The process id is compared as well
// as the title, so a panel started by someone else is not taken for the one under test.
BOOL CALLBACK FindPanelOf(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    char title[64] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    if (processId != search->processId || std::string(title) != "Quavera Control")
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The process needs time to create its window, so the search repeats every 50 ms for up to 30
// seconds and runs at least once. A hidden window counts too, which matters because the panel
// stays hidden while its version warning is open. Gives null on timeout.
HWND WaitForPanelOf(DWORD processId) {
    const ULONGLONG end = GetTickCount64() + kStartTimeoutMs;
    do {
        WindowSearch search{processId, nullptr};
        EnumWindows(FindPanelOf, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr)
            return search.found;
        Sleep(50);
    } while (GetTickCount64() < end);
    return nullptr;
}

TEST(CommonControls, ThisTestProgramRunsVersion6ControlsPerMonitorAware) {
    // Calling into the library makes sure it is loaded in this process before its path is looked
    // up.
    InitCommonControls();
    const std::string path = LoadedCommonControlsPath(GetCurrentProcess());
    EXPECT_GE(CommonControlsAssemblyVersion(path), 6) << path;

    // Only a version 6 push button answers BCM_GETIDEALSIZE.
    HWND button = CreateWindowA("Button", "Play/Pause", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 24,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    SIZE ideal{};
    EXPECT_TRUE(SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
    DestroyWindow(button);

    ExpectPerMonitorV2(GetThreadDpiAwarenessContext());
}

TEST(CommonControls, TheRunningPanelLoadsVersion6AndIsPerMonitorAware) {
    ChildProcess panel;
    ASSERT_TRUE(panel.Start("QuaveraControl.exe", ""));
    const HWND window = WaitForPanelOf(panel.Id());
    ASSERT_NE(window, nullptr) << "QuaveraControl.exe showed no panel";

    const std::string path = LoadedCommonControlsPath(panel.Handle());
    EXPECT_GE(CommonControlsAssemblyVersion(path), 6) << path;
    // The context is read from the panel's window, because the thread's own context would describe
    // this test program instead.
    ExpectPerMonitorV2(GetWindowDpiAwarenessContext(window));
}

} // namespace
