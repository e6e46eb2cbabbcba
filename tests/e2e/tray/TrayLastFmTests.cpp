// quavera-tray sends what was played to Last.fm beside ListenBrainz, against the simulator and
// both stand-in servers on loopback: with both services on, each server holds every listen
// that counted exactly once, through servers that fail now and then and the tray killed and
// started again; a refused session (error 9) is told once, forgets that session and loses
// nothing, and once signed in again everything goes; a refused key (error 10) is told once and
// not tried again, and another key sends everything; the menu's browser sign-in keeps the
// session while the window goes on, and can be given up. No secret is in any file, output or
// debugger output in the clear.
//
// The tray's test seams shorten the run (a clock ten times fast, the services' seconds 20 ms),
// point it at the stand-in Last.fm and keep the browser shut, the page's address told to the
// debugger output instead.
#include "CtlRunner.h"
#include "DebugOutputCatcher.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"
#include "LastFmSignIn.h"
#include "SecretFile.h"
#include "SimDriver.h"
#include "StandInLastFm.h"
#include "StandInListenBrainz.h"
#include "TestFiles.h"
#include "TrayWindowName.h"
#include "Waiting.h"

#include "ProgramPath.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kToken = "7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f";
const std::string kStaleSession = "00000000000000000000000000000bad";
using LastFmReply = StandInLastFm::Reply;
using ListenBrainzReply = StandInListenBrainz::Reply;

// Six tracks of 4 s, played round and round: each counts after about 2 s of play.
std::string PlayList() {
    std::string list;
    for (int i = 1; i <= 6; ++i)
        list += "C:\\Music\\both" + std::to_string(i) + ".mp3|Both Tune " + std::to_string(i) +
                "|Both Artist|4\n";
    return list;
}

// Every third request fails, in turn in each way that can pass; the rest are taken.
template <typename Reply>
std::vector<Reply> OneInThree(const std::vector<Reply>& failures, int requests) {
    std::vector<Reply> replies;
    for (int i = 0; i < requests; ++i)
        replies.push_back(i % 3 == 2 ? failures[(i / 3) % failures.size()] : Reply{});
    return replies;
}

const std::vector<LastFmReply> kLastFmFailures = {
    {500},                      // a bare server error
    {503, 16},                  // "temporarily unavailable"
    {200, 11},                  // "service offline"
    {200, 0, "", 0, true},      // no answer at all
    {200, 0, "{\"scrobbles\""}, // cut short
    {200, 0, "", 3000},         // slow, then taken
};

const std::vector<ListenBrainzReply> kListenBrainzFailures = {
    {500, R"({"code": 500, "error": "down"})"},
    {200, "", "", 0, true},
    {200, R"({"status": "ok"})", "", 3000},
};

std::string KeyOf(const Listen& listen) {
    return std::to_string(listen.startedAt) + "|" + listen.texts.artist + "|" + listen.texts.title;
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The companion's own notes now on the screen.
int NotesShown() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counted) -> BOOL {
            wchar_t title[64] = L"";
            GetWindowTextW(window, title, 64);
            if (IsWindowVisible(window) && std::wstring(title) == L"Quavera tray")
                ++*(int*)counted;
            return TRUE;
        },
        (LPARAM)&count);
    return count;
}

HWND TrayWindow() {
    return FindWindowW(kTrayWindowClass, kTrayWindowTitle);
}

// The menu as the icon's right-click opens it, and letters typed into it; false when no menu
// showed.
bool OpenMenuAndType(const std::vector<wchar_t>& letters) {
    const HWND tray = TrayWindow();
    if (!tray ||
        !PostMessageW(tray, WM_APP + 1, MAKEWPARAM(100, 100), MAKELPARAM(WM_CONTEXTMENU, 0)))
        return false;
    HWND menu = nullptr;
    if (!WaitUntil(
            [&] {
                menu = FindWindowW(L"#32768", nullptr);
                return menu && IsWindowVisible(menu);
            },
            5000))
        return false;
    for (const wchar_t letter : letters) {
        Sleep(300);
        PostMessageW(menu, WM_CHAR, letter, 0);
    }
    return true;
}

bool Answers(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored) != 0;
}

