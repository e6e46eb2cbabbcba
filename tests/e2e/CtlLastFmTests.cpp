// quavera-ctl's Last.fm commands as their own process, against the stand-in Last.fm server of
// the Windows suite's listens tests (reached through the test build's seam): without an API
// key it says why Last.fm is unavailable; with tray.ini's key and secret a sign-in prints the
// page to allow, waits until it was allowed, keeps the session sealed and switches the service
// on; a refused key keeps nothing; listens status tells Last.fm's state; a sign-out forgets
// the session. The session key is in no file and no output in the clear.
#include "CtlRunner.h"
#include "LastFmSignIn.h"
#include "SecretFile.h"
#include "StandInLastFm.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace {

using Reply = StandInLastFm::Reply;

// Runs the sign-in, status and sign-out commands against a server living in the test process, then
// looks at what they printed, what they asked the server and what they left in the settings
// folder. SetUp passes the folder and the server's address on through environment variables, so
// both are set before a command starts. A test first writes tray.ini and tells server_ how to
// answer, because the requests arrive while RunCtl is still waiting for the command to end.
class CtlLastFmTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) /
                (L"qc-ctl-lastfm-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directories(root_ / L"QuaveraControl"));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
        // The server is a member, so it exists before SetUp asks for its address. Copying char by
        // char into a wide string is right for ASCII, which is enough for this address.
        const std::string api = server_.Root();
        ASSERT_TRUE(SetEnvironmentVariableW(L"QC_TEST_LASTFM_ROOT",
                                            std::wstring(api.begin(), api.end()).c_str()));
    }
    void TearDown() override {
        // The server goes away with the fixture, so its address must not be handed to commands
        // that later tests start.
        SetEnvironmentVariableW(L"QC_TEST_LASTFM_ROOT", nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void WriteTrayIni(const std::string& text) {
        // Replaces the whole file. The stream is a temporary and closes at the end of the
        // statement, so the text is on disk before a command runs; binary mode keeps the line ends
        // as LF.
        std::ofstream(root_ / L"QuaveraControl" / L"tray.ini", std::ios::binary) << text;
    }
    void GiveTheKey() {
        // No enabled line is written here, so one found later was put there by a command.
        WriteTrayIni(std::string("[lastfm]\nkey=") + StandInLastFm::kKey +
                     "\nsecret=" + StandInLastFm::kSecret + "\n");
    }
    std::string TrayIni() const { return ReadWholeFile(root_ / L"QuaveraControl" / L"tray.ini"); }
    std::wstring SessionPath() const { return SecretPath(kLastFmSessionFile); }

    void ExpectSessionKeyInNoFile() const {
        // Looks through the bytes of the files directly in the folder, the sealed session among
        // them when there is one.
        for (const auto& entry : std::filesystem::directory_iterator(root_ / L"QuaveraControl"))
            EXPECT_EQ(ReadWholeFile(entry.path()).find(StandInLastFm::kSessionKey),
                      std::string::npos)
                << entry.path().string();
    }

    StandInLastFm server_;
    std::filesystem::path root_;
};

TEST_F(CtlLastFmTest, WithoutAnApiKeyItSaysWhyLastFmIsUnavailable) {
    const CtlResult signIn = RunCtl(L"lastfm sign-in --no-browser");
    ASSERT_TRUE(signIn.finished);
    EXPECT_EQ(signIn.exitCode, 5u);
    EXPECT_NE(signIn.err.find("No Last.fm API key in this build"), std::string::npos) << signIn.err;
    // The missing key is noticed before anything is sent.
    EXPECT_TRUE(server_.Requests().empty());
    // Switched on but without a key, the service is still told as unavailable, not as on.
    WriteTrayIni("[lastfm]\nenabled=yes\n");
    EXPECT_EQ(RunCtl(L"listens status").out,
              "listenbrainz: off, no history yet\nlastfm: unavailable (No Last.fm API key in "
              "this build (nor a key and secret in tray.ini's [lastfm])), no history yet\n");
}

TEST_F(CtlLastFmTest, SignInWaitsUntilAllowedKeepsTheSessionSealedAndSignOutForgetsIt) {
    GiveTheKey();
    // With 1, the first question about a token is answered with not yet and the second with the
    // session, hence the two auth.getSession calls expected below.
    server_.AllowEveryTokenAfter(1);
    const CtlResult signIn = RunCtl(L"lastfm sign-in --no-browser");
    ASSERT_TRUE(signIn.finished);
    EXPECT_EQ(signIn.exitCode, 0u) << signIn.err;
    // The line end is part of the expected text, so nothing may follow the token in the printed
    // address.
    EXPECT_NE(signIn.out.find(std::string("https://www.last.fm/api/auth/?api_key=") +
                              StandInLastFm::kKey + "&token=token1\n"),
              std::string::npos)
        << signIn.out;
    EXPECT_NE(signIn.out.find(std::string("as ") + StandInLastFm::kUserName), std::string::npos)
        << signIn.out;
    EXPECT_EQ(server_.Calls("auth.getSession"), 2u);
    // Unsealed, the file gives the session key back; the folder check below shows that it does not
    // lie there as plain text.
    EXPECT_EQ(ReadSecret(SessionPath()), StandInLastFm::kSessionKey);
    // GiveTheKey put the key straight after the section's name, so the sign-in has to place its
    // line above the key, inside the same section.
    EXPECT_NE(TrayIni().find("[lastfm]\nenabled=yes\n"), std::string::npos) << TrayIni();
    ExpectSessionKeyInNoFile();
    EXPECT_EQ(signIn.out.find(StandInLastFm::kSessionKey), std::string::npos);
    EXPECT_EQ(signIn.err.find(StandInLastFm::kSessionKey), std::string::npos);
    EXPECT_EQ(RunCtl(L"listens status").out, "listenbrainz: off, no history yet\nlastfm: on at " +
                                                 server_.Root() + ", no history yet\n");

    const CtlResult signOut = RunCtl(L"lastfm sign-out");
    EXPECT_EQ(signOut.exitCode, 0u) << signOut.err;
    EXPECT_FALSE(std::filesystem::exists(SessionPath()));
    EXPECT_NE(TrayIni().find("[lastfm]\nenabled=no\n"), std::string::npos) << TrayIni();
    // A sign-out switches the service off but leaves the user's API key in place for the next
    // sign-in.
    EXPECT_NE(TrayIni().find(std::string("key=") + StandInLastFm::kKey), std::string::npos);
}

TEST_F(CtlLastFmTest, ASignInThatCannotHappenKeepsNothing) {
    GiveTheKey();
    const struct {
        const char* what;
        std::vector<Reply> replies;
        const char* said;
    } cases[] = {
        {"the key refused", {{403, 10}}, "API key"},
        {"no answer", {{200, 0, "", 0, true}}, "could not start a sign-in"},
        {"the sign-in expired", {{}, {403, 15}}, "start again"},
    };
    // The cases share one folder and one server. Since a failed sign-in leaves nothing behind, the
    // next case starts from the same tray.ini.
    for (const auto& c : cases) {
        server_.Script(c.replies);
        const CtlResult result = RunCtl(L"lastfm sign-in --no-browser");
        ASSERT_TRUE(result.finished) << c.what;
        EXPECT_EQ(result.exitCode, 5u) << c.what;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.what << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(SessionPath())) << c.what;
        // GiveTheKey wrote no such line, so finding it would mean that a failed sign-in had
        // switched the service on.
        EXPECT_EQ(TrayIni().find("enabled=yes"), std::string::npos) << c.what;
    }
}

} // namespace
