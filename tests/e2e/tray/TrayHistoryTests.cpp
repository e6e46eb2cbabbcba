// quavera-tray keeps what was played: beside the simulator, a track played past the point where
// a play counts is in the history once, as quavera-ctl reads it back beside the running tray.
#include "CtlRunner.h"
#include "SimDriver.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "ProgramPath.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

// A track as short as may count (over 30 s): it counts once half of it is played.
constexpr char kPlayList[] = "C:\\Music\\tune.mp3|Counted Tune|Listen Tester|32\n";
constexpr DWORD kCountsWithinMs = 30000;

class TrayHistory : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) /
                (L"qc-tray-history-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directories(root_));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
        const std::wstring playList = (root_ / L"playlist.txt").wstring();
        ASSERT_TRUE(WriteWholeFile(playList, kPlayList));
        settings_ = (root_ / L"tray.ini").wstring();
        ASSERT_TRUE(WriteWholeFile(settings_, "[hotkeys]\nenabled=no\n"));
        ASSERT_TRUE(sim_.Start(L"--hidden --playlist \"" + playList + L"\""));
    }
    void TearDown() override {
        tray_.Kill();
        sim_.Kill();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The listens of the history with that title.
    int ListensTitled(const std::string& title) const {
        const CtlResult result = RunCtl(L"history --json");
        const nlohmann::json listens = nlohmann::json::parse(result.out, nullptr, false);
        int count = 0;
        if (listens.is_array())
            for (const auto& listen : listens)
                count += listen.value("title", "") == title;
        return count;
    }

    std::filesystem::path root_;
    std::wstring settings_;
    SimDriver sim_;
    ChildProcess tray_;
};

TEST_F(TrayHistory, APlayThatCountsIsKeptOnce) {
    ASSERT_TRUE(tray_.Start(L"quavera-tray.exe", L"--settings \"" + settings_ + L"\""));
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    EXPECT_TRUE(WaitUntil([&] { return ListensTitled("Counted Tune") > 0; }, kCountsWithinMs))
        << RunCtl(L"history").out << RunCtl(L"history").err;
    Sleep(2000); // the same play, read on, does not count again
    EXPECT_EQ(ListensTitled("Counted Tune"), 1) << RunCtl(L"history").out;
}

} // namespace
