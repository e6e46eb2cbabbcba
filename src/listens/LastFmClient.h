// Last.fm's API over HTTP: scrobbles, the "now playing" notice and the browser sign-in's calls,
// each request signed with the application's secret and each answer judged. The session key
// and the secret never go into an error text. Blocking: call it on a thread that may wait.
#pragma once

#include "LastFmAnswer.h"
#include "LastFmScrobbles.h"

#include <string>

constexpr char kLastFmApiRoot[] = "https://ws.audioscrobbler.com/2.0/";
constexpr char kLastFmAuthorizePage[] = "https://www.last.fm/api/auth/";

struct LastFmSession {
    std::string key; // the user's session key: it does not expire
    std::string userName;
};

class LastFmClient {
public:
    LastFmClient(std::string apiRoot, LastFmApp app, unsigned timeoutMs = 15000)
        : root_(std::move(apiRoot)), app_(std::move(app)), timeoutMs_(timeoutMs) {}

    // failures: as JudgeScrobbleAnswer.
    LastFmJudgement Scrobble(const ScrobbleBatch& batch, int failures) const;
    LastFmJudgement NowPlaying(const Listen& listen, const std::string& sessionKey) const;

    // A new request token for the user to allow (Taken: token is set).
    LastFmJudgement GetToken(std::string& token) const;
    // The session of a token the user allowed (Taken: session is set). Last.fm's error 14
    // means not allowed yet, 15 that the token expired.
    LastFmJudgement GetSession(const std::string& token, LastFmSession& session,
                               int& errorCode) const;

    // The page where the user allows the token: authorizePage?api_key=...&token=...
    std::string AuthorizeAddress(const std::string& token,
                                 const std::string& authorizePage = kLastFmAuthorizePage) const;

private:
    // The answer's status and body of a signed POST; failures: as JudgeLastFmError.
    LastFmJudgement Post(const FormFields& fields, int failures, std::string& body,
                         int& status) const;

    const std::string root_;
    const LastFmApp app_;
    const unsigned timeoutMs_;
};
