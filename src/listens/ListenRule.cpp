#include "ListenRule.h"

#include "QuaveraProtocol.h"

#include <algorithm>

namespace {

// How far the position may run ahead of the steady clock between two readings and still be
// playing (the position and the time are not read at the same instant); more is a seek.
constexpr std::int64_t kReadingSlackMs = 250;
// A position this close to the start, reached by moving back, is the track begun again.
constexpr int kNearStartMs = 10000;
// A move back smaller than this is the player's own jitter, not a seek.
constexpr int kBackwardMs = 1000;

std::string PlayKey(const TrackTexts& texts) {
    if (!texts.file.empty())
        return "f" + texts.file;
    if (texts.title.empty() && texts.artist.empty())
        return "";
    return "t" + texts.title + '\n' + texts.artist;
}

bool IsHalted(int playState) {
    return playState == PS_PAUSED || playState == PS_STOPPED;
}

std::int64_t StartSeconds(const PlaySample& sample) {
    const std::int64_t startMs = sample.wallMs - std::max(sample.positionMs, 0);
    return startMs >= 0 ? startMs / 1000 : -((-startMs + 999) / 1000);
}

} // namespace

std::optional<Listen> ListenRule::Take(const PlaySample& sample) {
    if (sample.reach == SampleReach::Hung)
        return std::nullopt; // the next answer is measured against the last one
    const std::string key = sample.reach == SampleReach::Answering ? PlayKey(sample.texts) : "";
    if (key.empty() || sample.playState == PS_STOPPED) {
        play_.reset();
        restart_.reset();
        return std::nullopt;
    }
    if (!play_ || play_->key != key) {
        play_ = Begin(sample);
        restart_.reset();
        return std::nullopt;
    }
    if (restart_) {
        if (ContinuesFrom(*restart_, sample))
            play_ = Begin(*restart_);
        restart_.reset();
    } else if (JumpsBackToStart(sample)) {
        restart_ = sample;
        return std::nullopt;
    }
    Advance(*play_, sample);
    if (play_->counted || !Counts(*play_))
        return std::nullopt;
    play_->counted = true;
    return Listen{sample.texts, play_->lengthMs, play_->playedMs, play_->startedAt};
}

ListenRule::Play ListenRule::Begin(const PlaySample& sample) {
    Play play;
    play.key = PlayKey(sample.texts);
    play.listIndex = sample.listIndex;
    play.startedAt = StartSeconds(sample);
    play.lengthMs = std::max(sample.lengthMs, 0);
    play.lastMonotonicMs = sample.monotonicMs;
    play.lastPositionMs = sample.positionMs;
    play.lastPlayState = sample.playState;
    return play;
}

void ListenRule::Advance(Play& play, const PlaySample& sample) {
    const std::int64_t elapsed = sample.monotonicMs - play.lastMonotonicMs;
    const std::int64_t moved = std::int64_t{sample.positionMs} - play.lastPositionMs;
    const bool halted = IsHalted(play.lastPlayState) && IsHalted(sample.playState);
    if (elapsed > 0 && moved > 0 && !halted)
        play.playedMs += moved <= elapsed + kReadingSlackMs ? moved : elapsed;
    if (sample.lengthMs > 0)
        play.lengthMs = sample.lengthMs;
    play.listIndex = sample.listIndex;
    play.lastMonotonicMs = sample.monotonicMs;
    play.lastPositionMs = sample.positionMs;
    play.lastPlayState = sample.playState;
}

bool ListenRule::Counts(const Play& play) {
    if (play.lengthMs == 0)
        return play.playedMs >= kAlwaysEnoughMs;
    if (play.lengthMs <= kNeverCountsMs)
        return false;
    return play.playedMs >= kAlwaysEnoughMs || 2 * play.playedMs >= play.lengthMs;
}

bool ListenRule::JumpsBackToStart(const PlaySample& sample) const {
    const bool back = sample.positionMs <= kNearStartMs &&
                      sample.positionMs < play_->lastPositionMs - kBackwardMs;
    return back && (play_->counted || sample.listIndex != play_->listIndex);
}

bool ListenRule::ContinuesFrom(const PlaySample& earlier, const PlaySample& sample) const {
    const std::int64_t elapsed =
        std::max<std::int64_t>(sample.monotonicMs - earlier.monotonicMs, 0);
    const std::int64_t moved = std::int64_t{sample.positionMs} - earlier.positionMs;
    return moved >= -kBackwardMs && moved <= elapsed + kReadingSlackMs;
}
