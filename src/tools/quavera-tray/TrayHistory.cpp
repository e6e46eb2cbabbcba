/*
 * Turns each reading of the player into a sample and runs it through two judges: starts_ reports a
 * new track to the hook, and rule_ decides when a listen counts. A counted listen goes to the
 * writer together with the queues switched on at that moment. Start must have set up the writer
 * before readings arrive, and Stop ends the readings before it lets the writer go.
 */
#include "TrayHistory.h"

#include "HistoryPlace.h"
#include "TestSeams.h"

#include <chrono>

namespace {

// How long the end waits for the last listens to reach the disk.
constexpr std::chrono::milliseconds kCommitBound{3000};

std::int64_t MillisecondsOf(std::chrono::nanoseconds since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// A player that is there but gave no status counts as hung.
SampleReach ReachOf(const PlayerReading& reading) {
    if (reading.reach == PlayerReach::Absent)
        return SampleReach::Absent;
    return reading.status ? SampleReach::Answering : SampleReach::Hung;
}

PlaySample SampleAtRealSpeed(const PlayerReading& reading) {
    PlaySample sample;
    sample.monotonicMs = MillisecondsOf(reading.readAt.time_since_epoch());
    sample.wallMs = MillisecondsOf(reading.wallAt.time_since_epoch());
    sample.reach = ReachOf(reading);
    // Without a status there is nothing more to fill in; the sample carries just its times and
    // reach.
    if (!reading.status)
        return sample;
    const PlayerStatus& status = *reading.status;
    sample.texts = {status.file,
                    status.title,
                    status.artist,
                    status.details.album,
                    status.details.albumArtist,
                    status.details.albumTrack};
    sample.listIndex = status.track;
    sample.playState = status.playState;
    sample.positionMs = status.positionMs;
    sample.lengthMs = status.lengthMs;
    return sample;
}

// A clock sped up for the tests scales every length of time the rule sees; the wall clock moves
// with it so that the start it stamps stays the real one.
void SpeedUp(PlaySample& sample, int factor) {
    // wallMs must be moved before positionMs is scaled. At factor 10 and position 2000, the wall
    // clock gains 9 * 2000 = 18000 and the position becomes 20000; wall minus position is then
    // still 2000 ms before the reading, the real start.
    sample.monotonicMs *= factor;
    sample.wallMs += (std::int64_t)(factor - 1) * sample.positionMs;
    sample.positionMs *= factor;
    sample.lengthMs *= factor;
}

} // namespace

PlaySample SampleOf(const PlayerReading& reading) {
    PlaySample sample = SampleAtRealSpeed(reading);
    if (const int factor = TestClockFactor(); factor > 1)
        SpeedUp(sample, factor);
    return sample;
}

bool TrayHistory::Start(ListenHooks hooks, std::string& error) {
    if (!HistoryPath(true, path_, error))
        return false;
    hooks_ = std::move(hooks);
    writer_ = std::make_unique<HistoryWriter>(path_, hooks_.written);
    // Comes last because Take may run on the feed's thread from here on, and it uses hooks_ and
    // writer_.
    subscription_ = feed_.Subscribe([this](const PlayerReading& reading) { Take(reading); });
    return true;
}

// Can be called again, or without a successful Start: subscription_ 0 and a null writer_ are
// skipped. The destructor relies on this.
void TrayHistory::Stop() {
    if (subscription_ != 0)
        feed_.Unsubscribe(subscription_);
    subscription_ = 0;
    if (writer_)
        writer_->WaitWritten(kCommitBound);
    writer_.reset();
}

void TrayHistory::Take(const PlayerReading& reading) {
    const PlaySample sample = SampleOf(reading);
    // The hook is optional, and calling an empty std::function would throw.
    if (const std::optional<Listen> started = starts_.Take(sample); started && hooks_.trackStarted)
        hooks_.trackStarted(*started);
    const std::optional<Listen> listen = rule_.Take(sample);
    if (!listen)
        return;
    // May stay empty: the listen is still written to the history, just queued for no service.
    std::vector<Service> queues;
    if (listenBrainzQueued_)
        queues.push_back(Service::ListenBrainz);
    if (lastFmQueued_)
        queues.push_back(Service::LastFm);
    writer_->Add(*listen, queues);
}
