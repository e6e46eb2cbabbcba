// Last.fm's browser sign-in run aside from the window: a worker thread asks for a request
// token, opens the page where the user allows it and waits until they did (or gave up); the
// outcome is posted to the window, which never waits on the network meanwhile. The session
// key, once allowed, is kept sealed by LastFmSignIn itself.
#pragma once

#include "LastFmSignIn.h"

#include <windows.h>

#include <memory>
#include <thread>

class BrowserSignIn {
public:
    // lParam: nothing; the sign-in that ran ended, its outcome in Finish.
    static constexpr UINT kEndedMessage = WM_APP + 10;

    explicit BrowserSignIn(HWND window) : window_(window) {}
    ~BrowserSignIn() { Abandon(); }
    BrowserSignIn(const BrowserSignIn&) = delete;
    BrowserSignIn& operator=(const BrowserSignIn&) = delete;

    // False while one still runs.
    bool Begin(LastFmSignInOptions options);
    bool Running() const { return signIn_ != nullptr; }
    // The user gave up: the sign-in ends soon, Cancelled, and keeps nothing.
    void Cancel();
    // On kEndedMessage: the outcome of the one that ran.
    SignInProgress Finish();
    // Cancelled and waited for (at the companion's end).
    void Abandon();

private:
    void Run();

    const HWND window_;
    std::unique_ptr<LastFmSignIn> signIn_;
    SignInProgress outcome_; // the worker's until it posted its message
    std::thread worker_;
};
