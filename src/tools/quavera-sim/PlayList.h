// Tracks the simulated player can play: the built-in sample, a list parsed from
// text, and the tracks of a simulated audio disc.
#pragma once

#include <string>
#include <vector>

struct Track {
    std::string file;
    std::string title;
    std::string artist;
    int lengthMs = 0;
    std::string listText; // what the track list shows; empty: derived from the fields above
};

using PlayList = std::vector<Track>;

// A dozen invented tracks, so the simulator plays something without any file.
PlayList SamplePlayList();

// Parses the play-list text format, one track per line:
//   file|title|artist|seconds
// Lines that are empty or start with '#' are skipped. Missing fields are empty;
// a missing or unusable length gives DEFAULT_TRACK_SECONDS. NUL bytes are dropped
// so that every text fits the NUL-terminated record forms.
PlayList ParsePlayList(const std::string& text);

// The tracks of the disc in a drive; driveIndex (from 0) varies the track count.
PlayList DiscTracks(char driveLetter, int driveIndex);

// The text a track shows in the player's track list; never empty, because an
// empty item would end the double-zero list early.
std::string TrackListText(const Track& track);

constexpr int DEFAULT_TRACK_SECONDS = 180;
constexpr int MAX_TRACK_SECONDS = 24 * 3600;
