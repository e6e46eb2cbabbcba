/*
 * Keeps the player's state and moves it on by the time the caller passes in. Advance adds the
 * elapsed time to the position and, at a track's end, lets TrackEnded choose what follows from the
 * repeat and random modes. Commands do not move the clock, so Advance must run before them for the
 * time so far to count under the old state. Changes of source go through RebuildList, which
 * replaces the list and stops playback, so a playing model has a non-empty list.
 */
#include "PlayerModel.h"

#include "QuaveraProtocol.h"

#include <algorithm>

namespace {

constexpr int MODE_COUNT = 3;
constexpr int REPEAT_THIS = 1;
constexpr int REPEAT_ALL = 2;
constexpr int RANDOM_ON = 1;

bool IsModeIndex(int index) {
    return index >= 0 && index < MODE_COUNT;
}

} // namespace

// discIn_ takes its size from the member drives_, not from the moved-from parameter; this works
// because drives_ is declared first and so initialised first.
PlayerModel::PlayerModel(PlayList fileList, std::string driveLetters, PlayerVersion version,
                         uint64_t nowMs)
    : fileList_(std::move(fileList)), drives_(std::move(driveLetters)),
      discIn_(drives_.size(), true), version_(version), playState_(PS_STOPPED),
      mediaMode_(MEDIA_FILE), clockMs_(nowMs) {
    RebuildList();
}

void PlayerModel::Advance(uint64_t nowMs) {
    uint64_t elapsed = nowMs > clockMs_ ? nowMs - clockMs_ : 0;
    clockMs_ = nowMs;
    if (playState_ != PS_PLAYING)
        return;
    uint64_t position = positionMs_ + elapsed;
    // One long step can pass several track ends. At 210000 ms of a 214000 ms track, 10 more
    // seconds give 220000, so 6000 ms carry over into the next track. A track without length would
    // never use up the time, so it stops playback instead.
    while (playState_ == PS_PLAYING && position >= static_cast<uint64_t>(LengthMs())) {
        if (LengthMs() <= 0) {
            Stop();
            break;
        }
        position -= LengthMs();
        TrackEnded();
    }
    positionMs_ = playState_ == PS_PLAYING ? static_cast<int>(position) : 0;
}

bool PlayerModel::PlayPause() {
    if (list_.empty())
        return false;
    playState_ = playState_ == PS_PLAYING ? PS_PAUSED : PS_PLAYING;
    return true;
}

bool PlayerModel::PlayEntry(int number) {
    if (number < 1 || number > TrackCount())
        return false;
    GoToTrack(number - 1);
    playState_ = PS_PLAYING;
    return true;
}

void PlayerModel::Stop() {
    playState_ = PS_STOPPED;
    positionMs_ = 0;
}

bool PlayerModel::Previous() {
    if (list_.empty())
        return false;
    // Adding the count first keeps the left side from going negative: from the first of 12 tracks,
    // (0 + 12 - 1) % 12 gives index 11, the last.
    GoToTrack((current_ + TrackCount() - 1) % TrackCount());
    return true;
}

bool PlayerModel::Next() {
    if (list_.empty())
        return false;
    // Unlike the end of a track, this wraps to the start whatever the repeat mode.
    GoToTrack(random_ == RANDOM_ON ? RandomOtherIndex() : (current_ + 1) % TrackCount());
    return true;
}

bool PlayerModel::Rewind() {
    if (list_.empty())
        return false;
    positionMs_ = std::max(0, positionMs_ - SKIP_MS);
    return true;
}

bool PlayerModel::FastForward() {
    if (list_.empty())
        return false;
    positionMs_ = std::min(LengthMs(), positionMs_ + SKIP_MS);
    return true;
}

bool PlayerModel::Seek(int seconds) {
    if (list_.empty() || seconds < 0 || seconds > LengthMs() / 1000)
        return false;
    positionMs_ = seconds * 1000;
    return true;
}

bool PlayerModel::SetVolume(int volume) {
    if (volume < 0 || volume > MAX_VOLUME)
        return false;
    volume_ = volume;
    return true;
}

void PlayerModel::ToggleMute() {
    muted_ = !muted_;
}

