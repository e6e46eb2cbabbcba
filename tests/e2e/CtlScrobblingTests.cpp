// quavera-ctl's scrobbling commands as their own process, against the stand-in ListenBrainz
// server on loopback: a sign-in checks the token read from standard input, keeps it sealed and
// switches the service on in tray.ini; a refused or unchecked token keeps nothing; listens
// status tells the state and the queue; a sign-out forgets the token. The token is in no file
// and no output in the clear.
#include "CtlRunner.h"
#include "HistoryStore.h"
#include "SecretFile.h"
#include "StandInListenBrainz.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace {

// Used as the input, in the expected request header and as the text searched for in files and
// output, so it has to be distinctive enough not to turn up by chance.
const std::string kToken = "5f0e8c1d-7a2b-4c3d-9e8f-a1b2c3d4e5f6";
using Reply = StandInListenBrainz::Reply;

// Drives the commands with a scripted server in the test process and a settings folder made afresh
// for each test. SignIn passes the server's address as an argument and the token through standard
// input; the checks then compare the recorded requests, the sealed file, tray.ini and the printed
// text. Replies are scripted before the command starts, as its requests come while the test waits
// for it. WaitInTheQueue adds listens for the status command to count.
class CtlScrobblingTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) /
                (L"qc-ctl-scrobbling-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directories(root_ / L"QuaveraControl"));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
    }
    void TearDown() override {
        // The error code overload keeps a folder that cannot be removed from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The address may be widened char by char because it is plain ASCII.
    CtlResult SignIn(const std::string& input) {
        const std::string base = server_.Root();
        return RunCtlWithInput(
            L"listenbrainz sign-in --base " + std::wstring(base.begin(), base.end()), input);
    }
    std::string TrayIni() const { return ReadWholeFile(root_ / L"QuaveraControl" / L"tray.ini"); }
    std::wstring TokenPath() const { return SecretPath(kListenBrainzTokenFile); }

    // No file of the settings' folder holds the token in the clear.
    void ExpectTokenInNoFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(root_ / L"QuaveraControl"))
            EXPECT_EQ(ReadWholeFile(entry.path()).find(kToken), std::string::npos)
                << entry.path().string();
    }

    void WaitInTheQueue(int listens) {
        // The store is local and closes on return, so the history is no longer open here when the
        // next command reads it.
        HistoryStore store((root_ / L"QuaveraControl" / L"listens.sqlite3").u8string());
        for (int i = 0; i < listens; ++i) {
            Listen listen;
            listen.texts = {"C:\\Music\\a.mp3", "Track " + std::to_string(i), "Artist", "", "", 0};
            listen.lengthMs = 200000;
            listen.playedMs = 100000;
            // The starts lie 300 seconds apart, more than the 200 seconds a track lasts, so the
            // listens do not overlap.
            listen.startedAt = 1767225600 + 300 * i;
            // Naming the service is what makes the listen wait for it; Last.fm is not named and
            // stays at 0 waiting.
            store.Record(listen, {Service::ListenBrainz});
        }
    }

    StandInListenBrainz server_;
    std::filesystem::path root_;
};

TEST_F(CtlScrobblingTest, SignInKeepsTheCheckedTokenSealedAndSignOutForgetsIt) {
    server_.Script({{200, R"({"code": 200, "valid": true, "user_name": "someone"})"}});
    // The line end comes from the input, not the token: the header and the kept secret are both
    // compared with kToken without it.
    const CtlResult signIn = SignIn(kToken + "\r\n");
    ASSERT_TRUE(signIn.finished);
    EXPECT_EQ(signIn.exitCode, 0u) << signIn.err;
    EXPECT_NE(signIn.out.find("as someone"), std::string::npos) << signIn.out;
    // Exactly one check is sent. This has to stop the test on failure, as the lines below read the
    // first request.
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/1/validate-token");
    EXPECT_EQ(server_.Requests()[0].authorization, "Token " + kToken);
    EXPECT_EQ(ReadSecret(TokenPath()), kToken);
    // The address is kept beside the switch, and the status below names it without being given
    // --base.
    EXPECT_NE(TrayIni().find("[listenbrainz]\nenabled=yes\nbase=" + server_.Root() + "\n"),
              std::string::npos)
        << TrayIni();
    ExpectTokenInNoFile();
    EXPECT_EQ(signIn.out.find(kToken), std::string::npos);
    EXPECT_EQ(signIn.err.find(kToken), std::string::npos);

    const CtlResult noHistory = RunCtl(L"listens status");
    EXPECT_EQ(noHistory.exitCode, 0u) << noHistory.err;
    // There is no database yet, which is told differently from an empty queue: once WaitInTheQueue
    // has made one, Last.fm shows 0 waiting.
    EXPECT_EQ(noHistory.out, "listenbrainz: on at " + server_.Root() +
                                 ", no history yet\nlastfm: off, no history yet\n");
    WaitInTheQueue(3);
    EXPECT_EQ(RunCtl(L"listens status").out,
              "listenbrainz: on at " + server_.Root() + ", 3 waiting\nlastfm: off, 0 waiting\n");

    const CtlResult signOut = RunCtl(L"listenbrainz sign-out");
    EXPECT_EQ(signOut.exitCode, 0u) << signOut.err;
    EXPECT_FALSE(std::filesystem::exists(TokenPath()));
    EXPECT_NE(TrayIni().find("[listenbrainz]\nenabled=no\n"), std::string::npos) << TrayIni();
    // The sign-out forgets the token but not the queue, so the three listens are still waiting.
    EXPECT_EQ(RunCtl(L"listens status").out,
              "listenbrainz: off, 3 waiting\nlastfm: off, 0 waiting\n");
}

TEST_F(CtlScrobblingTest, ATokenNotCheckedKeepsNothing) {
    const struct {
        const char* what;
        std::string input;
        std::vector<Reply> replies;
        const char* said;
    } cases[] = {
        {"refused",
         kToken + "\n",
         {{401, R"({"code": 401, "valid": false, "message": "Token invalid."})"}},
         "refused this token"},
        {"an unclear answer", kToken + "\n", {{500, "<html>down</html>"}}, "could not be checked"},
        {"a dropped connection", kToken, {{200, "", "", 0, true}}, "could not be checked"},
        {"no token given", " \r\n", {}, "no token on standard input"},
    };
    // Nothing is reset between the cases; each relies on the one before having kept no token.
    for (const auto& c : cases) {
        server_.Script(c.replies);
        const CtlResult result = SignIn(c.input);
        ASSERT_TRUE(result.finished) << c.what;
        EXPECT_EQ(result.exitCode, 5u) << c.what;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(result.err.find(kToken), std::string::npos) << c.what;
        EXPECT_FALSE(std::filesystem::exists(TokenPath())) << c.what;
        // The two lines together are what a successful sign-in writes, as the test above expects
        // them.
        EXPECT_EQ(TrayIni().find("enabled=yes\nbase="), std::string::npos) << c.what;
    }
}

} // namespace
