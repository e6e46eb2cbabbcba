// One conversation with the player through the shared player link: find it, ask, command, and
// tell afterwards whether it was there and answering throughout.
#pragma once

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
    // Looks the player up afresh.
    PlayerReach Connect();
    // How the sends since Connect went.
    PlayerReach Reach() const;

    // A query that carries the tool's own window, so records come back to it.
    long Ask(LPARAM code);
    // A query that carries no window.
    long AskPlain(LPARAM code);
    void Command(WORD code, int argument);
    void SetMode(WPARAM mode);

    // The latest record of that kind since Connect, empty when none came.
    std::string Record(ULONG_PTR kind) const { return inbox_.Payload(kind); }

private:
    RecordInbox inbox_;
    HWND player_ = nullptr;
};