bool PlayerModel::SetRepeat(int index) {
    if (!IsModeIndex(index))
        return false;
    repeat_ = index;
    return true;
}

bool PlayerModel::SetRandom(int index) {
    if (!IsModeIndex(index))
        return false;
    random_ = index;
    return true;
}

bool PlayerModel::SetMediaMode(int mediaMode) {
    if (mediaMode != MEDIA_FILE && mediaMode != MEDIA_DISC)
        return false;
    if (mediaMode != mediaMode_) {
        mediaMode_ = mediaMode;
        RebuildList();
    }
    return true;
}

bool PlayerModel::SelectDrive(int letter) {
    // The cast may cut a large value down to a valid letter, 0x144 to 'D', so the range check
    // below must also pass before index is used.
    size_t index = drives_.find(static_cast<char>(letter));
    if (letter <= 0 || letter > 0xFF || index == std::string::npos)
        return false;
    if (static_cast<int>(index) != currentDrive_) {
        currentDrive_ = static_cast<int>(index);
        if (mediaMode_ == MEDIA_DISC)
            RebuildList();
    }
    return true;
}

void PlayerModel::Open() {
    ++openCount_;
    if (mediaMode_ == MEDIA_DISC && !drives_.empty())
        discIn_[currentDrive_] = true;
    RebuildList();
}

bool PlayerModel::Eject() {
    if (drives_.empty())
        return false;
    ++ejectCount_;
    discIn_[currentDrive_] = false;
    if (mediaMode_ == MEDIA_DISC)
        RebuildList();
    return true;
}

int PlayerModel::CurrentDriveLetter() const {
    return drives_.empty() ? 0 : static_cast<unsigned char>(drives_[currentDrive_]);
}

bool PlayerModel::DiscLoaded() const {
    return !drives_.empty() && discIn_[currentDrive_];
}

Track PlayerModel::CurrentTrack() const {
    return list_.empty() ? Track{} : list_[current_];
}

std::vector<std::string> PlayerModel::TrackListTexts() const {
    std::vector<std::string> texts;
    for (const Track& track : list_)
        texts.push_back(TrackListText(track));
    return texts;
}

// The generation makes the key change on each rebuild, even when the tracks are the same: "FILE:1"
// after construction, "FILE:2" after a first Open.
std::string PlayerModel::ListKey() const {
    std::string generation = std::to_string(generation_);
    if (mediaMode_ == MEDIA_FILE)
        return "FILE:" + generation;
    std::string drive = drives_.empty() ? std::string("-") : drives_.substr(currentDrive_, 1);
    return "DISC:" + drive + ":" + generation;
}

void PlayerModel::RebuildList() {
    if (mediaMode_ == MEDIA_FILE)
        list_ = fileList_;
    else if (DiscLoaded())
        list_ = DiscTracks(drives_[currentDrive_], currentDrive_);
    else
        list_.clear();
    ++generation_;
    // The old index could lie beyond the end of a shorter list.
    current_ = 0;
    Stop();
}

void PlayerModel::GoToTrack(int index) {
    current_ = index;
    positionMs_ = 0;
}

void PlayerModel::TrackEnded() {
    if (repeat_ == REPEAT_THIS) {
        GoToTrack(current_);
        return;
    }
    int next = NextIndex();
    if (next < 0) {
        Stop();
        return;
    }
    GoToTrack(next);
}

// The track after the current one, or -1 when the list has run out.
int PlayerModel::NextIndex() {
    if (random_ == RANDOM_ON)
        return RandomOtherIndex();
    if (current_ + 1 < TrackCount())
        return current_ + 1;
    return repeat_ == REPEAT_ALL ? 0 : -1;
}

// The step runs from 1 to count - 1, so the current track is not picked again: with 12 tracks,
// index 10 and step 5 give 15 % 12 = 3. The seed is fixed, so the sequence of random numbers is
// the same in each run.
int PlayerModel::RandomOtherIndex() {
    if (TrackCount() < 2)
        return current_;
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    int step = 1 + static_cast<int>(randomState_ % static_cast<uint32_t>(TrackCount() - 1));
    return (current_ + step) % TrackCount();
}
