// The manifest at work: this test program and the running panel use the version 6 common
// controls and are per-monitor DPI aware.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "PanelDriver.h"
#include "ProcessInspection.h"

namespace {

TEST(CommonControls, ThisTestProgramRunsVersion6ControlsPerMonitorAware) {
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
    PanelDriver panel;
    ASSERT_TRUE(panel.Start()) << "QuaveraControl.exe showed no panel";

    const std::string path = LoadedCommonControlsPath(panel.Process().Handle());
    EXPECT_GE(CommonControlsAssemblyVersion(path), 6) << path;
    ExpectPerMonitorV2(GetWindowDpiAwarenessContext(panel.Dialog()));
}

} // namespace
