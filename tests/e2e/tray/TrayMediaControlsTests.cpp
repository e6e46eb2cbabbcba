// quavera-tray in Windows' media controls, as its own process beside the simulator, with the
// tests' stand-in for the controls registered in the prefix: what the tray publishes as the
// player plays, stops, changes tracks and goes away, and what the controls' buttons and seeks
// make the player do, also while it hangs. Without the class, the tray goes on.
#include "FakeControlsRig.h"
#include "LocalHttp.h"
#include "ProgramPath.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitForTrayMs = 10000;
// SystemMediaTransportControlsButton's numbers.
constexpr int kButtonPlay = 0;
constexpr int kButtonPause = 1; // MediaPlaybackStatus: Stopped 2, Playing 3, Paused 4
constexpr int kButtonStop = 2;
constexpr int kButtonFastForward = 4;
constexpr int kButtonRewind = 5;
constexpr int kButtonNext = 6;
constexpr int kButtonPrevious = 7;
constexpr long long kTicksPerSecond = 10000000;
// Longer than any second display update of one change would take to follow the first.
constexpr DWORD kSettleMs = 2000;

// The files of make-tray-media.py, as Wine names them.
std::wstring MediaPath(const wchar_t* name) {
    std::wstring path =
        L"Z:" + std::wstring(QC_TRAY_MEDIA_DIR, QC_TRAY_MEDIA_DIR + sizeof QC_TRAY_MEDIA_DIR - 1);
    path += L"/";
    path += name;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

int CountLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line + "\n"); at != std::string::npos;
         at = text.find(line + "\n", at + 1))
        if (at == 0 || text[at - 1] == '\n')
            ++count;
    return count;
}

