// One reading of the player as the listen rule sees it: portable, so the rule is built and
// tested on the host too. The program fills it from its feed's reading.
#pragma once

#include <cstdint>
#include <string>

enum class SampleReach {
    Answering,
    Absent, // no player: whatever was playing has ended
    Hung,   // the player did not answer this time: nothing is known of it
};

struct TrackTexts {
    std::string file; // UTF-8 like the rest
    std::string title;
    std::string artist;
    std::string album; // from the file's tags, as far as read yet
    std::string albumArtist;
    unsigned albumTrack = 0; // 0 when unknown
};

struct PlaySample {
    std::int64_t monotonicMs = 0; // a steady clock: decides how long was played
    std::int64_t wallMs = 0;      // the wall clock (UTC, since 1970): only stamps a listen
    SampleReach reach = SampleReach::Absent;
    // The rest holds only when the player answered.
    TrackTexts texts;
    int listIndex = 0; // the track's place in the player's list
    int playState = 0; // a PS_ value, or whatever else the player answered
    int positionMs = 0;
    int lengthMs = 0; // 0 when unknown
};
