// When a play counts: timelines of what a player does, read every half second as the feed
// reads it, each giving exactly the listens it must and no more.
#include "ListenRule.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kWallBaseMs = 1767225600000; // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kWallBaseSeconds = kWallBaseMs / 1000;
constexpr std::int64_t kReadingMs = 500;

enum class Op {
    Start,        // a track from its start (the same one again too), or from a later position
    Play,         // seconds of playing
    PlayOddState, // playing, while the player answers a state that is neither known one
    Pause,        // seconds paused
    SeekTo,       // the position set, one reading
    Stop,         // stopped, one reading
    Gone,         // seconds without a player, the position kept
    Hang,         // seconds of hung readings while the position moves on
    HangStill,    // seconds of hung readings while the position stands
    MoveInList,   // the same file at another place of the list, playing on
    ShiftWall,    // the wall clock set by that many seconds
    Sleep,        // the computer asleep: both clocks move, the position does not
    SleepFrozen,  // asleep where the steady clock stops too
    Stale,        // one reading of position 0 that the next reading contradicts
};

struct Step {
    Op op;
    double seconds = 0;
    const char* track = "";
    int index = 0;
    double at = 0; // where a track starts
};

Step Start(const char* track, double lengthSeconds, int index = 0) {
    return {Op::Start, lengthSeconds, track, index};
}
Step JoinAt(const char* track, double lengthSeconds, double at) {
    return {Op::Start, lengthSeconds, track, 0, at};
}
Step Play(double seconds) {
    return {Op::Play, seconds};
}
Step PlayOddState(double seconds) {
    return {Op::PlayOddState, seconds};
}
Step Pause(double seconds) {
    return {Op::Pause, seconds};
}
Step SeekTo(double seconds) {
    return {Op::SeekTo, seconds};
}
Step Stop() {
    return {Op::Stop};
}
Step Gone(double seconds) {
    return {Op::Gone, seconds};
}
Step Hang(double seconds) {
    return {Op::Hang, seconds};
}
Step HangStill(double seconds) {
    return {Op::HangStill, seconds};
}
Step MoveInList(int index) {
    return {Op::MoveInList, 0, "", index};
}
Step ShiftWall(double seconds) {
    return {Op::ShiftWall, seconds};
}
Step Sleep(double seconds) {
    return {Op::Sleep, seconds};
}
Step SleepFrozen(double seconds) {
    return {Op::SleepFrozen, seconds};
}
Step Stale() {
    return {Op::Stale};
}

struct Expected {
    std::string title;
    std::int64_t startSecond; // after the timeline's beginning

    bool operator==(const Expected& other) const {
        return title == other.title && startSecond == other.startSecond;
    }
};

std::ostream& operator<<(std::ostream& out, const Expected& listen) {
    return out << listen.title << "@" << listen.startSecond;
}

std::int64_t Ms(double seconds) {
    return std::llround(seconds * 1000);
}

PlaySample Reading(std::int64_t monotonicMs, std::int64_t wallMs, SampleReach reach) {
    PlaySample sample;
    sample.monotonicMs = monotonicMs;
    sample.wallMs = wallMs;
    sample.reach = reach;
    return sample;
}

// A player as the feed sees it: one reading every half second while time passes.
class Timeline {
public:
    void Run(const Step& step) {
        switch (step.op) {
        case Op::Start:
            sample_.texts = {std::string("C:\\Music\\") + step.track + ".mp3",
                             step.track,
                             "The Artist",
                             "",
                             "",
                             0};
            sample_.listIndex = step.index;
            sample_.lengthMs = static_cast<int>(Ms(step.seconds));
            sample_.positionMs = static_cast<int>(Ms(step.at));
            Read(SampleReach::Answering, PS_PLAYING);
            break;
        case Op::Play:
            Pass(step.seconds, SampleReach::Answering, PS_PLAYING, true);
            break;
        case Op::PlayOddState:
            Pass(step.seconds, SampleReach::Answering, 7, true);
            break;
        case Op::Pause:
            Pass(step.seconds, SampleReach::Answering, PS_PAUSED, false);
            break;
        case Op::SeekTo:
            sample_.positionMs = static_cast<int>(Ms(step.seconds));
            Read(SampleReach::Answering, sample_.playState);
            break;
        case Op::Stop:
            sample_.positionMs = 0;
            Read(SampleReach::Answering, PS_STOPPED);
            break;
        case Op::Gone:
            Pass(step.seconds, SampleReach::Absent, PS_STOPPED, false);
            break;
        case Op::Hang:
            Pass(step.seconds, SampleReach::Hung, PS_PLAYING, true);
            break;
        case Op::HangStill:
            Pass(step.seconds, SampleReach::Hung, PS_PLAYING, false);
            break;
        case Op::MoveInList:
            sample_.listIndex = step.index;
            Pass(0.5, SampleReach::Answering, PS_PLAYING, true);
            break;
        case Op::ShiftWall:
            sample_.wallMs += Ms(step.seconds);
            break;
        case Op::Sleep:
            sample_.monotonicMs += Ms(step.seconds);
            sample_.wallMs += Ms(step.seconds);
            break;
        case Op::SleepFrozen:
            sample_.wallMs += Ms(step.seconds);
            break;
        case Op::Stale: {
            const int position = sample_.positionMs;
            sample_.positionMs = 0;
            Pass(0.5, SampleReach::Answering, PS_PLAYING, false);
            sample_.positionMs = position + 500;
            break;
        }
        }
    }

