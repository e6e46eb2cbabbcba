// What the media controls are told for a status, when the timeline goes again, and which
// player action a request from them becomes.
#include "MediaPlan.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

TEST(MediaPlan, PlayStatesFollowThePlayer) {
    const std::pair<int, MediaPlayState> cases[] = {{PS_PLAYING, MediaPlayState::Playing},
                                                    {PS_PAUSED, MediaPlayState::Paused},
                                                    {PS_STOPPED, MediaPlayState::Stopped},
                                                    {0, MediaPlayState::Stopped},
                                                    {-1, MediaPlayState::Stopped}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayStateOf(c.first), c.second) << c.first;
}

TEST(MediaPlan, DisplayTakesTheTextsWholeAndTheCoverByItsVersion) {
    PlayerStatus status;
    status.title = std::string(1000, 'x') + "\xC3\xA9\x01";
    status.artist = "Artist";
    status.details.album = "Album";
    status.details.albumArtist = "Band";
    status.details.albumTrack = 7;
    status.details.albumTrackCount = 12;
    status.details.cover.bytes = std::make_shared<const std::string>("\x89PNG");
    status.details.cover.version = "v1";
    const MediaDisplay display = DisplayOf(status);
    EXPECT_EQ(display.title, status.title);
    EXPECT_EQ(display.artist, "Artist");
    EXPECT_EQ(display.album, "Album");
    EXPECT_EQ(display.albumArtist, "Band");
    EXPECT_EQ(display.trackNumber, 7u);
    EXPECT_EQ(display.albumTrackCount, 12u);
    ASSERT_TRUE(display.thumbnail);
    EXPECT_EQ(*display.thumbnail, "\x89PNG");

    MediaDisplay newCover = display;
    newCover.thumbnailVersion = "v2";
    EXPECT_NE(display, newCover);
    MediaDisplay noCover = display;
    noCover.thumbnail.reset();
    EXPECT_NE(display, noCover);
    MediaDisplay longerAlbum = display;
    longerAlbum.albumTrackCount = 13;
    EXPECT_NE(display, longerAlbum);
    EXPECT_EQ(display, DisplayOf(status));
}

TEST(MediaPlan, TimelineLeavesOutNegativeAnswers) {
    PlayerStatus status;
    status.lengthMs = -1;
    status.positionMs = -1;
    const MediaTimeline timeline = TimelineOf(status);
    EXPECT_EQ(timeline.length, milliseconds(0));
    EXPECT_EQ(timeline.position, milliseconds(0));
}

struct TimelineCase {
    const char* what;
    MediaPlayState state;
    const char* file;
    int lengthMs;
    int positionMs;
    int afterMs; // since the timeline was sent
    bool due;
};

// Sent: playing a.mp3 of 200 s at 10 s.
TEST(MediaPlan, TimelineIsDueOnChangesAndEveryTwoSecondsWhilePlaying) {
    const TimelineCase cases[] = {
        {"playing on, 1 s later", MediaPlayState::Playing, "a.mp3", 200000, 11000, 1000, false},
        {"playing on, 1.99 s later", MediaPlayState::Playing, "a.mp3", 200000, 11990, 1990, false},
        {"playing on, 2 s later", MediaPlayState::Playing, "a.mp3", 200000, 12000, 2000, true},
        {"paused", MediaPlayState::Paused, "a.mp3", 200000, 10500, 500, true},
        {"another file", MediaPlayState::Playing, "b.mp3", 200000, 500, 500, true},
        {"another length", MediaPlayState::Playing, "a.mp3", 180000, 10500, 500, true},
        {"sought ahead", MediaPlayState::Playing, "a.mp3", 200000, 95000, 500, true},
        {"sought back", MediaPlayState::Playing, "a.mp3", 200000, 3000, 500, true},
        {"within the tolerance", MediaPlayState::Playing, "a.mp3", 200000, 12000, 1000, false},
    };
    const Clock::time_point start{};
    const TimelinePoint sent{
        MediaPlayState::Playing, "a.mp3", {milliseconds(200000), milliseconds(10000)}, start};
    for (const TimelineCase& c : cases) {
        const TimelinePoint now{c.state,
                                c.file,
                                {milliseconds(c.lengthMs), milliseconds(c.positionMs)},
                                start + milliseconds(c.afterMs)};
        EXPECT_EQ(TimelineDue(sent, now), c.due) << c.what;
    }
}

TEST(MediaPlan, TimelineOfATrackThatStandsStillGoesOnceAndOnAfterASeek) {
    const Clock::time_point start{};
    const TimelinePoint paused{
        MediaPlayState::Paused, "a.mp3", {milliseconds(200000), milliseconds(10000)}, start};
    EXPECT_TRUE(TimelineDue(std::nullopt, paused));
    TimelinePoint later = paused;
    later.at = start + std::chrono::minutes(5);
    EXPECT_FALSE(TimelineDue(paused, later));
    later.timeline.position = milliseconds(95000);
    EXPECT_TRUE(TimelineDue(paused, later));
}

struct RequestCase {
    MediaCommand command;
    int positionMs;
    int playState;
    bool sent;
    int code;
    int argument;
};

TEST(MediaPlan, RequestsBecomeTheActionsOfTheTable) {
    const RequestCase cases[] = {
        {MediaCommand::Play, 0, PS_PAUSED, true, PC_PLAY, 0},
        {MediaCommand::Play, 0, PS_STOPPED, true, PC_PLAY, 0},
        {MediaCommand::Play, 0, PS_PLAYING, false, 0, 0},
        {MediaCommand::Pause, 0, PS_PLAYING, true, PC_PLAY, 0},
        {MediaCommand::Pause, 0, PS_PAUSED, false, 0, 0},
        {MediaCommand::Stop, 0, PS_PLAYING, true, PC_STOP, 0},
        {MediaCommand::Next, 0, PS_PLAYING, true, PC_NEXT, 0},
        {MediaCommand::Previous, 0, PS_PLAYING, true, PC_PREVIOUS, 0},
        {MediaCommand::FastForward, 0, PS_PLAYING, true, PC_FAST_FORWARD, 0},
        {MediaCommand::Rewind, 0, PS_PLAYING, true, PC_REWIND, 0},
        {MediaCommand::Seek, 95000, PS_PLAYING, true, PC_SEEK, 95},
        {MediaCommand::Seek, 95999, PS_PAUSED, true, PC_SEEK, 95},
        {MediaCommand::Seek, -5, PS_PLAYING, true, PC_SEEK, 0},
        {MediaCommand::Seek, 70000000, PS_PLAYING, false, 0, 0},
    };
    for (const RequestCase& c : cases) {
        PlayerAction action;
        const bool sent =
            ActionForRequest({c.command, milliseconds(c.positionMs)}, c.playState, action);
        EXPECT_EQ(sent, c.sent) << static_cast<int>(c.command) << " at " << c.positionMs;
        if (sent && c.sent) {
            EXPECT_EQ(action.kind, ActionKind::Command);
            EXPECT_EQ(action.code, c.code);
            EXPECT_EQ(action.argument, c.argument);
        }
    }
}

} // namespace
