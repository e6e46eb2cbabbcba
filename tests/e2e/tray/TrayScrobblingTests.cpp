// quavera-tray sends what was played to ListenBrainz, against the simulator and the stand-in
// server on loopback: every listen that counted reaches the server once with its time, through
// a server failing one request in three in every way it knows and the tray killed and started
// again; an outage drains once the server is back, obeying its rate limit; a refused token is
// told once, stops the service and loses nothing, and a sign-in by quavera-ctl while the tray
// runs sends everything. The token is in no file, no output and no debugger output.
//
// The tray's test seams shorten the run: its clock runs ten times fast (a 4 s track is judged
// as one of 40 s) and the service's seconds last 20 ms.
#include "CtlRunner.h"
#include "DebugOutputCatcher.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"
#include "SecretFile.h"
#include "SimDriver.h"
#include "StandInListenBrainz.h"
#include "TestFiles.h"
#include "TrayResource.h"
#include "TrayWindowName.h"
#include "Waiting.h"

#include "ProgramPath.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kToken = "7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f";
const std::string kBadToken = "0badbad0-1111-4222-8333-944455556666";
constexpr int kServiceSecondMs = 20;
using Reply = StandInListenBrainz::Reply;

// Six tracks of 4 s, played round and round: each counts after about 2 s of play.
std::string PlayList() {
    std::string list;
    for (int i = 1; i <= 6; ++i)
        list += "C:\\Music\\round" + std::to_string(i) + ".mp3|Round Tune " + std::to_string(i) +
                "|Round Artist|4\n";
    return list;
}

// Every third request fails, in turn in each way the server knows (401 aside); the rest, and
// every request after the script, are taken.
std::vector<Reply> FailingOneInThree(int requests) {
    const std::vector<Reply> failures = {
        {500, R"({"code": 500, "error": "down"})"},
        {429, R"({"code": 429, "error": "slow down"})", "3"},
        {200, R"({"status": "ok"})", "", 4000},
        {200, "", "", 0, true},
        {200, "{\"status\": \"ok\"", ""},
    };
    std::vector<Reply> replies;
    for (int i = 0; i < requests; ++i)
        replies.push_back(i % 3 == 2 ? failures[(i / 3) % failures.size()] : Reply{});
    return replies;
}

std::string KeyOf(const Listen& listen) {
    return std::to_string(listen.startedAt) + "|" + listen.texts.artist + "|" + listen.texts.title;
}

