// Sends one copy-data record to a client window and waits until it has taken it,
// as the player does from inside the query that asked for the record.
#pragma once

#include <windows.h>

#include <string>

// Returns false when the target is no window; the record is then not sent.
// The payload is taken by value: a nested message that changes the player's
// state while the client handles the record cannot pull the bytes away.
bool SendRecord(HWND from, HWND to, ULONG_PTR kind, std::string payload);
