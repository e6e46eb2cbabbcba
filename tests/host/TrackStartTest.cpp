// When a "playing now" notice goes: timelines of readings, each row with the tracks whose start
// it must tell, in order, and no others.
#include "QuaveraProtocol.h"
#include "TrackStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A whole number of seconds, so that dividing it by 1000 in Told loses nothing.
constexpr std::int64_t kWallBaseMs = 1767225600000; // 2026-01-01 00:00:00 UTC

struct Reading {
    SampleReach reach;
    const char* title;
    int index;
    int playState;
    int positionMs;
};

// The index comes last because few rows need it; it tells apart two entries of the list that hold
// the same file.
Reading Playing(const char* title, int positionMs = 0, int index = 0) {
    return {SampleReach::Answering, title, index, PS_PLAYING, positionMs};
}
Reading Paused(const char* title, int positionMs) {
    return {SampleReach::Answering, title, 0, PS_PAUSED, positionMs};
}
Reading Stopped(const char* title) {
    return {SampleReach::Answering, title, 0, PS_STOPPED, 0};
}
// Neither reading has a title, so Told gives them empty texts.
const Reading kHung = {SampleReach::Hung, "", 0, 0, 0};
const Reading kGone = {SampleReach::Absent, "", 0, 0, 0};

struct Timeline {
    const char* what;
    std::vector<Reading> readings;
    std::vector<std::string> told; // "title@seconds after the base"
};

// Feeds the readings to a single TrackStart, ten seconds apart, and notes each start it reports.
// The third reading of a row is thus taken at second 20.
std::vector<std::string> Told(const std::vector<Reading>& readings) {
    TrackStart watch;
    std::vector<std::string> told;
    std::int64_t wallMs = kWallBaseMs;
    for (const Reading& reading : readings) {
        PlaySample sample;
        // Starts at 0 and advances in step with the wall clock, so the two never disagree here.
        sample.monotonicMs = wallMs - kWallBaseMs;
        sample.wallMs = wallMs;
        sample.reach = reading.reach;
        sample.texts = {std::string("C:\\Music\\") + reading.title + ".mp3",
                        reading.title,
                        *reading.title ? "Artist" : "",
                        "",
                        "",
                        0};
        // With an empty title the path above would still be "C:\Music\.mp3", so all texts are
        // cleared to make a reading that really has none.
        if (!*reading.title)
            sample.texts = {};
        sample.listIndex = reading.index;
        sample.playState = reading.playState;
        sample.positionMs = reading.positionMs;
        sample.lengthMs = 200000;
        // Most readings give no Listen. One that does is the notice of a start, so its played time
        // is still 0.
        if (const std::optional<Listen> listen = watch.Take(sample)) {
            EXPECT_EQ(listen->playedMs, 0);
            EXPECT_EQ(listen->lengthMs, 200000);
            // startedAt is in seconds and the base in milliseconds. A first reading at position
            // 25000 puts the start 25 seconds before the base, hence "A@-25".
            told.push_back(listen->texts.title + "@" +
                           std::to_string(listen->startedAt - kWallBaseMs / 1000));
        }
        wallMs += 10000;
    }
    return told;
}

TEST(TrackStart, TellsEachTrackThatStartsOnce) {
    // A pause or hung readings don't end a track, but a stop or a missing player does, so the same
    // title is then told again. A track first seen paused is told when it plays, at second 10 in
    // that row.
    const Timeline timelines[] = {
        {"one track played on", {Playing("A"), Playing("A", 10000), Playing("A", 20000)}, {"A@0"}},
        {"the next track", {Playing("A"), Playing("B")}, {"A@0", "B@10"}},
        {"joined mid-track: its start is before the reading", {Playing("A", 25000)}, {"A@-25"}},
        {"a pause and play on", {Playing("A"), Paused("A", 10000), Playing("A", 10000)}, {"A@0"}},
        {"first read paused, then played", {Paused("A", 0), Playing("A", 0)}, {"A@10"}},
        {"hung readings between", {Playing("A"), kHung, kHung, Playing("A", 30000)}, {"A@0"}},
        {"stopped and played again", {Playing("A"), Stopped("A"), Playing("A")}, {"A@0", "A@20"}},
        {"the player gone and back", {Playing("A"), kGone, Playing("A")}, {"A@0", "A@20"}},
        {"the same file at another place in the list",
         {Playing("A", 0, 0), Playing("A", 0, 3)},
         {"A@0", "A@10"}},
        {"nothing to tell: no texts, stopped, no player",
         {Playing(""), Stopped("A"), kGone, kHung},
         {}},
    };
    for (const Timeline& timeline : timelines)
        EXPECT_EQ(Told(timeline.readings), timeline.told) << timeline.what;
}

} // namespace
