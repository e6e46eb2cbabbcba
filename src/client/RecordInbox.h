// A client's own window for the player's WM_COPYDATA records: message-only, invisible, and
// keeping a copy of the latest payload of each kind, because a payload lives only while its
// message is handled. Each record is told to the link whose sends it answers.
#pragma once

#include "PlayerLink.h"

#include <windows.h>

#include <map>
#include <string>

class RecordInbox {
public:
    explicit RecordInbox(PlayerLink& link);
    ~RecordInbox();
    RecordInbox(const RecordInbox&) = delete;
    RecordInbox& operator=(const RecordInbox&) = delete;

    HWND Handle() const { return hwnd_; }
    // The latest payload of that kind since the last Clear, or empty.
    std::string Payload(ULONG_PTR kind) const;
    void Clear() { payloads_.clear(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    PlayerLink& link_;
    HWND hwnd_ = nullptr;
    std::map<ULONG_PTR, std::string> payloads_;
};