class TrayLastFm : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) /
                (L"qc-tray-lastfm-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        folder_ = root_ / L"QuaveraControl";
        ASSERT_TRUE(std::filesystem::create_directories(folder_));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
        for (const auto& [name, value] :
             {std::pair<const wchar_t*, std::wstring>{L"QC_TEST_CLOCK_FACTOR", L"10"},
              {L"QC_TEST_SERVICE_SECOND_MS", L"20"},
              {L"QC_TEST_LASTFM_ROOT", Wide(lastFm_.Root())},
              {L"QC_TEST_NO_BROWSER", L"1"}})
            ASSERT_TRUE(SetEnvironmentVariableW(name, value.c_str()));
        ASSERT_TRUE(debugOutput_.Catching());
        const std::wstring playList = (root_ / L"playlist.txt").wstring();
        ASSERT_TRUE(WriteWholeFile(playList, PlayList()));
        ASSERT_TRUE(sim_.Start(L"--hidden --playlist \"" + playList + L"\""));
        ASSERT_TRUE(sim_.Command(PC_SET_REPEAT, 3)); // the whole list, round and round
    }
    void TearDown() override {
        tray_.Kill();
        sim_.Kill();
        for (const wchar_t* name : {L"QC_TEST_CLOCK_FACTOR", L"QC_TEST_SERVICE_SECOND_MS",
                                    L"QC_TEST_LASTFM_ROOT", L"QC_TEST_NO_BROWSER"})
            SetEnvironmentVariableW(name, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // tray.ini with Last.fm on (and ListenBrainz too when asked), the stand-in's key and
    // secret given as an API account's own.
    void SwitchOn(bool listenBrainzToo) {
        std::string ini = std::string("[hotkeys]\nenabled=no\n[lastfm]\nenabled=yes\nkey=") +
                          StandInLastFm::kKey + "\nsecret=" + StandInLastFm::kSecret + "\n";
        if (listenBrainzToo)
            ini += "[listenbrainz]\nenabled=yes\nbase=" + listenBrainz_.Root() + "\n";
        ASSERT_TRUE(WriteWholeFile(folder_ / L"tray.ini", ini));
    }
    void Keep(const wchar_t* file, const std::string& secret) {
        std::string error;
        ASSERT_TRUE(KeepSecret(SecretPath(file), secret, error)) << error;
    }
    void StartTray() {
        const std::wstring log = (root_ / (L"tray-" + std::to_wstring(++starts_) + L".log"));
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE output = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(output, INVALID_HANDLE_VALUE);
        const bool started =
            tray_.StartWithOutput(L"\"" + ProgramPath(L"quavera-tray.exe") + L"\"", output, output);
        CloseHandle(output);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WaitUntil([] { return TrayWindow() != nullptr; }, 10000));
    }

    std::string HistoryPath() const { return (folder_ / L"listens.sqlite3").u8string(); }
    std::vector<StoredListen> Listens() const {
        return RecentListens(OpenHistoryForReading(HistoryPath()), 100000);
    }
    std::int64_t Waiting(Service service) const {
        return ReadQueueState(OpenHistoryForReading(HistoryPath()), service).waiting;
    }
    // Listens waiting for Last.fm before the tray starts, as an earlier run left them.
    void WaitInTheQueue(int listens) {
        HistoryStore store(HistoryPath());
        for (int i = 0; i < listens; ++i) {
            Listen listen;
            listen.texts = {
                "C:\\Music\\old.mp3", "Old Tune " + std::to_string(i), "Old Artist", "", "", 0};
            listen.lengthMs = 200000;
            listen.playedMs = 100000;
            listen.startedAt = 1767225600 + 300 * i;
            store.Record(listen, {Service::LastFm});
        }
    }

    std::set<std::string> HistoryKeys() const {
        std::set<std::string> history;
        for (const StoredListen& stored : Listens())
            EXPECT_TRUE(history.insert(KeyOf(stored.listen)).second)
                << "twice in the history: " << KeyOf(stored.listen);
        return history;
    }
    void ExpectLastFmHoldsTheHistory() const {
        std::set<std::string> kept;
        for (const auto& [key, times] : lastFm_.Kept())
            kept.insert(key);
        EXPECT_EQ(kept, HistoryKeys());
    }
    void ExpectListenBrainzHoldsTheHistory() const {
        std::set<std::string> kept;
        for (const auto& entry : listenBrainz_.Kept())
            kept.insert(entry.first);
        EXPECT_EQ(kept, HistoryKeys());
    }

    // No file of the test and no debugger output holds a secret in the clear.
    void ExpectSecretsNowhere() const {
        const std::vector<std::string> secrets = {kToken, StandInLastFm::kSessionKey,
                                                  kStaleSession};
        for (const std::string& secret : secrets)
            EXPECT_EQ(debugOutput_.Caught().find(secret), std::string::npos) << secret;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file())
                continue;
            const std::string bytes = ReadWholeFile(entry.path().wstring());
            for (const std::string& secret : secrets)
                EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path().string();
        }
    }

    DebugOutputCatcher debugOutput_;
    std::filesystem::path root_;
    std::filesystem::path folder_;
    StandInLastFm lastFm_;
    StandInListenBrainz listenBrainz_;
    SimDriver sim_;
    ChildProcess tray_;
    int starts_ = 0;
};

