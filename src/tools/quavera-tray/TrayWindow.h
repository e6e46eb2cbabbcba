// The companion's hidden window: it owns the icon and the hotkeys, reads the player every
// refresh period for the tooltip, and carries out clicks, menu choices and hotkeys.
#pragma once

#include "HotkeyRegistration.h"
#include "PhoneRemote.h"
#include "PlayerRemote.h"
#include "SettingsFile.h"
#include "TrayIcon.h"
#include "TrayMenu.h"

#include <windows.h>

#include <memory>

class TrayWindow {
public:
    explicit TrayWindow(SettingsFile settingsFile) : file_(std::move(settingsFile)) {}
    // False when the window could not be made.
    bool Create(HINSTANCE instance);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Start();
    void Refresh();
    void OnIconEvent(WPARAM wParam, LPARAM lParam);
    void OnHotkey(WPARAM id);
    void Carry(TrayCommand command);
    void ApplyHotkeys();
    void ApplyRemote();
    void OnRemoteStarted(bool listening, LPARAM number);
    void ChooseRemote(RemoteReach reach);
    void ShowPhoneLink();
    void Finish();

    HWND hwnd_ = nullptr;
    UINT taskbarCreated_ = 0;
    SettingsFile file_;
    TraySettings settings_;
    PlayerRemote remote_;
    TrayView view_;
    std::unique_ptr<TrayIcon> icon_;
    std::unique_ptr<HotkeyRegistration> hotkeys_;
    std::unique_ptr<PhoneRemote> phone_;
    RemoteReach remoteShown_ = RemoteReach::Off; // what serves now, as the menu shows it
    LPARAM remoteStart_ = 0;                     // the start whose outcome counts
};
