// What the user asked for on the command line, checked in full before any player is looked up.
#pragma once

#include "NamedActions.h"
#include "StatusText.h"
#include "TextEncoding.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

enum class CtlAction {
    Status,              // print the player's status
    Command,             // send one player command
    SetMode,             // switch between file and disc mode
    Mute,                // mute on, off or over
    Tracks,              // list the tracks
    Drives,              // list the drives
    Version,             // print the player's version
    Launch,              // start the player's program
    Cover,               // write the playing file's picture
    History,             // print the listening history
    ListenBrainzSignIn,  // keep a token read from standard input and switch the service on
    ListenBrainzSignOut, // forget the token and switch the service off
    LastFmSignIn,        // sign in through the browser, keep the session, switch it on
    LastFmSignOut,       // forget the session and switch the service off
    ListensStatus,       // each scrobbling service's state and queue
};

struct StatusRequest {
    StatusStyleChoice style;
    bool follow = false;
    std::string outputPath; // UTF-8; empty: standard output
    TextEncoding encoding = TextEncoding::Utf8;
};

// ListenBrainz: the import requests ListenBrainz's API takes, one a line.
enum class HistoryStyle { Lines, Json, Csv, ListenBrainz };

struct HistoryRequest {
    HistoryStyle style = HistoryStyle::Lines;
    // UTC seconds: since is included, until is not.
    std::int64_t since = std::numeric_limits<std::int64_t>::min();
    std::int64_t until = std::numeric_limits<std::int64_t>::max();
    long limit = 20; // the newest that many; for ListenBrainz every one unless given
};

constexpr long kMaxHistoryLimit = 1000000;

struct Invocation {
    unsigned timeoutMs = 0; // 0: the player link's own bound
    CtlAction action = CtlAction::Status;
    PlayerAction command; // for Command, SetMode and Mute
    StatusRequest status;
    std::string coverPath; // UTF-8, for Cover
    HistoryRequest history;
    std::string listenBrainzBase; // for ListenBrainzSignIn; empty: as tray.ini has it
    bool openBrowser = true;      // for LastFmSignIn; false: only print the page's address
};

struct ParsedCommandLine {
    enum Outcome { Run, Help, UsageError } outcome = Run;
    Invocation invocation;
    std::string error; // for UsageError
};

// args excludes the program's name; texts in UTF-8.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

constexpr unsigned kMaxTimeoutMs = 60000;