TEST_F(TrayLastFm, BothServersHoldEveryListenOnceThroughFailuresAndKills) {
    SwitchOn(true);
    Keep(kListenBrainzTokenFile, kToken);
    Keep(kLastFmSessionFile, StandInLastFm::kSessionKey);
    lastFm_.Script(OneInThree(kLastFmFailures, 300));
    listenBrainz_.Script(OneInThree(kListenBrainzFailures, 300));
    StartTray();
    ASSERT_TRUE(sim_.Command(PC_PLAY, 1));

    std::mt19937 random(36);
    std::uniform_int_distribution<DWORD> moment(1000, 5000);
    for (int kill = 0; kill < 8; ++kill) {
        Sleep(moment(random));
        tray_.Kill();
        StartTray();
    }
    ASSERT_TRUE(WaitUntil([&] { return Listens().size() >= 15; }, 120000))
        << Listens().size() << " listens";
    ASSERT_TRUE(sim_.Command(PC_STOP));
    Sleep(1000); // a listen that counted just before the stop is committed too
    EXPECT_TRUE(WaitUntil(
        [&] { return Waiting(Service::LastFm) == 0 && Waiting(Service::ListenBrainz) == 0; },
        60000))
        << Waiting(Service::LastFm) << " waiting for Last.fm, " << Waiting(Service::ListenBrainz)
        << " for ListenBrainz";
    ExpectLastFmHoldsTheHistory();
    ExpectListenBrainzHoldsTheHistory();

    bool nowPlayingSent = false;
    for (const std::string& notice : lastFm_.NowPlaying())
        nowPlayingSent |= notice.find("Both Artist|Both Tune") == 0;
    EXPECT_TRUE(nowPlayingSent);
    EXPECT_EQ(NotesShown(), 0);
    tray_.Kill();
    ExpectSecretsNowhere();
}

TEST_F(TrayLastFm, ARefusedSessionIsToldOnceLosesNothingAndASignInByCtlSendsEverything) {
    WaitInTheQueue(5);
    SwitchOn(false);
    Keep(kLastFmSessionFile, kStaleSession); // the service answers error 9 to it
    StartTray();
    ASSERT_TRUE(WaitUntil([&] { return NotesShown() > 0; }, 30000));
    Sleep(2000); // time for a second note, if any
    EXPECT_EQ(NotesShown(), 1);
    EXPECT_FALSE(std::filesystem::exists(SecretPath(kLastFmSessionFile)));
    const std::string status = RunCtl(L"listens status").out;
    EXPECT_NE(status.find("lastfm: signed out"), std::string::npos) << status;
    EXPECT_EQ(lastFm_.Calls("track.scrobble"), 1u);

    // Played meanwhile: it waits with the others.
    ASSERT_TRUE(sim_.Command(PC_PLAY, 1));
    ASSERT_TRUE(WaitUntil([&] { return Waiting(Service::LastFm) >= 7; }, 30000))
        << Waiting(Service::LastFm);
    ASSERT_TRUE(sim_.Command(PC_STOP));
    Sleep(1000);
    EXPECT_TRUE(lastFm_.Kept().empty());

    lastFm_.AllowEveryTokenAfter(0);
    const CtlResult signIn = RunCtl(L"lastfm sign-in --no-browser");
    ASSERT_EQ(signIn.exitCode, 0u) << signIn.err;
    EXPECT_TRUE(WaitUntil([&] { return Waiting(Service::LastFm) == 0; }, 30000))
        << Waiting(Service::LastFm) << " waiting";
    ExpectLastFmHoldsTheHistory();
    EXPECT_EQ(NotesShown(), 1);
    tray_.Kill();
    ExpectSecretsNowhere();
}

