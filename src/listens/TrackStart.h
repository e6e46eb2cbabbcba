// When a track starts, for the "playing now" notice: a reading that plays a track other than
// the one last told, or plays again after a stop or without a player. A pause, a hung reading
// or a seek is no start; the notice is never a listen. A pure state machine fed every reading.
#pragma once

#include "Listen.h"
#include "PlaySample.h"

#include <optional>
#include <string>

class TrackStart {
public:
    // The track this reading started (playedMs 0), if it started one.
    std::optional<Listen> Take(const PlaySample& sample);

private:
    std::string told_; // the track last told, until it stops
};
