// What the simulated player is doing: its lists, play state, clock and settings.
// Pure state with no windows, so every rule of the player sits in one place.
#pragma once

#include "PlayList.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayerVersion {
    int major = 5;
    int minor = 1;
    int build = 10;
};

class PlayerModel {
public:
    PlayerModel(PlayList fileList, std::string driveLetters, PlayerVersion version, uint64_t nowMs);

    // Moves the clock to nowMs: while playing the position grows, and a track
    // that reaches its end gives way to the next one as the modes say.
    void Advance(uint64_t nowMs);

    // Commands. Those that can refuse their input return false and change nothing.
    bool PlayPause();
    bool PlayEntry(int number); // from 1
    void Stop();
    bool Previous();
    bool Next();
    bool Rewind();
    bool FastForward();
    bool Seek(int seconds);
    bool SetVolume(int volume);
    void ToggleMute();
    bool SetRepeat(int index);        // 0..2
    bool SetRandom(int index);        // 0..2
    bool SetMediaMode(int mediaMode); // MEDIA_FILE or MEDIA_DISC
    bool SelectDrive(int letter);
    void Open();
    bool Eject();

    int PlayState() const { return playState_; }
    int TrackNumber() const { return list_.empty() ? 0 : current_ + 1; }
    int TrackCount() const { return static_cast<int>(list_.size()); }
    int PositionMs() const { return positionMs_; }
    int LengthMs() const { return list_.empty() ? 0 : list_[current_].lengthMs; }
    int Volume() const { return volume_; }
    bool Muted() const { return muted_; }
    int RepeatIndex() const { return repeat_; }
    int RandomIndex() const { return random_; }
    int MediaMode() const { return mediaMode_; }
    int CurrentDriveLetter() const;
    bool DiscLoaded() const;
    const std::string& DriveLetters() const { return drives_; }
    const PlayerVersion& Version() const { return version_; }
    int ListGeneration() const { return generation_; }
    int OpenCount() const { return openCount_; }
    int EjectCount() const { return ejectCount_; }

    // Texts of the current track (empty with an empty list) and of the list.
    Track CurrentTrack() const;
    std::vector<std::string> TrackListTexts() const;
    std::string ListKey() const;

    static constexpr int SKIP_MS = 5000;
    static constexpr int MAX_VOLUME = 100;

private:
    void RebuildList();
    void GoToTrack(int index);
    void TrackEnded();
    int NextIndex();
    int RandomOtherIndex();

    PlayList fileList_;
    std::string drives_;
    std::vector<bool> discIn_;
    PlayerVersion version_;
    PlayList list_;
    int current_ = 0;
    int positionMs_ = 0;
    int playState_;
    int volume_ = 80;
    bool muted_ = false;
    int repeat_ = 0;
    int random_ = 0;
    int mediaMode_;
    int currentDrive_ = 0;
    int generation_ = 0;
    int openCount_ = 0;
    int ejectCount_ = 0;
    uint64_t clockMs_;
    uint32_t randomState_ = 0x2545F491u;
};
