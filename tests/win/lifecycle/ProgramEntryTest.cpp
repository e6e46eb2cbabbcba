// The program itself: started as a process, it shows the panel and ends with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "ProgramPath.h"

namespace {

HWND WaitForDialog(const char* caption, bool visible) {
    for (int tries = 0; tries < 400; ++tries) {
        HWND found = ::FindWindowA("#32770", caption);
        if (found != nullptr && (!visible || ::IsWindowVisible(found)))
            return found;
        ::Sleep(50);
    }
    return nullptr;
}

TEST(ProgramEntry, StartsShowsQuaveraControlAndEndsWithIt) {
    const std::string program = ProgramPath("QuaveraControl.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process))
        << program;

    // No player runs here, so the warning comes first, owned by the still hidden panel.
    HWND warning = WaitForDialog("Warning", false);
    HWND panel = ::FindWindowA("#32770", "Quavera Control");
    EXPECT_NE(warning, nullptr);
    EXPECT_NE(panel, nullptr);
    if (warning != nullptr) {
        EXPECT_EQ(::GetWindow(warning, GW_OWNER), panel);
        ::PostMessageA(warning, WM_COMMAND, IDOK, 0);
    }
    panel = WaitForDialog("Quavera Control", true);
    EXPECT_NE(panel, nullptr);
    if (panel != nullptr)
        ::PostMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);

    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

} // namespace
