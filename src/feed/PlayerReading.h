// One reading of the player as the feed hands it to its subscribers.
#pragma once

#include "PlayerSession.h"
#include "PlayerStatus.h"

#include <chrono>
#include <optional>

struct PlayerReading {
    PlayerReach reach = PlayerReach::Absent;
    // Set exactly while the player answered the whole read; its details as far as the playing
    // file has been read yet.
    std::optional<PlayerStatus> status;
    // When it was read: the monotonic clock tells what was played, the wall clock only stamps.
    std::chrono::steady_clock::time_point readAt;
    std::chrono::system_clock::time_point wallAt;
};
