// What the media controls show for a status of the player, when the timeline is due again, and
// which player action a request from them is: pure functions. Portable: tested on the host.
#pragma once

#include "MediaControls.h"
#include "NamedActions.h"
#include "PlayerStatus.h"

#include <chrono>
#include <optional>
#include <string>

// The player's play state (a PS_ value); anything else counts as stopped.
MediaPlayState PlayStateOf(int playState);

// Every button the player serves.
MediaButtons PlayerButtons();

MediaDisplay DisplayOf(const PlayerStatus& status);

MediaTimeline TimelineOf(const PlayerStatus& status);

// The timeline as sent, or as it would be sent now.
struct TimelinePoint {
    MediaPlayState state = MediaPlayState::Closed;
    std::string file;
    MediaTimeline timeline;
    std::chrono::steady_clock::time_point at;
};

// How often a playing timeline is sent again (consumers extrapolate in between), and how far
// the position may stray from that extrapolation before it counts as a seek.
constexpr std::chrono::milliseconds kTimelinePeriod{2000};
constexpr std::chrono::milliseconds kSeekTolerance{1500};

// At once on a state change, a track change or a seek; otherwise every kTimelinePeriod while
// playing; never again for a track that stands still.
bool TimelineDue(const std::optional<TimelinePoint>& sent, const TimelinePoint& now);

// The player action for a request, given the player's play state (a PS_ value) when it came:
// play and pause toggle as the tray's left click does, but only when they change something.
// False when nothing is to be sent.
bool ActionForRequest(const MediaRequest& request, int playState, PlayerAction& action);
