// The companion's Last.fm sender: running while the service is switched on, the program has an
// API key and secret and a session is kept; started afresh when any of them changes, stopped
// when switched off or signed out. Listens reach it from any thread without waiting; a sender
// that stops is waited for on a thread of its own, so the window never waits on the network.
// A refused session or key is posted to the window: a refused session is forgotten (as a
// sign-out does); a refused key is not tried again until the key changes.
#pragma once

#include "LastFmSender.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TrayLastFm {
public:
    // lParam: nothing; the service refused the session or the key of the sender that runs now.
    static constexpr UINT kStoppedMessage = WM_APP + 8;
    // A stopped sender is gone: the next may start.
    static constexpr UINT kRetiredMessage = WM_APP + 9;

    enum class Refusal { None, Session, Key };

    explicit TrayLastFm(HWND window) : window_(window) {}
    ~TrayLastFm();
    TrayLastFm(const TrayLastFm&) = delete;
    TrayLastFm& operator=(const TrayLastFm&) = delete;

    // On the window's thread: the sender for these settings and the session kept now, or none.
    void Apply(bool on, const LastFmApp& app, const std::string& historyPath);
    // On kStoppedMessage: what was refused, the sender stopping and a refused session
    // forgotten; None when the message was for a sender gone meanwhile.
    Refusal TakeStopped();
    // On kRetiredMessage, before Apply runs again.
    void TakeRetired();
    // Waits for every sender to end (at the companion's end).
    void Stop();

    // From any thread, never waiting on the network.
    void Wake();
    void PlayingNow(const Listen& listen);

    // The running sender's state; the last one's after it stopped.
    LastFmSenderState State() const;
    // This key was refused: nothing is sent with it.
    bool KeyRefused(const LastFmApp& app) const {
        return !refusedKey_.empty() && refusedKey_ == app.key;
    }

private:
    struct Target {
        LastFmApp app;
        std::string sessionKey;
        std::string historyPath;
        bool operator==(const Target& other) const {
            return app.key == other.app.key && app.secret == other.app.secret &&
                   sessionKey == other.sessionKey && historyPath == other.historyPath;
        }
    };

    void Retire();

    const HWND window_;
    mutable std::mutex mutex_; // sender_ as the other threads reach it
    std::unique_ptr<LastFmSender> sender_;
    Target running_;
    LastFmSenderState lastState_;
    std::string refusedKey_;
    std::vector<std::thread> retiring_;
    int retiringCount_ = 0;
};
