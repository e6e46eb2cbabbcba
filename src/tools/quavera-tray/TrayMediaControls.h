// Windows' media controls for the companion. The controls are made, fed and let go on the
// feed's thread, which every reading comes from; what they send back (a button, a seek) comes
// on a thread of the system and is posted to the companion's window at once.
#pragma once

#include "MediaPublisher.h"
#include "PlayerFeed.h"

#include <windows.h>

#include <atomic>
#include <memory>

class TrayMediaControls {
public:
    // wParam: the MediaCommand; lParam: a seek's position in milliseconds.
    static constexpr UINT kRequestMessage = WM_APP + 4;
    // Posted once a start knows whether Windows has the controls.
    static constexpr UINT kSupportKnownMessage = WM_APP + 5;

    // The feed outlives them.
    TrayMediaControls(HWND window, PlayerFeed& feed) : window_(window), feed_(feed) {}
    ~TrayMediaControls() { Stop(); }
    TrayMediaControls(const TrayMediaControls&) = delete;
    TrayMediaControls& operator=(const TrayMediaControls&) = delete;

    // Starts publishing without waiting for it.
    void Start();
    // Lets the controls go (the overlay goes away) and returns once they are.
    void Stop();

    // Known after kSupportKnownMessage: false where Windows has no such controls.
    bool Supported() const { return supported_; }
    bool Started() const { return started_; }

    // The request a kRequestMessage carries.
    static MediaRequest RequestOf(WPARAM wParam, LPARAM lParam);

private:
    struct Published;

    HWND window_;
    PlayerFeed& feed_;
    bool started_ = false;
    std::atomic<bool> supported_{false};
    // Made and used on the feed's thread only.
    std::shared_ptr<Published> published_;
};
