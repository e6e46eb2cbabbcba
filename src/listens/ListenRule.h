// When a play counts, by the rule both scrobbling services use: a track longer than 30 s
// counts once it has been played for half its length or four minutes, whichever comes first;
// one of unknown length after four minutes. Played means playing: what the player's position
// moved while the steady clock moved as well, so pauses, seeks forward, a sleep and a changed
// wall clock add nothing. The same track again counts again. A pure state machine: fed every
// reading in order, it answers the listen the moment one counts.
#pragma once

#include "Listen.h"
#include "PlaySample.h"

#include <cstdint>
#include <optional>
#include <string>

class ListenRule {
public:
    static constexpr std::int64_t kNeverCountsMs = 30000; // a track of this length or less
    static constexpr std::int64_t kAlwaysEnoughMs = 240000;

    // The listen this reading completed, if one did (at most one per reading).
    std::optional<Listen> Take(const PlaySample& sample);

private:
    struct Play {
        std::string key;
        int listIndex = 0;
        std::int64_t startedAt = 0;
        std::int64_t playedMs = 0;
        int lengthMs = 0;
        bool counted = false;
        // The last answered reading of this play.
        std::int64_t lastMonotonicMs = 0;
        int lastPositionMs = 0;
        int lastPlayState = 0;
    };

    static Play Begin(const PlaySample& sample);
    static void Advance(Play& play, const PlaySample& sample);
    static bool Counts(const Play& play);
    bool JumpsBackToStart(const PlaySample& sample) const;
    bool ContinuesFrom(const PlaySample& earlier, const PlaySample& sample) const;

    std::optional<Play> play_;
    // A jump back to the start of a track is believed once the next reading continues from
    // it: a stale reading in between must not start a second listen of one play.
    std::optional<PlaySample> restart_;
};
