// The companion's ListenBrainz sender: running while the service is switched on and a token is
// kept, started afresh when either changes, stopped when switched off or signed out. Listens
// reach it from any thread without waiting; a sender that stops (a request under way ends
// within its time bound) is waited for on a thread of its own, so the window never waits on
// the network. A refused token is posted to the window, which forgets it (as a sign-out does).
#pragma once

#include "ListenBrainzSender.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TrayListenBrainz {
public:
    // lParam: nothing; the service refused the token of the sender that runs now.
    static constexpr UINT kSignedOutMessage = WM_APP + 6;
    // A stopped sender is gone: the next may start.
    static constexpr UINT kRetiredMessage = WM_APP + 7;

    explicit TrayListenBrainz(HWND window) : window_(window) {}
    ~TrayListenBrainz();
    TrayListenBrainz(const TrayListenBrainz&) = delete;
    TrayListenBrainz& operator=(const TrayListenBrainz&) = delete;

    // On the window's thread: the sender for these settings and the token kept now, or none.
    // False with the reason when the base address cannot be used.
    bool Apply(bool on, const std::string& base, const std::string& historyPath,
               std::string& error);
    // On kSignedOutMessage: the token is forgotten and the sender stops; false when the
    // message was for a sender gone meanwhile.
    bool TakeSignedOut();
    // On kRetiredMessage, before Apply runs again.
    void TakeRetired();
    // Waits for every sender to end (at the companion's end).
    void Stop();

    // From any thread, never waiting on the network.
    void Wake();
    void PlayingNow(const Listen& listen);

    // The running sender's state; the last one's after it stopped.
    ListenBrainzSenderState State() const;

private:
    struct Target {
        std::string root;
        std::string token;
        std::string historyPath;
        bool operator==(const Target& other) const {
            return root == other.root && token == other.token && historyPath == other.historyPath;
        }
    };

    void Retire();

    const HWND window_;
    mutable std::mutex mutex_; // sender_ as the other threads reach it
    std::unique_ptr<ListenBrainzSender> sender_;
    Target running_;
    ListenBrainzSenderState lastState_;
    std::vector<std::thread> retiring_;
    int retiringCount_ = 0;
};
