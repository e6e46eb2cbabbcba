// The only code that looks up the player's remote-control window and sends to it.
// Every send is bounded: a player that stops answering costs at most one
// timeout per lookup cycle, and a send that fails or is given up answers 0,
// as a send to no window does. So is their nesting: a send made while eight
// others wait, one inside the other, is not made and answers 0.
#pragma once
#include <windows.h>

namespace PlayerLink {

// The player's remote-control window, or null. Each lookup also forgets which
// window was given up on, so a player that answers again is asked again.
HWND Find();

// Sends a query; the answer is the signed 32-bit result.
long Query(HWND player, WPARAM replyWindow, LPARAM code);

// Sends a command: code in the low word, the argument cut to its low 16 bits in the high word.
void Command(HWND player, WORD code, int argument);

// Sends the file-or-disc mode switch.
void SetMode(HWND player, WPARAM mode);

// Tells the link that a record from the player has just arrived. A send that runs out of time
// while records come in was kept waiting by the panel's own handling of them, not by a player
// that stopped answering, so it is not given up.
void RecordArrived();

// True when a send to this player was given up since the last lookup: the player is hung.
bool GaveUp(HWND player);

// True while a send to the player waits for its answer. Whatever the panel handles then was
// sent to it by the player or by another program, nested inside that wait.
bool Waiting();

// How long one send may wait for the player, unless SetSendTimeout chose otherwise.
constexpr UINT kSendTimeoutMs = 200;

// Replaces kSendTimeoutMs for every later send (the command-line tool's --timeout).
void SetSendTimeout(UINT milliseconds);

} // namespace PlayerLink