    const std::vector<Expected>& Heard() const { return heard_; }
    const std::vector<Listen>& Listens() const { return listens_; }

private:
    void Pass(double seconds, SampleReach reach, int playState, bool moving) {
        for (std::int64_t passed = 0; passed < Ms(seconds); passed += kReadingMs) {
            sample_.monotonicMs += kReadingMs;
            sample_.wallMs += kReadingMs;
            if (moving)
                sample_.positionMs += kReadingMs;
            Read(reach, playState);
        }
    }

    void Read(SampleReach reach, int playState) {
        sample_.reach = reach;
        sample_.playState = playState;
        if (auto listen = rule_.Take(sample_)) {
            heard_.push_back({listen->texts.title, listen->startedAt - kWallBaseSeconds});
            listens_.push_back(*listen);
        }
    }

    ListenRule rule_;
    PlaySample sample_ = Reading(1000, kWallBaseMs, SampleReach::Answering);
    std::vector<Expected> heard_;
    std::vector<Listen> listens_;
};

struct TimelineCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<Expected> listens;
};

const TimelineCase kTimelines[] = {
    {"half of a five-minute track is not reached", {Start("A", 300), Play(149.5)}, {}},
    {"half of a five-minute track counts", {Start("A", 300), Play(150)}, {{"A", 0}}},
    {"a long track counts at four minutes, once",
     {Start("A", 1200), Play(240), Play(600)},
     {{"A", 0}}},
    {"an unknown length needs four minutes", {Start("A", 0), Play(239.5)}, {}},
    {"an unknown length counts at four minutes", {Start("A", 0), Play(240)}, {{"A", 0}}},
    {"a 30 s track never counts", {Start("A", 30), Play(30), Start("A", 30), Play(30)}, {}},
    {"a 31 s track counts at half", {Start("A", 31), Play(16)}, {{"A", 0}}},
    {"a 31 s track short of half", {Start("A", 31), Play(15)}, {}},
    {"paused time does not add", {Start("A", 300), Play(100), Pause(600), Play(49.5)}, {}},
    {"playing after a pause adds up",
     {Start("A", 300), Play(100), Pause(600), Play(50)},
     {{"A", 0}}},
    {"a seek forward does not add", {Start("A", 300), Play(10), SeekTo(200), Play(99)}, {}},
    {"a seek forward while paused does not add",
     {Start("A", 300), Play(10), Pause(5), SeekTo(200), Play(99)},
     {}},
    {"after a seek forward the playing counts",
     {Start("A", 300), Play(10), SeekTo(100), Play(140)},
     {{"A", 0}}},
    {"a seek back before it counted plays on",
     {Start("A", 300), Play(100), SeekTo(0), Play(50)},
     {{"A", 0}}},
    {"a seek back after it counted is not another listen",
     {Start("A", 300), Play(160), SeekTo(100), Play(190)},
     {{"A", 0}}},
    {"the same track again counts again",
     {Start("A", 60), Play(60), Start("A", 60), Play(30)},
     {{"A", 0}, {"A", 60}}},
    {"back at the start after it counted is a new play",
     {Start("A", 300), Play(200), SeekTo(0), Play(150)},
     {{"A", 0}, {"A", 200}}},
    {"the same file again at the next place of the list",
     {Start("A", 300, 0), Play(160), Start("A", 300, 1), Play(150)},
     {{"A", 0}, {"A", 160}}},
    {"a track skipped early does not count, the next one does",
     {Start("A", 300), Play(20), Start("B", 200, 1), Play(100)},
     {{"B", 20}}},
    {"a new list: the time played before is not carried over",
     {Start("A", 300, 3), Play(100), Start("B", 300, 0), Play(149.5)},
     {}},
    {"a file changed under the same index starts anew",
     {Start("A", 300, 2), Play(140), Start("B", 300, 2), Play(20)},
     {}},
    {"the list reordered under the playing file plays on",
     {Start("A", 300, 5), Play(100), MoveInList(4), Play(49.5)},
     {{"A", 0}}},
    {"a state neither playing nor paused still counts what was played",
     {Start("A", 300), PlayOddState(150)},
     {{"A", 0}}},
    {"a stop ends the play", {Start("A", 300), Play(100), Stop(), Start("A", 300), Play(100)}, {}},
    {"a player gone mid-track: what counted stays, nothing more is invented",
     {Start("A", 300), Play(160), Gone(10), Start("A", 300), Play(100)},
     {{"A", 0}}},
    {"a player gone before it counted: the time before is lost",
     {Start("A", 300), Play(100), Gone(5), Play(100)},
     {}},
    {"a hung player that plays on counts what it played",
     {Start("A", 300), Play(100), Hang(30), Play(20)},
     {{"A", 0}}},
    {"a hung player that stood still adds nothing",
     {Start("A", 300), Play(100), HangStill(30), Play(49.5)},
     {}},
    {"the wall clock set back mid-track: the start stays",
     {Start("A", 300), Play(60), ShiftWall(-3600), Play(90)},
     {{"A", 0}}},
    {"the wall clock set forward mid-track: the start stays",
     {Start("A", 300), Play(60), ShiftWall(7200), Play(90)},
     {{"A", 0}}},
    {"asleep mid-track adds nothing", {Start("A", 300), Play(100), Sleep(3600), Play(49.5)}, {}},
    {"asleep mid-track, then played to half",
     {Start("A", 300), Play(100), Sleep(3600), Play(50)},
     {{"A", 0}}},
    {"asleep with the steady clock stopped too",
     {Start("A", 300), Play(100), SleepFrozen(3600), Play(50)},
     {{"A", 0}}},
    {"a stale reading after a pause is not a second play",
     {Start("A", 600), Play(250), Pause(10), Stale(), Play(350)},
     {{"A", 0}}},
    {"a track begun before the first reading dates from its start",
     {JoinAt("A", 300, 100), Play(150)},
     {{"A", -100}}},
};

