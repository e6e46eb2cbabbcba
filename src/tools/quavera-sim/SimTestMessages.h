// Private test messages of quavera-sim, outside the player's own message numbers.
// Tests send these to the simulator's remote-control window; the real player knows none of them.
#pragma once

#include <windows.h>

// Makes the simulator's thread stop answering for wParam milliseconds (at most
// SIM_MAX_HANG_MS). Post it: a sender of SendMessage would wait for the whole pause.
#define WM_SIM_HANG (WM_APP + 0x300)

// Reads one field of the simulator's state: wParam is a SIM_STATE_ code, the result its value.
// An unknown field answers SIM_STATE_UNKNOWN.
#define WM_SIM_STATE (WM_APP + 0x301)

#define SIM_MAX_HANG_MS 120000
#define SIM_STATE_UNKNOWN (-1)

// Fields of WM_SIM_STATE.
#define SIM_STATE_PLAY_STATE 1       // PS_STOPPED, PS_PLAYING or PS_PAUSED
#define SIM_STATE_TRACK_NUMBER 2     // current track, from 1; 0 with an empty list
#define SIM_STATE_TRACK_COUNT 3      // tracks in the current list
#define SIM_STATE_POSITION_MS 4      // elapsed time of the current track
#define SIM_STATE_LENGTH_MS 5        // length of the current track
#define SIM_STATE_VOLUME 6           // 0..100
#define SIM_STATE_MUTE 7             // 1 muted, 0 not
#define SIM_STATE_REPEAT 8           // repeat index 0..2
#define SIM_STATE_RANDOM 9           // random index 0..2
#define SIM_STATE_MEDIA_MODE 10      // MEDIA_FILE or MEDIA_DISC
#define SIM_STATE_CURRENT_DRIVE 11   // character code of the current drive, 0 without drives
#define SIM_STATE_LIST_GENERATION 12 // grows by one on every change of the list
#define SIM_STATE_OPEN_COUNT 13      // PC_OPEN commands carried out
#define SIM_STATE_EJECT_COUNT 14     // PC_EJECT commands carried out
#define SIM_STATE_MAIN_VISIBLE 15    // 1 while the simulator's main window is visible
#define SIM_STATE_MAIN_ICONIC 16     // 1 while the simulator's main window is minimised
#define SIM_STATE_COMMAND_COUNT 17   // player commands and mode switches received
#define SIM_STATE_REFUSED_COUNT 18   // messages ignored as bad input (unknown code, bad argument)
#define SIM_STATE_QUERY_COUNT 19     // player queries received, known or not
#define SIM_STATE_DISC_LOADED 20     // 1 while the current drive holds a disc
// Messages outside the protocol: a query, command or mode the protocol does not define, and any
// other message that another thread sends or that is posted in the application ranges.
#define SIM_STATE_UNKNOWN_COUNT 21
