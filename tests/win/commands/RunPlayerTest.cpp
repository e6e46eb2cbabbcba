// "Run Quavera" asks the real shell to open the player's program by its bare
// name. A stand-in program is installed under that name in the Windows folder,
// where the shell's search finds it, and tells the test each time it starts.
#include <gtest/gtest.h>

#include <string>

#include "FakePlayerSignal.h"
#include "PanelFixture.h"
#include "QuaveraProtocol.h"
#include "ProgramPath.h"
#include "UserInput.h"
#include "resource.h"

namespace {

// Generous: a process start under Wine on a loaded machine can take seconds.
constexpr DWORD kStartBoundMs = 60000;

std::string WindowsFolderPath(const char* fileName) {
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\" + fileName;
}

class RunPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name =
            "QuaveraControlTests.PlayerStarted." + std::to_string(GetCurrentProcessId());
        m_started = CreateSemaphoreA(nullptr, 0, 16, name.c_str());
        ASSERT_NE(m_started, nullptr);
        SetEnvironmentVariableA(FAKE_PLAYER_SIGNAL_VARIABLE, name.c_str());
        ASSERT_TRUE(CopyFileA(ProgramPath("fake_player.exe").c_str(), m_installed.c_str(), FALSE))
            << m_installed;
    }

    void TearDown() override {
        // The stand-in may still be ending and holding its file for a moment.
        for (int attempt = 0;
             attempt < 100 && GetFileAttributesA(m_installed.c_str()) != INVALID_FILE_ATTRIBUTES;
             ++attempt) {
            if (!DeleteFileA(m_installed.c_str()))
                Sleep(100);
        }
        EXPECT_EQ(GetFileAttributesA(m_installed.c_str()), INVALID_FILE_ATTRIBUTES)
            << "left behind: " << m_installed;
        SetEnvironmentVariableA(FAKE_PLAYER_SIGNAL_VARIABLE, nullptr);
        if (m_started)
            CloseHandle(m_started);
    }

    bool PlayerStarted() { return WaitForSingleObject(m_started, kStartBoundMs) == WAIT_OBJECT_0; }

    const std::string m_installed = WindowsFolderPath(PLAYER_LAUNCH_NAME);
    HANDLE m_started = nullptr;
};

TEST_F(RunPlayer, EachClickStartsTheProgramThroughTheShell) {
    PanelFixture f;
    Click(f.Item(IDC_RUN_PLAYER));
    ASSERT_TRUE(PlayerStarted()) << "no start after the first click";
    // A player is running (the scripted one); the panel asks the shell again anyway.
    Click(f.Item(IDC_RUN_PLAYER));
    EXPECT_TRUE(PlayerStarted()) << "no start after the second click";
    EXPECT_TRUE(f.Player().Messages().empty()) << Describe(f.Player().Messages());
}

} // namespace
