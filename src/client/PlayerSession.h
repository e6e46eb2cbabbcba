// One conversation with the player through a player link of its own: find it, ask, command,
// and tell afterwards whether it was there and answering throughout. Records come back to a
// message-only window of the session, so the thread that owns a session must take sent
// messages while it waits (any send or message wait does).
#pragma once

#include "PlayerLink.h"
#include "RecordInbox.h"

#include <windows.h>

#include <string>

enum class PlayerReach {
    Answering,
    Absent, // no player window, or it went away meanwhile
    Hung,   // a send was given up
};

class PlayerSession {
public:
    explicit PlayerSession(UINT sendTimeoutMs = PlayerLink::kSendTimeoutMs)
        : link_(sendTimeoutMs), inbox_(link_) {}

    // Looks the player up afresh.
    PlayerReach Connect();
    // How the sends since Connect went.
    PlayerReach Reach() const;
    // The bound of each send.
    UINT SendTimeout() const { return link_.SendTimeout(); }

    // A query that carries the session's own window, so records come back to it.
    long Ask(LPARAM code);
    // A query that carries no window.
    long AskPlain(LPARAM code);
    void Command(WORD code, int argument);
    void SetMode(WPARAM mode);

    // The latest record of that kind since Connect, empty when none came.
    std::string Record(ULONG_PTR kind) const { return inbox_.Payload(kind); }

private:
    PlayerLink link_;
    RecordInbox inbox_;
    HWND player_ = nullptr;
};
