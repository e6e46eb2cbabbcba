/*
 * Signs a user in through the browser. Start gets a token and the address of the page where the
 * user allows it; Poll then asks whether the token has become a session, and Wait repeats Poll
 * until it succeeds, fails, runs out of time or is cancelled. Start must succeed first, since Poll
 * works on the token it stored. Cancel is meant for another thread and shares only cancelling_
 * with Wait, under mutex_.
 */
#include "LastFmSignIn.h"

#include "SecretFile.h"

#include <windows.h>

namespace {

constexpr int kNotAllowedYet = 14;
constexpr int kTokenExpired = 15;
// Elsewhere code 4 is judged as a refused application key; here it concerns the token, so Poll
// tests the codes before the meaning.
constexpr int kTokenUnknown = 4;

SignInProgress Failed(std::string error) {
    return {SignInStep::Failed, "", std::move(error)};
}

} // namespace

LastFmSignIn::LastFmSignIn(LastFmSignInOptions options)
    : options_(std::move(options)), client_(options_.apiRoot, options_.app, options_.timeoutMs) {}

bool LastFmSignIn::Start(std::string& address, std::string& error) {
    const LastFmJudgement judgement = client_.GetToken(token_);
    if (judgement.meaning != LastFmMeaning::Taken) {
        error = judgement.reason;
        return false;
    }
    address = client_.AuthorizeAddress(token_, options_.authorizePage);
    return true;
}

SignInProgress LastFmSignIn::Poll() {
    if (token_.empty())
        return Failed("the sign-in was not started");
    LastFmSession session;
    int code = 0;
    const LastFmJudgement judgement = client_.GetSession(token_, session, code);
    if (judgement.meaning == LastFmMeaning::Taken)
        return Keep(session);
    if (code == kNotAllowedYet)
        return {SignInStep::Waiting, "", ""};
    if (code == kTokenExpired || code == kTokenUnknown)
        return Failed("Last.fm no longer knows this sign-in (it expired): start again");
    // A passing failure does not end the sign-in: the step stays Waiting and carries the reason.
    if (judgement.meaning == LastFmMeaning::Retry)
        return {SignInStep::Waiting, "", judgement.reason};
    return Failed(judgement.reason);
}

SignInProgress LastFmSignIn::Wait() {
    const auto end = std::chrono::steady_clock::now() + options_.giveUpAfter;
    for (;;) {
        SignInProgress progress = Poll();
        if (progress.step != SignInStep::Waiting)
            return progress;
        std::unique_lock<std::mutex> lock(mutex_);
        // The flag is checked before sleeping too, so a Cancel that came during Poll is not
        // missed. It is not reset here, so a later Wait would also end as cancelled.
        if (cancelled_.wait_for(lock, options_.pollEvery, [this] { return cancelling_; }))
            return {SignInStep::Cancelled, "", ""};
        // Checked only after a pause: with polls every 5 s and a limit of 12 s, it asks at about
        // 0, 5 and 10 s and gives up at 15.
        if (std::chrono::steady_clock::now() >= end)
            return Failed("Last.fm's page was not allowed in time: start again");
    }
}

void LastFmSignIn::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelling_ = true;
    }
    cancelled_.notify_all();
}

SignInProgress LastFmSignIn::Keep(LastFmSession& session) {
    std::string error;
    const bool kept = KeepSecret(options_.sessionPath, session.key, error);
    // Wiped once KeepSecret has used it. SecureZeroMemory is not optimised away, as an ordinary
    // clear of memory no longer read may be.
    SecureZeroMemory(&session.key[0], session.key.size());
    // Cleared even when the session could not be kept, so another Poll fails until Start is called
    // again.
    token_.clear(); // it gave its one session
    if (!kept)
        return Failed("signed in, but the session could not be kept: " + error);
    return {SignInStep::SignedIn, session.userName, ""};
}
