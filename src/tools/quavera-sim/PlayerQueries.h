// The player's answers to WM_PLAYER_QUERY, one table row per query code.
#pragma once

#include "PlayerModel.h"

#include <windows.h>

struct QueryContext {
    const PlayerModel& model;
    HWND self;  // the remote-control window, sender of the records
    HWND reply; // wParam of the query: where records go
};

struct PlayerQuery {
    int code;
    const char* name;
    LRESULT (*answer)(const QueryContext& context);
};

// The row for a query code, or null for a code the player does not know.
const PlayerQuery* FindPlayerQuery(int code);
