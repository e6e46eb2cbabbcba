// The companion's one icon in the notification area (version 4 behaviour): added, its tooltip
// changed, removed. Clicks come back to the owner window as kCallbackMessage.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

class TrayIcon {
public:
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    TrayIcon(HWND owner, HICON icon) : owner_(owner), icon_(icon) {}
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon with the last tooltip; again after Explorer restarted (TaskbarCreated).
    bool Add();
    // Only a changed text reaches the shell.
    void SetTip(const std::wstring& tip);
    void Remove();

private:
    NOTIFYICONDATAW Data(UINT flags) const;

    HWND owner_;
    HICON icon_;
    std::wstring tip_;
    bool added_ = false;
};