class TrayScrobbling : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) /
                (L"qc-tray-scrobbling-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        folder_ = root_ / L"QuaveraControl";
        ASSERT_TRUE(std::filesystem::create_directories(folder_));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
        ASSERT_TRUE(SetEnvironmentVariableW(L"QC_TEST_CLOCK_FACTOR", L"10"));
        ASSERT_TRUE(SetEnvironmentVariableW(L"QC_TEST_SERVICE_SECOND_MS",
                                            std::to_wstring(kServiceSecondMs).c_str()));
        ASSERT_TRUE(debugOutput_.Catching());
        const std::wstring playList = (root_ / L"playlist.txt").wstring();
        ASSERT_TRUE(WriteWholeFile(playList, PlayList()));
        ASSERT_TRUE(sim_.Start(L"--hidden --playlist \"" + playList + L"\""));
        ASSERT_TRUE(sim_.Command(PC_SET_REPEAT, 3)); // the whole list, round and round
    }
    void TearDown() override {
        tray_.Kill();
        sim_.Kill();
        for (const wchar_t* name : {L"QC_TEST_CLOCK_FACTOR", L"QC_TEST_SERVICE_SECOND_MS"})
            SetEnvironmentVariableW(name, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // tray.ini with the service on at the stand-in; a line the tray cannot read makes its
    // debugger output say so, which shows that output is caught.
    void SwitchOn() {
        ASSERT_TRUE(WriteWholeFile(folder_ / L"tray.ini",
                                   "[hotkeys]\nenabled=no\nunreadable=line\n[listenbrainz]\n"
                                   "enabled=yes\nbase=" +
                                       server_.Root() + "\n"));
    }
    void Keep(const std::string& token) {
        std::string error;
        ASSERT_TRUE(KeepSecret(SecretPath(kListenBrainzTokenFile), token, error)) << error;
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
    }
    CtlResult SignInByCtl(const std::string& token) {
        server_.Script({{200, R"({"code": 200, "valid": true, "user_name": "someone"})"}});
        const std::string base = server_.Root();
        return RunCtlWithInput(
            L"listenbrainz sign-in --base " + std::wstring(base.begin(), base.end()), token + "\n");
    }

    std::string HistoryPath() const { return (folder_ / L"listens.sqlite3").u8string(); }
    std::vector<StoredListen> Listens() const {
        return RecentListens(OpenHistoryForReading(HistoryPath()), 100000);
    }
    std::int64_t Waiting() const {
        return ReadQueueState(OpenHistoryForReading(HistoryPath()), Service::ListenBrainz).waiting;
    }
    bool Exists() const { return std::filesystem::exists(HistoryPath()); }
    std::string IntegrityCheck() const {
        const Database db = OpenHistoryForReading(HistoryPath());
        Statement check(db, "PRAGMA integrity_check");
        return check.Step() ? check.Text(0) : "no answer";
    }
    // Listens waiting before the tray starts, as an earlier run would have left them.
    void WaitInTheQueue(int listens) {
        HistoryStore store(HistoryPath());
        for (int i = 0; i < listens; ++i) {
            Listen listen;
            listen.texts = {
                "C:\\Music\\old.mp3", "Old Tune " + std::to_string(i), "Old Artist", "", "", 0};
            listen.lengthMs = 200000;
            listen.playedMs = 100000;
            listen.startedAt = 1767225600 + 300 * i;
            store.Record(listen, {Service::ListenBrainz});
        }
    }

    // Every listen of the history is at the server, and nothing else is.
    void ExpectServerHoldsTheHistory() const {
        std::set<std::string> history;
        for (const StoredListen& stored : Listens())
            EXPECT_TRUE(history.insert(KeyOf(stored.listen)).second)
                << "twice in the history: " << KeyOf(stored.listen);
        std::set<std::string> kept;
        for (const auto& entry : server_.Kept())
            kept.insert(entry.first);
        EXPECT_EQ(kept, history);
    }

    // No file of the test (tray.ini, the history and its journal, the tray's output) and no
    // debugger output holds either token in the clear.
    void ExpectTokenNowhere() const {
        EXPECT_NE(debugOutput_.Caught().find("unknown setting 'unreadable'"), std::string::npos)
            << "the tray's debugger output was not caught: " << debugOutput_.Caught();
        for (const std::string& token : {kToken, kBadToken})
            EXPECT_EQ(debugOutput_.Caught().find(token), std::string::npos);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file())
                continue;
            const std::string bytes = ReadWholeFile(entry.path().wstring());
            for (const std::string& token : {kToken, kBadToken})
                EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path().string();
        }
    }

    DebugOutputCatcher debugOutput_;
    std::filesystem::path root_;
    std::filesystem::path folder_;
    StandInListenBrainz server_;
    SimDriver sim_;
    ChildProcess tray_;
    int starts_ = 0;
};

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

// The companion's window and the windows of its thread: the menu and the sign-in dialog.
HWND TrayWindow() {
    return FindWindowW(kTrayWindowClass, kTrayWindowTitle);
}

