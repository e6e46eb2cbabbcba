// What the player reports about itself, read in one go, and what its playing file adds; texts
// already in UTF-8.
#pragma once

#include "FileDetails.h"

#include <string>

struct PlayerStatus {
    std::string file;
    std::string title;
    std::string artist;
    int track = 0;
    int tracks = 0;
    int playState = 0; // a PS_ value, or whatever else the player answered
    int positionMs = 0;
    int lengthMs = 0;
    int volume = 0;
    bool muted = false;
    int repeat = 0; // the 0-based index the player answered
    int random = 0;
    int media = 0; // MEDIA_FILE or MEDIA_DISC
    int drive = 0; // the current drive letter's character code
    int versionMajor = 0;
    int versionMinor = 0;
    int versionBuild = 0;
    // Read from the playing file itself, not from the player.
    FileDetails details;
};

// One entry of the player's drive list.
struct DriveEntry {
    std::string text; // "C:"
    bool current;
};
