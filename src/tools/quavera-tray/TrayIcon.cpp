/*
 * Keeps the icon's state in tip_ and added_, and builds a fresh structure from it for each call to
 * the shell.
 */
#include "TrayIcon.h"

#include "TrayWindowName.h"

#include <shellapi.h>

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kTrayIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_;
    // Cuts a longer tooltip to fit szTip and always ends it with a null.
    lstrcpynW(data.szTip, tip_.c_str(), ARRAYSIZE(data.szTip));
    data.uVersion = NOTIFYICON_VERSION_4;
    return data;
}

bool TrayIcon::Add() {
    // Under version 4 the shell shows the standard tooltip only with NIF_SHOWTIP.
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    // The version belongs to the added icon, so it is set anew after each add.
    if (added_)
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    return added_;
}

void TrayIcon::SetTip(const std::wstring& tip) {
    if (tip == tip_)
        return;
    // Stored even while no icon is there, so the next Add shows it.
    tip_ = tip;
    NOTIFYICONDATAW data = Data(NIF_TIP | NIF_SHOWTIP);
    if (added_)
        Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::Remove() {
    if (!added_)
        return;
    NOTIFYICONDATAW data = Data(0);
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}