TEST_F(TrayLastFm, ARefusedKeyIsToldOnceKeepsTheSessionAndAnotherKeySendsEverything) {
    WaitInTheQueue(3);
    const std::string wrongKey(32, 'e'); // the service answers error 10 to it
    const auto writeKey = [&](const std::string& key) {
        return WriteWholeFile(folder_ / L"tray.ini",
                              "[hotkeys]\nenabled=no\n[lastfm]\nenabled=yes\nkey=" + key +
                                  "\nsecret=" + StandInLastFm::kSecret + "\n");
    };
    ASSERT_TRUE(writeKey(wrongKey));
    Keep(kLastFmSessionFile, StandInLastFm::kSessionKey);
    StartTray();
    ASSERT_TRUE(WaitUntil([&] { return NotesShown() > 0; }, 30000));
    Sleep(2000); // time for a second note, or a second try with the refused key
    EXPECT_EQ(NotesShown(), 1);
    EXPECT_EQ(lastFm_.Calls("track.scrobble"), 1u);
    EXPECT_EQ(ReadSecret(SecretPath(kLastFmSessionFile)), StandInLastFm::kSessionKey);
    EXPECT_EQ(Waiting(Service::LastFm), 3);

    // An API account's own key, put in tray.ini while the tray runs.
    ASSERT_TRUE(writeKey(StandInLastFm::kKey));
    EXPECT_TRUE(WaitUntil([&] { return Waiting(Service::LastFm) == 0; }, 20000))
        << Waiting(Service::LastFm) << " waiting";
    ExpectLastFmHoldsTheHistory();
    EXPECT_EQ(NotesShown(), 1);
    tray_.Kill();
    ExpectSecretsNowhere();
}

TEST_F(TrayLastFm, TheMenusBrowserSignInKeepsTheSessionWhileTheWindowGoesOn) {
    WaitInTheQueue(3);
    ASSERT_TRUE(
        WriteWholeFile(folder_ / L"tray.ini", std::string("[hotkeys]\nenabled=no\n[lastfm]\nkey=") +
                                                  StandInLastFm::kKey +
                                                  "\nsecret=" + StandInLastFm::kSecret + "\n"));
    StartTray();

    // Given up: nothing kept, the service still off.
    ASSERT_TRUE(OpenMenuAndType({L'c', L'f'}));
    ASSERT_TRUE(WaitUntil(
        [&] { return debugOutput_.Caught().find("sign-in page") != std::string::npos; }, 10000))
        << debugOutput_.Caught();
    EXPECT_TRUE(Answers(TrayWindow()));
    ASSERT_TRUE(OpenMenuAndType({L'c', L'c'}));
    Sleep(1000);
    // Were it still waiting, its next poll (every 3 s) would get the session now.
    lastFm_.AllowEveryTokenAfter(0);
    const std::size_t polls = lastFm_.Calls("auth.getSession");
    Sleep(4000);
    EXPECT_EQ(lastFm_.Calls("auth.getSession"), polls);
    EXPECT_FALSE(std::filesystem::exists(SecretPath(kLastFmSessionFile)));
    EXPECT_EQ(NotesShown(), 0);

    // Allowed after a few polls: the session kept, the service on, the waiting listens sent.
    lastFm_.AllowEveryTokenAfter(1);
    ASSERT_TRUE(OpenMenuAndType({L'c', L'f'}));
    EXPECT_TRUE(Answers(TrayWindow()));
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::exists(SecretPath(kLastFmSessionFile)); }, 20000));
    EXPECT_EQ(ReadSecret(SecretPath(kLastFmSessionFile)), StandInLastFm::kSessionKey);
    EXPECT_TRUE(WaitUntil([&] { return NotesShown() == 1; }, 5000)); // "Signed in as ..."
    EXPECT_NE(ReadWholeFile(folder_ / L"tray.ini").find("[lastfm]\nenabled=yes\n"),
              std::string::npos)
        << ReadWholeFile(folder_ / L"tray.ini");
    EXPECT_TRUE(WaitUntil([&] { return Waiting(Service::LastFm) == 0; }, 20000))
        << Waiting(Service::LastFm) << " waiting";
    EXPECT_EQ(lastFm_.Kept().size(), 3u);
    tray_.Kill();
    ExpectSecretsNowhere();
}

TEST_F(TrayLastFm, WithoutAKeyTheSignInIsGreyedAndNothingIsAsked) {
    ASSERT_TRUE(WriteWholeFile(folder_ / L"tray.ini", "[hotkeys]\nenabled=no\n[lastfm]\n"
                                                      "enabled=yes\n"));
    StartTray();
    ASSERT_TRUE(OpenMenuAndType({L'c', L'f'}));
    Sleep(2000);
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu)
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(lastFm_.Requests().empty());
    EXPECT_EQ(debugOutput_.Caught().find("sign-in page"), std::string::npos);
    const std::string status = RunCtl(L"listens status").out;
    EXPECT_NE(status.find("lastfm: unavailable (No Last.fm API key in this build"),
              std::string::npos)
        << status;
}

} // namespace
