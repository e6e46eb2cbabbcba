// Signing in to Last.fm through the browser, as a desktop program does: a request token from
// auth.getToken, the page where the user allows it, then auth.getSession asked every few
// seconds until the user did (or a bound passed, or the sign-in was cancelled); the session
// key is then sealed with DPAPI in a file of its own beside the settings, never printed nor
// logged. Start and Wait block: call them on a worker thread; Cancel may come from any thread.
#pragma once

#include "LastFmClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// The file that keeps Last.fm's session key.
constexpr wchar_t kLastFmSessionFile[] = L"lastfm.session";

struct LastFmSignInOptions {
    std::string apiRoot = kLastFmApiRoot;
    std::string authorizePage = kLastFmAuthorizePage;
    LastFmApp app;
    std::wstring sessionPath; // where the sealed key goes: SecretPath(kLastFmSessionFile)
    unsigned timeoutMs = 15000;
    std::chrono::milliseconds pollEvery{3000};
    // Last.fm keeps a request token for an hour; a user who has not allowed it by then won't.
    std::chrono::milliseconds giveUpAfter{std::chrono::minutes(15)};
};

enum class SignInStep { Waiting, SignedIn, Failed, Cancelled };

struct SignInProgress {
    SignInStep step = SignInStep::Waiting;
    std::string userName; // for SignedIn
    std::string error;    // for Failed; for Waiting, the last try's failure that can pass
};

class LastFmSignIn {
public:
    explicit LastFmSignIn(LastFmSignInOptions options);

    // A new request token: the page's address to open in the browser, or false with the
    // reason.
    bool Start(std::string& address, std::string& error);
    // One auth.getSession: Waiting while the user has not allowed it yet; SignedIn once the
    // session key is kept.
    SignInProgress Poll();
    // Polls until the user allowed it, the bound passed or Cancel was called.
    SignInProgress Wait();
    void Cancel();

private:
    SignInProgress Keep(LastFmSession& session);

    const LastFmSignInOptions options_;
    const LastFmClient client_;
    std::string token_;
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool cancelling_ = false;
};