// The position of each timeline sent, in milliseconds.
std::vector<long long> TimelinePositions(const std::string& text) {
    std::vector<long long> positions;
    for (std::size_t at = text.find("Timeline="); at != std::string::npos;
         at = text.find("Timeline=", at + 1)) {
        long long start = 0, end = 0, min = 0, max = 0, position = 0;
        if (std::sscanf(text.c_str() + at, "Timeline=%lld,%lld,%lld,%lld,%lld", &start, &end, &min,
                        &max, &position) == 5)
            positions.push_back(position);
    }
    return positions;
}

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

    // What was logged since a mark, taken as the log's length.
    std::string LogSince(std::size_t mark) const { return Log().substr(mark); }
    std::string Thumbnail() const { return ReadWholeFile(log_ + L".thumbnail"); }
    bool SimLogged(const std::string& line, std::size_t from, DWORD timeoutMs) const {
        return WaitUntil(
            [&] { return ReadWholeFile(simLog_).find(line, from) != std::string::npos; },
            timeoutMs);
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
    std::wstring simLog_ = TestFilePath(L"tray_media_controls_sim.log");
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

// One change of track (a player command), the lines of its one display update, and whether
// the file has a cover, which the thumbnail must then equal.
struct TrackCase {
    int command;
    std::vector<std::string> lines;
    bool cover;
};

TEST_F(TrayMediaControls, ATrackChangeGivesOneDisplayUpdateWithTheFilesDetailsAndItsCover) {
    rig_.Register();
    DeleteFileW((log_ + L".thumbnail").c_str());
    ASSERT_TRUE(sim_.Start(L"--hidden --playlist \"" + MediaPath(L"play-list.txt") + L"\""));
    const unsigned short port = static_cast<unsigned short>(20000 + GetCurrentProcessId() % 20000);
    ChildProcess web;
    ASSERT_TRUE(web.Start(L"quavera-web.exe", L"--listen 127.0.0.1:" + std::to_wstring(port)));
    StartTray();
    ASSERT_TRUE(Logged("AlbumTitle=Tide Tables")) << Log();
    std::string cover;
    ASSERT_TRUE(WaitUntil([&] { return GetLocal(port, L"/api/cover", cover); }, kWaitForTrayMs))
        << "the web front serves no cover";
    ASSERT_TRUE(WaitUntil([&] { return Thumbnail() == cover; }, kWaitForTrayMs))
        << "first thumbnail: " << Thumbnail().size() << " bytes, /api/cover " << cover.size();

    const TrackCase cases[] = {
        {PC_NEXT,
         {"Title=Bare Song", "Artist=Bare Artist", "AlbumTitle=Quiet Water",
          "AlbumArtist=Lake Band", "TrackNumber=2", "AlbumTrackCount=5", "Thumbnail=none"},
         false},
        {PC_PREVIOUS,
         {"Title=Covered Song", "Artist=Cover Artist", "AlbumTitle=Tide Tables",
          "AlbumArtist=Harbour Band", "TrackNumber=4", "AlbumTrackCount=9",
          "Thumbnail=" + std::to_string(cover.size()) + " bytes"},
         true},
    };
    for (const TrackCase& c : cases) {
        const std::size_t mark = Log().size();
        ASSERT_TRUE(sim_.Command(c.command));
        EXPECT_TRUE(
            WaitUntil([&] { return CountLines(LogSince(mark), "Update") > 0; }, kWaitForTrayMs))
            << c.lines[0];
        Sleep(kSettleMs);
        const std::string change = LogSince(mark);
        EXPECT_EQ(CountLines(change, "Update"), 1) << change;
        for (const std::string& line : c.lines)
            EXPECT_EQ(CountLines(change, line), 1) << line << " in:\n" << change;
        std::string served;
        if (c.cover) {
            ASSERT_TRUE(GetLocal(port, L"/api/cover", served));
            EXPECT_EQ(Thumbnail(), served) << "the thumbnail is not the web front's cover";
        } else {
            EXPECT_FALSE(GetLocal(port, L"/api/cover", served)) << "the web front has a cover";
            EXPECT_EQ(Thumbnail(), "");
        }
    }
    web.Kill();
}

// The tray's window as tray-probe finds it, and how long it takes to answer a message that
// waits behind what it does now.
HWND TrayWindow() {
    return FindWindowW(nullptr, L"QuaveraTray");
}

ULONGLONG MillisecondsToAnswer(HWND window) {
    const ULONGLONG started = GetTickCount64();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    return GetTickCount64() - started;
}

// The icon's callback message (TrayIcon's WM_APP + 1) asking for the menu, at a point.
void OpenTrayMenu(HWND window) {
    PostMessageW(window, WM_APP + 1, MAKEWPARAM(100, 100), WM_CONTEXTMENU);
}

bool MenuShown() {
    return FindWindowW(L"#32768", nullptr) != nullptr;
}

// Each button with the tray's window in its menu's loop: the stand-in's thread is let go at
// once, and the player carries out every command, in order, within a bound.
TEST_F(TrayMediaControls, EachButtonReachesThePlayerAlsoWhileTheTraysMenuIsOpen) {
    rig_.Register();
    DeleteFileW(simLog_.c_str());
    ASSERT_TRUE(sim_.Start(L"--hidden --log \"" + simLog_ + L"\""));
    StartTray();
    ASSERT_TRUE(Logged("IsEnabled=1")) << Log();
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    ASSERT_TRUE(Logged("PlaybackStatus=3")) << Log();
    const HWND window = TrayWindow();
    ASSERT_NE(window, nullptr);
    OpenTrayMenu(window);
    ASSERT_TRUE(WaitUntil(MenuShown, 5000)) << "the tray showed no menu";

    const struct {
        int button;
        const char* command;
    } presses[] = {
        {kButtonPause, "command PC_PLAY 0"},
        {kButtonNext, "command PC_NEXT 0"},
        {kButtonPrevious, "command PC_PREVIOUS 0"},
        {kButtonFastForward, "command PC_FAST_FORWARD 0"},
        {kButtonRewind, "command PC_REWIND 0"},
        {kButtonStop, "command PC_STOP 0"},
    };
    std::size_t from = ReadWholeFile(simLog_).size();
    for (const auto& press : presses) {
        const ULONGLONG started = GetTickCount64();
        EXPECT_NE(Ask("press " + std::to_string(press.button)).find("ok"), std::string::npos);
        EXPECT_LT(GetTickCount64() - started, 1000u) << press.command << ": the press waited";
        ASSERT_TRUE(SimLogged(press.command, from, 3000)) << press.command << ":\n"
                                                          << ReadWholeFile(simLog_).substr(from);
        from = ReadWholeFile(simLog_).find(press.command, from) + 1;
        // Play and pause go by the play state last read.
        Sleep(1200);
    }
    EXPECT_TRUE(MenuShown()) << "the menu closed meanwhile: the test proved nothing";
    EXPECT_NE(Ask("press " + std::to_string(kButtonPlay)).find("ok"), std::string::npos);
    EXPECT_TRUE(SimLogged("command PC_PLAY 0", from, 3000)) << ReadWholeFile(simLog_).substr(from);
    PostMessageW(window, WM_CANCELMODE, 0, 0);
}

// With the player hung the tray gives a command up at once rather than wait (as it does for
// its hotkeys): the press never holds the system's thread, the window keeps answering, and
// once the player answers again a press reaches it.
TEST_F(TrayMediaControls, APressWhileThePlayerHangsHoldsNothingUp) {
    rig_.Register();
    DeleteFileW(simLog_.c_str());
    ASSERT_TRUE(sim_.Start(L"--hidden --log \"" + simLog_ + L"\""));
    StartTray();
    ASSERT_TRUE(Logged("IsEnabled=1")) << Log();
    const HWND window = TrayWindow();
    ASSERT_NE(window, nullptr);
    constexpr DWORD kHangMs = 4000;
    ASSERT_TRUE(sim_.PostHang(kHangMs));
    Sleep(300);
    for (const int button : {kButtonNext, kButtonPrevious, kButtonStop}) {
        const ULONGLONG started = GetTickCount64();
        EXPECT_NE(Ask("press " + std::to_string(button)).find("ok"), std::string::npos);
        EXPECT_LT(GetTickCount64() - started, 1000u) << button << ": the press waited";
        EXPECT_LE(MillisecondsToAnswer(window), 50u) << button << ": the window waited";
    }
    Sleep(kHangMs);
    const std::size_t from = ReadWholeFile(simLog_).size();
    EXPECT_TRUE(WaitUntil(
        [&] {
            Ask("press " + std::to_string(kButtonNext));
            return SimLogged("command PC_NEXT 0", from, 1000);
        },
        kWaitForTrayMs))
        << ReadWholeFile(simLog_).substr(from);
    EXPECT_TRUE(tray_.Running());
}

TEST_F(TrayMediaControls, TheTimelineGoesEveryTwoSecondsWhilePlayingAndAtOnceOnASeek) {
    rig_.Register();
    StartTray();
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    ASSERT_TRUE(Logged("PlaybackStatus=3")) << Log();
    Sleep(500);
    std::size_t mark = Log().size();
    Sleep(20000);
    const std::size_t sent = TimelinePositions(LogSince(mark)).size();
    EXPECT_LE(sent, 11u) << "more often than every 2 s";
    EXPECT_GE(sent, 8u) << "a playing timeline goes about every 2 s";

    mark = Log().size();
    ASSERT_TRUE(sim_.Command(PC_SEEK, 150));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<long long> positions = TimelinePositions(LogSince(mark));
            return !positions.empty() && positions.back() >= 150000 && positions.back() < 152000;
        },
        1500))
        << "no timeline at once on the seek: " << LogSince(mark);
}

TEST_F(TrayMediaControls, WithoutTheClassTheTrayGoesOn) {
    rig_.Unregister();
    StartTray();
    Sleep(2000);
    EXPECT_TRUE(tray_.Running());
    EXPECT_EQ(Log(), "") << "nothing reached a class that is not there";
}

} // namespace
