// quavera-tray in Windows' media controls, as its own process beside the simulator, with the
// tests' stand-in for the controls registered in the prefix: what the tray publishes as the
// player plays, stops and goes away, and what the controls' buttons and seeks make the player
// do. Without the class, the tray goes on.
#include "FakeControlsRig.h"
#include "ProgramPath.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kWaitForTrayMs = 10000;
// SystemMediaTransportControlsButton's numbers.
constexpr int kButtonPause = 1; // MediaPlaybackStatus: Playing 3, Paused 4
constexpr int kButtonNext = 6;
constexpr long long kTicksPerSecond = 10000000;

class TrayMediaControls : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = TestFilePath(L"tray_media_controls.log");
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"QC_FAKE_CONTROLS_LOG", log_.c_str());
        settings_ = TestFilePath(L"tray_media_controls.ini");
        ASSERT_TRUE(WriteWholeFile(settings_, "[hotkeys]\nenabled=no\n"));
        ASSERT_TRUE(sim_.Start());
    }
    void TearDown() override {
        tray_.Kill();
        sim_.Kill();
        rig_.Unregister();
        SetEnvironmentVariableW(L"QC_FAKE_CONTROLS_LOG", nullptr);
    }

    void StartTray() {
        ASSERT_TRUE(tray_.Start(L"quavera-tray.exe", L"--settings \"" + settings_ + L"\""));
    }
    std::string Log() const { return ReadWholeFile(log_); }
    bool Logged(const std::string& call) const {
        return WaitUntil([&] { return Log().find(call + "\n") != std::string::npos; },
                         kWaitForTrayMs);
    }
    // A request through the stand-in's pipe in the tray's process, raised from its own thread;
    // its answer, "ok" when a handler took it.
    std::string Ask(const std::string& request) const {
        const std::wstring pipe =
            L"\\\\.\\pipe\\qc-fake-media-controls-" + std::to_wstring(tray_.Id());
        HANDLE link = INVALID_HANDLE_VALUE;
        WaitUntil(
            [&] {
                link = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
                return link != INVALID_HANDLE_VALUE;
            },
            kWaitForTrayMs);
        if (link == INVALID_HANDLE_VALUE)
            return "(no pipe)";
        const std::string line = request + "\n";
        DWORD done = 0;
        WriteFile(link, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        char answer[64] = "";
        ReadFile(link, answer, sizeof answer - 1, &done, nullptr);
        CloseHandle(link);
        return std::string(answer, done);
    }

    FakeControlsRig rig_;
    SimDriver sim_;
    ChildProcess tray_;
    std::wstring log_;
    std::wstring settings_;
};

TEST_F(TrayMediaControls, TheTrayPublishesThePlayerAndCarriesOutItsButtons) {
    rig_.Register();
    StartTray();
    ASSERT_TRUE(Logged("IsEnabled=1")) << Log();
    EXPECT_TRUE(Logged("Title=Morning Ferry")) << Log();
    EXPECT_TRUE(Logged("Artist=Harbour Lights")) << Log();

    ASSERT_TRUE(sim_.Command(PC_PLAY));
    EXPECT_TRUE(Logged("PlaybackStatus=3")) << "Playing: " << Log();

    EXPECT_NE(Ask("press " + std::to_string(kButtonNext)).find("ok"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return sim_.State(SIM_STATE_TRACK_NUMBER) == 2; }, 5000));
    EXPECT_TRUE(Logged("Title=Salt Road")) << Log();

    EXPECT_NE(Ask("seek " + std::to_string(95 * kTicksPerSecond)).find("ok"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return sim_.State(SIM_STATE_POSITION_MS) / 1000 == 95; }, 5000))
        << sim_.State(SIM_STATE_POSITION_MS);

    EXPECT_NE(Ask("press " + std::to_string(kButtonPause)).find("ok"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return sim_.State(SIM_STATE_PLAY_STATE) == PS_PAUSED; }, 5000));
    EXPECT_TRUE(Logged("PlaybackStatus=4")) << "Paused: " << Log();

    sim_.Kill();
    EXPECT_TRUE(Logged("IsEnabled=0")) << "no player, no overlay: " << Log();
}

TEST_F(TrayMediaControls, WithoutTheClassTheTrayGoesOn) {
    rig_.Unregister();
    StartTray();
    Sleep(2000);
    EXPECT_TRUE(tray_.Running());
    EXPECT_EQ(Log(), "") << "nothing reached a class that is not there";
}

} // namespace
