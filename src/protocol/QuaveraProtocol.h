// The player's remote-control protocol: every message number and code, once.
#pragma once

// Messages, in the WM_APP range (0x8000).
#define WM_PLAYER_QUERY 0x82E4   // wParam: reply window or 0; lParam: PQ_ code; result: answer
#define WM_PLAYER_COMMAND 0x82E5 // wParam: 0; lParam: MAKELONG(PC_ code, argument)
#define WM_PLAYER_SETMODE 0x82EE // wParam: PM_ value; lParam: 0

// Query codes (lParam of WM_PLAYER_QUERY).
#define PQ_PLAY_STATE 1
#define PQ_RANDOM_MODE 3
#define PQ_REPEAT_MODE 4
#define PQ_TRACK_COUNT 7
#define PQ_TRACK_NUMBER 8
#define PQ_POSITION 9
#define PQ_LENGTH 10
#define PQ_SEND_FILENAME 11
#define PQ_SEND_TITLE 12
#define PQ_SEND_ARTIST 13
#define PQ_SEND_TRACKLIST 14
#define PQ_SEND_LISTKEY 15
#define PQ_CURRENT_DRIVE 16
#define PQ_SEND_DRIVES 17
#define PQ_MUTE 110
#define PQ_VOLUME 127
#define PQ_MEDIA_MODE 128
#define PQ_VERSION_MAJOR 995
#define PQ_VERSION_MINOR 996
#define PQ_VERSION_BUILD 997

// Command codes (low word of WM_PLAYER_COMMAND's lParam).
#define PC_STOP 5102
#define PC_PLAY 5104 // argument 0: play/pause; N >= 1: play track N
#define PC_PREVIOUS 5107
#define PC_NEXT 5108
#define PC_SET_REPEAT 5112 // argument: repeat index + 1
#define PC_REWIND 5115
#define PC_FAST_FORWARD 5116
#define PC_SET_RANDOM 5117 // argument: random index + 1
#define PC_CLOSE_PLAYER 5171
#define PC_MUTE 5172 // toggles
#define PC_SET_VOLUME 5180
#define PC_SEEK 5192 // argument: whole seconds
#define PC_MINIMIZE_RESTORE 5701
#define PC_OPEN 6004
#define PC_EJECT 6005
#define PC_SELECT_DRIVE 6006 // argument: drive letter's character code
#define PC_TRAY_RESTORE 6007

// Mode values (wParam of WM_PLAYER_SETMODE).
#define PM_DISC 2
#define PM_FILE 3

// Copy-data kinds (dwData of the player's WM_COPYDATA records).
#define CD_FILENAME 0x3000
#define CD_TITLE 0x3001
#define CD_ARTIST 0x3002
#define CD_TRACKLIST 0x3003 // double-zero list of track texts
#define CD_LISTKEY 0x3004
#define CD_DRIVES 0x3005 // one byte per drive letter, no terminator

// Play states (answers of PQ_PLAY_STATE).
#define PS_STOPPED 525
#define PS_PLAYING 526
#define PS_PAUSED 529

// Media modes (answers of PQ_MEDIA_MODE). Not the PM_ values.
#define MEDIA_FILE 0
#define MEDIA_DISC 1

// The player's remote-control window and program.
#define PLAYER_WINDOW_CLASS "KORMEL Quavera Remocon Class"
#define PLAYER_WINDOW_TITLE "Quavera Remote Control"
#define PLAYER_LAUNCH_NAME "quavera.exe"
