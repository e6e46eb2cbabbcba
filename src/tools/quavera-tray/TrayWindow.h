// The companion's hidden window: it owns the icon, the hotkeys and the companion's one feed of
// the player. Each reading reaches it as a posted message for the tooltip and the menu; clicks,
// menu choices and hotkeys become jobs of the feed, so the window never waits on the player.
#pragma once

#include "BrowserSignIn.h"
#include "FileWatch.h"
#include "HotkeyRegistration.h"
#include "PhoneRemote.h"
#include "PlayerFeed.h"
#include "PlayerRemote.h"
#include "SettingsFile.h"
#include "TrayHistory.h"
#include "TrayIcon.h"
#include "TrayLastFm.h"
#include "TrayListenBrainz.h"
#include "TrayMediaControls.h"
#include "TrayMenu.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

class TrayWindow {
public:
    explicit TrayWindow(SettingsFile settingsFile);
    // False when the window could not be made.
    bool Create(HINSTANCE instance);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Start();
    void TakeReading(const PlayerReading& reading);
    void ShowLatestView();
    void Submit(const std::string& actionName);
    void Submit(const PlayerAction& action);
    void OnMediaRequest(const MediaRequest& request);
    void ApplyMediaControls();
    void StartHistory();
    void ApplyListenBrainz();
    void OnListenBrainzSignedOut();
    void TakeListenBrainzFiles();
    void SwitchListenBrainz();
    void SignInToListenBrainz();
    void SignOutOfListenBrainz();
    MenuState StateForMenu() const;
    ServiceShown ListenBrainzShown() const;
    void TakeServicesFrom(const TraySettings& onDisk);
    // TrayWindowLastFm.cpp
    LastFmApp LastFmAppChosen() const;
    void ApplyLastFm();
    void OnLastFmStopped();
    void SwitchLastFm();
    void SignInToLastFm();
    void OnLastFmSignInEnded();
    void SignOutOfLastFm();
    ServiceShown LastFmShown() const;
    MediaControlsChoice MediaControlsShown() const;
    void OnIconEvent(WPARAM wParam, LPARAM lParam);
    void OnHotkey(WPARAM id);
    void Carry(TrayCommand command);
    void ApplyHotkeys();
    void ApplyMediaKeys();
    void SaveSettings();
    void ApplyRemote();
    void OnRemoteStarted(bool listening, LPARAM number);
    void ChooseRemote(RemoteReach reach);
    void ShowPhoneLink();
    void Finish();

    HWND hwnd_ = nullptr;
    UINT taskbarCreated_ = 0;
    SettingsFile file_;
    TraySettings settings_;
    TrayView view_; // as the window shows it
    std::mutex latestLock_;
    TrayView latest_;           // as the feed last read it
    bool latestPosted_ = false; // a message for it is on its way
    PlayerFeed feed_;           // after what its subscriber writes, so it stops first
    std::unique_ptr<TrayIcon> icon_;
    std::unique_ptr<HotkeyRegistration> hotkeys_;
    std::unique_ptr<PhoneRemote> phone_;
    std::unique_ptr<TrayMediaControls> media_;
    std::unique_ptr<TrayListenBrainz> listenBrainz_; // before the history, whose writer wakes it
    std::unique_ptr<TrayLastFm> lastFm_;             // likewise
    std::unique_ptr<BrowserSignIn> lastFmSignIn_;
    std::unique_ptr<TrayHistory> history_;
    std::unique_ptr<FileWatch>
        listenBrainzFiles_;  // tray.ini, the token and the session, which quavera-ctl writes
    bool signingIn_ = false; // the sign-in dialog is open
    RemoteReach remoteShown_ = RemoteReach::Off; // what serves now, as the menu shows it
    LPARAM remoteStart_ = 0;                     // the start whose outcome counts
};
