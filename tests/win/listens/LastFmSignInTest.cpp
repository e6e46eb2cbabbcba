// Signing in to Last.fm through the browser, against the stand-in server: the address names
// the authorise page, the key and the token; the session comes once the user allowed the
// token (a failure meanwhile only delays it) and is kept sealed, never in the clear; an
// expired sign-in, a bound passed or a cancel each end the wait with nothing kept.
#include "LastFmSignIn.h"
#include "SecretFile.h"
#include "StandInLastFm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Reply = StandInLastFm::Reply;

// Start gets a token from the server and puts it in the address; the test then plays the user by
// allowing that token, while Wait asks for the session until the sign-in ends. Each test makes its
// own sign-in as a local, so it is gone before server_ and the folder are.
class LastFmSignInTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::filesystem::path(temp) /
                  (L"qc-lastfm-sign-in-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
        // The folder is new for each test, so a file at this path can only have been written by
        // the sign-in under test.
        sessionPath_ = (folder_ / kLastFmSessionFile).wstring();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    LastFmSignInOptions Options() {
        LastFmSignInOptions options;
        options.apiRoot = server_.Root();
        options.authorizePage = "https://auth.example/api/auth/";
        options.app = {StandInLastFm::kKey, StandInLastFm::kSecret};
        options.sessionPath = sessionPath_;
        options.timeoutMs = 2000;
        // Asking every 20 ms gives many tries within a short test. The bound of 20 s is not meant
        // to be met; the test of a passed bound sets its own.
        options.pollEvery = 20ms;
        options.giveUpAfter = 20s;
        return options;
    }

    // The token the address asks the user to allow.
    static std::string TokenOf(const std::string& address) {
        // Seven is the length of "&token=". Everything after it is taken, so the token has to be
        // the last part of the address: "...&token=abc" gives "abc".
        return address.substr(address.find("&token=") + 7);
    }

    std::string FileBytes() {
        std::ifstream file(folder_ / kLastFmSessionFile, std::ios::binary);
        // A file that is not there reads as an empty string, so finding no session key in it
        // proves something only once ReadSecret has shown that the file holds one.
        return {std::istreambuf_iterator<char>(file), {}};
    }

    StandInLastFm server_;
    std::filesystem::path folder_;
    std::wstring sessionPath_;
};

TEST_F(LastFmSignInTest, TheSessionComesOnceTheUserAllowedItAndIsKeptSealed) {
    LastFmSignIn signIn(Options());
    std::string address, error;
    ASSERT_TRUE(signIn.Start(address, error)) << error;
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the token itself open.
    EXPECT_EQ(address.rfind(std::string("https://auth.example/api/auth/?api_key=") +
                                StandInLastFm::kKey + "&token=",
                            0),
              0u)
        << address;
    // Wait blocks until the sign-in ends, so it runs on another thread while this one scripts the
    // failure and allows the token.
    auto waited = std::async(std::launch::async, [&] { return signIn.Wait(); });
    std::this_thread::sleep_for(200ms);
    // Scripted after Start, so the failure falls on a request for the session and not on the one
    // for the token.
    server_.Script({{503, 16}}); // a failure that passes only delays it
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(folder_ / kLastFmSessionFile));
    server_.Allow(TokenOf(address));
    const SignInProgress progress = waited.get();
    ASSERT_EQ(progress.step, SignInStep::SignedIn) << progress.error;
    EXPECT_EQ(progress.userName, StandInLastFm::kUserName);
    // At least three: one before the token was allowed, the scripted failure and the one that
    // brought the session.
    EXPECT_GE(server_.Calls("auth.getSession"), 3u);
    EXPECT_EQ(ReadSecret(sessionPath_), StandInLastFm::kSessionKey);
    EXPECT_EQ(FileBytes().find(StandInLastFm::kSessionKey), std::string::npos);
}

TEST_F(LastFmSignInTest, EachWayItEndsWithoutASessionKeepsNothing) {
    const struct {
        const char* what;
        std::vector<Reply> script; // for the session's calls
        std::chrono::milliseconds bound;
        bool cancel;
        SignInStep step;
        const char* error; // a part of it
    } cases[] = {
        {"expired", {{403, 15}}, 20s, false, SignInStep::Failed, "start again"},
        {"the key refused", {{403, 10}}, 20s, false, SignInStep::Failed, "API key"},
        {"not allowed in time", {}, 300ms, false, SignInStep::Failed, "not allowed in time"},
        {"cancelled", {}, 20s, true, SignInStep::Cancelled, ""},
    };
    for (const auto& c : cases) {
        LastFmSignInOptions options = Options();
        options.giveUpAfter = c.bound;
        LastFmSignIn signIn(options);
        std::string address, error;
        ASSERT_TRUE(signIn.Start(address, error)) << c.what << ": " << error;
        // Set after Start, which needs a normal answer for its token. With an empty script the
        // server keeps answering that the token is not allowed yet, as this test never allows it.
        server_.Script(c.script);
        auto waited = std::async(std::launch::async, [&] { return signIn.Wait(); });
        if (c.cancel) {
            std::this_thread::sleep_for(100ms);
            signIn.Cancel();
        }
        // Ten seconds is below the 20 s bound, so a case meant to end by a reply or a cancel
        // cannot pass by running out of time. If this fails, the future's destructor still waits
        // for the thread before signIn is destroyed, since it was declared later.
        ASSERT_EQ(waited.wait_for(10s), std::future_status::ready) << c.what;
        const SignInProgress progress = waited.get();
        EXPECT_EQ(progress.step, c.step) << c.what;
        EXPECT_NE(progress.error.find(c.error), std::string::npos)
            << c.what << ": " << progress.error;
        EXPECT_FALSE(std::filesystem::exists(folder_ / kLastFmSessionFile)) << c.what;
    }
}

TEST_F(LastFmSignInTest, NoAnswerToTheStartSaysWhy) {
    // The connection drops on the request for the token, so Start itself fails. Poll must then
    // report the failure although Wait was never called.
    server_.Script({{200, 0, "", 0, true}});
    LastFmSignIn signIn(Options());
    std::string address, error;
    EXPECT_FALSE(signIn.Start(address, error));
    EXPECT_NE(error.find("no answer"), std::string::npos) << error;
    EXPECT_EQ(signIn.Poll().step, SignInStep::Failed);
}

} // namespace