TEST(ListenRule, EachTimelineGivesItsListensAndNoMore) {
    for (const TimelineCase& timeline : kTimelines) {
        Timeline player;
        for (const Step& step : timeline.steps)
            player.Run(step);
        EXPECT_EQ(player.Heard(), timeline.listens) << timeline.what;
    }
}

TEST(ListenRule, AListenCarriesTheLatestTextsAndWhatWasPlayed) {
    ListenRule rule;
    PlaySample sample = Reading(5000, kWallBaseMs + 2500, SampleReach::Answering);
    sample.texts = {"C:\\Music\\A.flac", "Title", "Artist", "", "", 0};
    sample.playState = PS_PLAYING;
    sample.positionMs = 2500;
    sample.lengthMs = 0; // not yet known
    ASSERT_FALSE(rule.Take(sample));

    sample.texts.album = "Album"; // the file's tags read meanwhile
    sample.texts.albumArtist = "Various";
    sample.texts.albumTrack = 7;
    sample.lengthMs = 200000;
    sample.monotonicMs += 100000;
    sample.wallMs += 100000;
    sample.positionMs += 100000;
    const auto listen = rule.Take(sample);
    ASSERT_TRUE(listen);
    EXPECT_EQ(listen->texts.album, "Album");
    EXPECT_EQ(listen->texts.albumArtist, "Various");
    EXPECT_EQ(listen->texts.albumTrack, 7u);
    EXPECT_EQ(listen->lengthMs, 200000);
    EXPECT_EQ(listen->playedMs, 100000);
    EXPECT_EQ(listen->startedAt, kWallBaseSeconds);
}

TEST(ListenRule, ReadingsWithoutATrackStartNothing) {
    ListenRule rule;
    PlaySample sample = Reading(0, kWallBaseMs, SampleReach::Answering);
    sample.playState = PS_PLAYING;
    for (int reading = 0; reading < 1000; ++reading) {
        sample.monotonicMs += kReadingMs;
        sample.positionMs += kReadingMs;
        EXPECT_FALSE(rule.Take(sample));
    }
}

} // namespace
