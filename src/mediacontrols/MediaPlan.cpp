/*
 * Translates between the player and the media controls in both directions. One group of functions
 * turns the player's state, texts and times into what the controls show, and TimelineDue compares
 * the point last sent with the present one to decide whether to send again. ActionForRequest goes
 * the other way, from a button or a seek to a player action. Nothing is remembered here: the
 * caller keeps the last point sent and passes it in.
 */
#include "MediaPlan.h"

#include "QuaveraProtocol.h"

#include <cstdlib>

using std::chrono::milliseconds;

// Covers are compared by presence and version, not by their bytes, so new bytes under an old
// version would count as no change.
bool operator==(const MediaDisplay& a, const MediaDisplay& b) {
    return a.title == b.title && a.artist == b.artist && a.album == b.album &&
           a.albumArtist == b.albumArtist && a.trackNumber == b.trackNumber &&
           a.albumTrackCount == b.albumTrackCount &&
           (a.thumbnail != nullptr) == (b.thumbnail != nullptr) &&
           a.thumbnailVersion == b.thumbnailVersion;
}

MediaPlayState PlayStateOf(int playState) {
    switch (playState) {
    case PS_PLAYING:
        return MediaPlayState::Playing;
    case PS_PAUSED:
        return MediaPlayState::Paused;
    // Whatever else the player answered shows as stopped; Closed does not come from here.
    default:
        return MediaPlayState::Stopped;
    }
}

MediaButtons PlayerButtons() {
    MediaButtons buttons;
    buttons.play = buttons.pause = buttons.stop = true;
    buttons.next = buttons.previous = true;
    buttons.fastForward = buttons.rewind = true;
    return buttons;
}

MediaDisplay DisplayOf(const PlayerStatus& status) {
    MediaDisplay display;
    display.title = status.title;
    display.artist = status.artist;
    display.album = status.details.album;
    display.albumArtist = status.details.albumArtist;
    display.trackNumber = status.details.albumTrack;
    display.albumTrackCount = status.details.albumTrackCount;
    display.thumbnail = status.details.cover.bytes;
    // Without a cover the version stays empty, so a leftover version cannot make two coverless
    // displays differ.
    if (display.thumbnail)
        display.thumbnailVersion = status.details.cover.version;
    return display;
}

MediaTimeline TimelineOf(const PlayerStatus& status) {
    MediaTimeline timeline;
    // Negative lengths and positions are sent as 0.
    timeline.length = milliseconds(status.lengthMs > 0 ? status.lengthMs : 0);
    timeline.position = milliseconds(status.positionMs > 0 ? status.positionMs : 0);
    return timeline;
}

namespace {

// Where the position would be now had nothing but playing happened since it was sent.
milliseconds ExpectedPosition(const TimelinePoint& sent, std::chrono::steady_clock::time_point at) {
    // Outside playing the position stands still. While playing it follows the steady clock: 10000
    // ms sent, looked at 3 s later, is expected at 13000.
    if (sent.state != MediaPlayState::Playing)
        return sent.timeline.position;
    return sent.timeline.position + std::chrono::duration_cast<milliseconds>(at - sent.at);
}

bool Sought(const TimelinePoint& sent, const TimelinePoint& now) {
    // Drift counts in both directions: with 13000 expected, a position of 5000 is 8000 off and one
    // of 13200 is 200 off. Only more than kSeekTolerance is a seek.
    const milliseconds drift = now.timeline.position - ExpectedPosition(sent, now.at);
    return std::abs(drift.count()) > kSeekTolerance.count();
}

} // namespace

bool TimelineDue(const std::optional<TimelinePoint>& sent, const TimelinePoint& now) {
    // The empty case comes first because the other tests read through sent. A new state, file or
    // length is due whatever the position.
    if (!sent || sent->state != now.state || sent->file != now.file ||
        sent->timeline.length != now.timeline.length)
        return true;
    if (Sought(*sent, now))
        return true;
    // Playing also needs a regular refresh; in the other states an unchanged position need not be
    // sent again.
    return now.state == MediaPlayState::Playing && now.at - sent->at >= kTimelinePeriod;
}

namespace {

// The action of each button, and in which of the player's states it changes something.
struct RequestRow {
    MediaCommand command;
    const char* action;
    bool whilePlaying;
    bool otherwise;
};

// Play and Pause share one action, so the player's state has to tell them apart: a Play while
// already playing is dropped rather than passed on as "play-pause".
const RequestRow kRequestRows[] = {
    {MediaCommand::Play, "play-pause", false, true},
    {MediaCommand::Pause, "play-pause", true, false},
    {MediaCommand::Stop, "stop", true, true},
    {MediaCommand::Next, "next", true, true},
    {MediaCommand::Previous, "previous", true, true},
    {MediaCommand::FastForward, "ff", true, true},
    {MediaCommand::Rewind, "rewind", true, true},
};

// The error text is dropped; callers learn only whether an action was made.
bool Named(const char* name, const std::string* value, PlayerAction& action) {
    std::string error;
    return MakeNamedAction(name, value, action, error);
}

} // namespace

bool ActionForRequest(const MediaRequest& request, int playState, PlayerAction& action) {
    if (request.command == MediaCommand::Seek) {
        const long long ms = request.position.count();
        // The seek action is given whole seconds, rounded down: 12900 ms becomes "12", and a
        // negative position "0".
        const std::string seconds = std::to_string(ms < 0 ? 0 : ms / 1000);
        return Named("seek", &seconds, action);
    }
    const bool playing = playState == PS_PLAYING;
    for (const RequestRow& row : kRequestRows)
        if (row.command == request.command)
            return (playing ? row.whilePlaying : row.otherwise) &&
                   Named(row.action, nullptr, action);
    return false;
}