HWND FindShown(const wchar_t* className, const wchar_t* title) {
    const HWND window = FindWindowW(className, title);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The menu as the icon's right-click opens it, and a letter typed into it; false when no menu
// showed.
bool OpenMenuAndType(const std::vector<wchar_t>& letters) {
    const HWND tray = TrayWindow();
    if (!tray ||
        !PostMessageW(tray, WM_APP + 1, MAKEWPARAM(100, 100), MAKELPARAM(WM_CONTEXTMENU, 0)))
        return false;
    HWND menu = nullptr;
    if (!WaitUntil([&] { return (menu = FindShown(L"#32768", nullptr)) != nullptr; }, 5000))
        return false;
    for (const wchar_t letter : letters) {
        Sleep(300);
        PostMessageW(menu, WM_CHAR, letter, 0);
    }
    return true;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = L"";
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A key as the keyboard gives it to the focused item of the dialog.
void PressKey(HWND dialog, int itemId, WPARAM key) {
    const HWND item = GetDlgItem(dialog, itemId);
    PostMessageW(item, WM_KEYDOWN, key, 1);
    PostMessageW(item, WM_KEYUP, key, 0xC0000001);
}

TEST_F(TrayScrobbling, EveryPlayThatCountedReachesTheServerOnceThroughFailuresAndKills) {
    SwitchOn();
    Keep(kToken);
    server_.Script(FailingOneInThree(600));
    StartTray();
    ASSERT_TRUE(sim_.Command(PC_PLAY, 1));

    std::mt19937 random(35);
    std::uniform_int_distribution<DWORD> moment(300, 4000);
    for (int kill = 0; kill < 20; ++kill) {
        Sleep(moment(random));
        tray_.Kill();
        if (Exists()) {
            ASSERT_EQ(IntegrityCheck(), "ok") << "after kill " << kill;
        }
        StartTray();
    }
    ASSERT_TRUE(WaitUntil([&] { return Listens().size() >= 40; }, 180000))
        << Listens().size() << " listens";
    ASSERT_TRUE(sim_.Command(PC_STOP));
    Sleep(1000); // a listen that counted just before the stop is committed too
    EXPECT_TRUE(WaitUntil([&] { return Waiting() == 0; }, 60000)) << Waiting() << " waiting";
    ExpectServerHoldsTheHistory();

    // Each listen's time is its play's start, a track's length apart from the next one's.
    std::vector<StoredListen> listens = Listens();
    for (std::size_t i = 1; i < listens.size(); ++i)
        EXPECT_GE(listens[i - 1].listen.startedAt - listens[i].listen.startedAt, 3)
            << KeyOf(listens[i - 1].listen) << " after " << KeyOf(listens[i].listen);
    const std::int64_t now = (std::int64_t)time(nullptr);
    EXPECT_LE(now - listens.back().listen.startedAt, 600);

    bool playingNowSent = false;
    for (const StandInListenBrainz::Request& request : server_.Requests())
        playingNowSent |= request.body.find("\"playing_now\"") != std::string::npos &&
                          request.body.find("Round Tune") != std::string::npos;
    EXPECT_TRUE(playingNowSent);
    tray_.Kill();
    ExpectTokenNowhere();
}

TEST_F(TrayScrobbling, AnOutageDrainsOnceTheServerIsBackWithinItsRateLimit) {
    WaitInTheQueue(35);
    SwitchOn();
    Keep(kToken);
    const int resetInSeconds = 10;
    server_.Script({{200, "", "", 0, true},
                    {200, "", "", 0, true},
                    {503, "down for maintenance"},
                    {429, R"({"code": 429})", std::to_string(resetInSeconds)}});
    StartTray();
    ASSERT_TRUE(WaitUntil([&] { return Waiting() == 0; }, 60000)) << Waiting() << " waiting";
    ExpectServerHoldsTheHistory();

    const std::vector<StandInListenBrainz::Request> requests = server_.Requests();
    ASSERT_GE(requests.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(requests[i].at - requests[i - 1].at, std::chrono::milliseconds(250))
            << "retry " << i << " waited";
    EXPECT_GE(requests[4].at - requests[3].at,
              std::chrono::milliseconds(resetInSeconds * kServiceSecondMs));
    for (const StandInListenBrainz::Request& request : requests)
        EXPECT_EQ(request.authorization, "Token " + kToken);
    tray_.Kill();
    ExpectTokenNowhere();
}

TEST_F(TrayScrobbling, ARefusedTokenIsToldOnceAndASignInByCtlSendsEverything) {
    WaitInTheQueue(5);
    SwitchOn();
    Keep(kBadToken);
    std::vector<Reply> refusals(3, {401, R"({"code": 401, "error": "Invalid authorization"})"});
    server_.Script(refusals);
    StartTray();
    ASSERT_TRUE(WaitUntil([&] { return NotesShown() > 0; }, 30000));
    Sleep(2000); // time for a second note, if any
    EXPECT_EQ(NotesShown(), 1);
    EXPECT_FALSE(std::filesystem::exists(SecretPath(kListenBrainzTokenFile)));
    EXPECT_NE(RunCtl(L"listens status").out.find("listenbrainz: signed out"), std::string::npos)
        << RunCtl(L"listens status").out;
    EXPECT_EQ(server_.Kept().size(), 0u);

    // Played meanwhile: it waits with the others.
    ASSERT_TRUE(sim_.Command(PC_PLAY, 1));
    ASSERT_TRUE(WaitUntil([&] { return Waiting() >= 6; }, 30000)) << Waiting();
    ASSERT_TRUE(sim_.Command(PC_STOP));
    EXPECT_EQ(server_.Kept().size(), 0u);

    const CtlResult signIn = SignInByCtl(kToken);
    ASSERT_EQ(signIn.exitCode, 0u) << signIn.err;
    EXPECT_TRUE(WaitUntil([&] { return Waiting() == 0; }, 30000)) << Waiting() << " waiting";
    ExpectServerHoldsTheHistory();
    EXPECT_EQ(NotesShown(), 1);
    tray_.Kill();
    ExpectTokenNowhere();
}

TEST_F(TrayScrobbling, TheSignInDialogChecksTheTokenBeforeItKeepsIt) {
    WaitInTheQueue(3);
    ASSERT_TRUE(WriteWholeFile(folder_ / L"tray.ini", "[hotkeys]\nenabled=no\nunreadable=line\n"));
    StartTray();
    ASSERT_TRUE(WaitUntil([] { return TrayWindow() != nullptr; }, 10000));
    const std::string rootText = server_.Root();
    const std::wstring root(rootText.begin(), rootText.end());
    const auto openDialog = [] {
        HWND dialog = nullptr;
        if (OpenMenuAndType({L'c', L'i'}))
            WaitUntil(
                [&] {
                    return (dialog = FindShown(L"#32770", L"Sign in to ListenBrainz")) != nullptr;
                },
                5000);
        return dialog;
    };

    // Esc leaves everything as it was.
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDC_LB_TOKEN), GWL_STYLE) & ES_PASSWORD);
    // Tab goes from the token to the address, OK, Cancel and round again.
    const int tabOrder[] = {IDC_LB_TOKEN, IDC_LB_BASE, IDOK, IDCANCEL, IDC_LB_TOKEN};
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, tabOrder[i]), FALSE),
                  GetDlgItem(dialog, tabOrder[i + 1]))
            << "after item " << tabOrder[i];
    PressKey(dialog, IDC_LB_TOKEN, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
    EXPECT_FALSE(std::filesystem::exists(SecretPath(kListenBrainzTokenFile)));

    // A refused token, answered slowly: the dialog says it checks, stays responsive, then says
    // why and keeps nothing.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextW(dialog, IDC_LB_BASE, root.c_str());
    SetDlgItemTextW(dialog, IDC_LB_TOKEN, std::wstring(kBadToken.begin(), kBadToken.end()).c_str());
    server_.Script(
        {{401, R"({"code": 401, "valid": false, "message": "Token invalid."})", "", 3000}});
    PressKey(dialog, IDC_LB_TOKEN, VK_RETURN);
    EXPECT_TRUE(
        WaitUntil([&] { return ItemText(dialog, IDC_LB_STATUS) == L"Checking\u2026"; }, 2000));
    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored), 0)
        << "the dialog waits on the check";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ItemText(dialog, IDC_LB_STATUS).find(L"refused this token") !=
                   std::wstring::npos;
        },
        10000))
        << Narrow(ItemText(dialog, IDC_LB_STATUS));
    EXPECT_FALSE(std::filesystem::exists(SecretPath(kListenBrainzTokenFile)));
    EXPECT_EQ(server_.Kept().size(), 0u);

    // A good one, with Enter: kept, the service on at that address, the waiting listens sent.
    SetDlgItemTextW(dialog, IDC_LB_TOKEN, std::wstring(kToken.begin(), kToken.end()).c_str());
    server_.Script({{200, R"({"code": 200, "valid": true, "user_name": "someone"})"}});
    PressKey(dialog, IDC_LB_TOKEN, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(ReadSecret(SecretPath(kListenBrainzTokenFile)), kToken);
    EXPECT_NE(ReadWholeFile(folder_ / L"tray.ini")
                  .find("[listenbrainz]\nenabled=yes\nbase=" + server_.Root() + "\n"),
              std::string::npos)
        << ReadWholeFile(folder_ / L"tray.ini");
    EXPECT_TRUE(WaitUntil([&] { return Waiting() == 0; }, 20000)) << Waiting() << " waiting";
    ExpectServerHoldsTheHistory();
    tray_.Kill();
    ExpectTokenNowhere();
}

} // namespace
