// What the programs that talk to the player say about it, and the numbers they share: one place,
// so the panel, the tools and the tests cannot drift apart. Portable: no Windows headers.
#pragma once

#include "QuaveraProtocol.h"

namespace PlayerFacts {

// The oldest player with which every feature works.
struct Version {
    int major;
    int minor;
    int build;
};
constexpr Version kMinimumVersion{5, 1, 10};

constexpr bool IsOlderThanMinimum(int major, int minor, int build) {
    if (major != kMinimumVersion.major)
        return major < kMinimumVersion.major;
    if (minor != kMinimumVersion.minor)
        return minor < kMinimumVersion.minor;
    return build < kMinimumVersion.build;
}

// How often a client reads the player: the panel's refresh timer and every tool that follows.
constexpr unsigned kRefreshPeriodMs = 500;

// The name of a play state; null for any other answer.
constexpr const char* PlayStateName(long state) {
    return state == PS_STOPPED   ? "Stopped"
           : state == PS_PLAYING ? "Playing"
           : state == PS_PAUSED  ? "Paused"
                                 : nullptr;
}

// The repeat and random modes, in the order of the player's 0-based answers and of the
// panel's lists.
constexpr int kModeCount = 3;
constexpr const char* kRepeatModeNames[kModeCount] = {"No Repeat", "Repeat This", "Repeat All"};
constexpr const char* kRandomModeNames[kModeCount] = {"No Random", "Random", "Program"};

// The mode's name; null for an index the player should not answer.
constexpr const char* ModeName(const char* const (&names)[kModeCount], long index) {
    return index >= 0 && index < kModeCount ? names[index] : nullptr;
}

// The media mode as the tools name it; null for any other answer.
constexpr const char* MediaName(long media) {
    return media == MEDIA_FILE ? "file" : media == MEDIA_DISC ? "disc" : nullptr;
}

// The queries of one refresh, in order, and whether each carries the asking window so that
// the player can send a record back.
struct RefreshQuery {
    long code;
    bool carriesReplyWindow;
};
constexpr RefreshQuery kRefreshQueries[] = {
    {PQ_SEND_FILENAME, true}, {PQ_SEND_TITLE, true},   {PQ_SEND_ARTIST, true},
    {PQ_TRACK_NUMBER, true},  {PQ_TRACK_COUNT, true},  {PQ_VOLUME, true},
    {PQ_MUTE, true},          {PQ_LENGTH, true},       {PQ_POSITION, true},
    {PQ_PLAY_STATE, true},    {PQ_REPEAT_MODE, false}, {PQ_RANDOM_MODE, false},
    {PQ_SEND_LISTKEY, true},
};

} // namespace PlayerFacts
