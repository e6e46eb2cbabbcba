/*
 * Builds the text of the main window from the player model: a mode line, a play line, the track's
 * file, title and artist, and a settings line. Small helpers each format one line, and
 * DescribeState joins them with line breaks but puts none after the last.
 */
#include "StateText.h"

#include "PlayerFacts.h"
#include "TextFormat.h"

namespace {

using namespace PlayerFacts;

// The model holds only the three states.
const char* StateName(int state) {
    const char* name = PlayStateName(state);
    return name ? name : "Stopped";
}

// Whole seconds, rounded down, with no hours: 754321 ms is 754 s and shows as 12:34, and an hour
// shows as 60:00.
std::string Clock(int milliseconds) {
    int seconds = milliseconds / 1000;
    return Format("%02d:%02d", seconds / 60, seconds % 60);
}

std::string ModeLine(const PlayerModel& m) {
    // Without drives the letter is 0, and printing that with %c would end the string early, so
    // "none" is shown instead.
    std::string drive = m.CurrentDriveLetter() ? Format("%c:", m.CurrentDriveLetter()) : "none";
    return Format("%s mode   drives %s   current %s%s   list key %s",
                  m.MediaMode() == MEDIA_DISC ? "Disc" : "File",
                  m.DriveLetters().empty() ? "none" : m.DriveLetters().c_str(), drive.c_str(),
                  m.DiscLoaded() ? "" : " (no disc)", m.ListKey().c_str());
}

std::string PlayLine(const PlayerModel& m) {
    return Format("%s   track %d of %d   %s / %s", StateName(m.PlayState()), m.TrackNumber(),
                  m.TrackCount(), Clock(m.PositionMs()).c_str(), Clock(m.LengthMs()).c_str());
}

std::string SettingsLine(const PlayerModel& m) {
    const PlayerVersion& v = m.Version();
    // The repeat and random indexes pick names straight from their tables without a check, so the
    // model must keep them in range.
    return Format("volume %d%s   %s   %s   version %d.%d.%d", m.Volume(),
                  m.Muted() ? " (muted)" : "", kRepeatModeNames[m.RepeatIndex()],
                  kRandomModeNames[m.RandomIndex()], v.major, v.minor, v.build);
}

} // namespace

std::string DescribeState(const PlayerModel& model) {
    Track track = model.CurrentTrack();
    return ModeLine(model) + "\n" + PlayLine(model) + "\nFile: " + track.file +
           "\nTitle: " + track.title + "\nArtist: " + track.artist + "\n" + SettingsLine(model);
}
