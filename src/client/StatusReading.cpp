/*
 * Collects the player's state through a session from two sources: numbers returned by the queries
 * themselves, and records that arrive in the session's inbox. Each read therefore asks first and
 * fetches the record afterwards. Record payloads are parsed as ANSI bytes, and the resulting texts
 * are then converted to UTF-8. Nothing here tests whether the player answered; a caller learns
 * that from the session's Reach.
 */
#include "StatusReading.h"

#include "AnsiText.h"
#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "RecordParsing.h"
#include "VersionAnswer.h"
#include "XDoubleZeroString.h"

#include <map>

namespace {

std::string Utf8Of(const CString& ansi) {
    // Passing the length keeps any NUL inside the text from cutting it short.
    return AnsiToUtf8(std::string((const char*)ansi, ansi.GetLength()));
}

std::string RecordedText(const PlayerSession& session, ULONG_PTR kind) {
    const std::string payload = session.Record(kind);
    return Utf8Of(RecordText(payload.data(), payload.size()));
}

// The panel's refresh, query for query: the player sees a client read as it sees a tick.
std::map<long, long> RefreshAnswers(PlayerSession& session) {
    std::map<long, long> answers;
    for (const PlayerFacts::RefreshQuery& query : PlayerFacts::kRefreshQueries)
        answers[query.code] =
            query.carriesReplyWindow ? session.Ask(query.code) : session.AskPlain(query.code);
    return answers;
}

} // namespace

PlayerStatus ReadStatus(PlayerSession& session) {
    // Has to come before the RecordedText calls, since the queries that carry the reply window
    // bring the records.
    std::map<long, long> answers = RefreshAnswers(session);
    PlayerStatus s;
    s.file = RecordedText(session, CD_FILENAME);
    s.title = RecordedText(session, CD_TITLE);
    s.artist = RecordedText(session, CD_ARTIST);
    // operator[] gives 0 for a code that was not asked, so kRefreshQueries must list each code
    // read from the map here.
    s.track = answers[PQ_TRACK_NUMBER];
    s.tracks = answers[PQ_TRACK_COUNT];
    s.volume = answers[PQ_VOLUME];
    s.muted = answers[PQ_MUTE] != 0;
    s.lengthMs = answers[PQ_LENGTH];
    s.positionMs = answers[PQ_POSITION];
    s.playState = answers[PQ_PLAY_STATE];
    s.repeat = answers[PQ_REPEAT_MODE];
    s.random = answers[PQ_RANDOM_MODE];
    // Media, drive and version are asked separately, not taken from the refresh answers.
    s.media = session.AskPlain(PQ_MEDIA_MODE);
    s.drive = session.AskPlain(PQ_CURRENT_DRIVE);
    ReadVersion(session, s);
    return s;
}

// Works on its own after Connect and leaves the other fields of the status as they were.
void ReadVersion(PlayerSession& session, PlayerStatus& status) {
    status.versionMajor = VersionPart(session.AskPlain(PQ_VERSION_MAJOR));
    status.versionMinor = VersionPart(session.AskPlain(PQ_VERSION_MINOR));
    status.versionBuild = VersionPart(session.AskPlain(PQ_VERSION_BUILD));
}

std::vector<std::string> ReadTrackTexts(PlayerSession& session) {
    // The list comes back as a record, so the returned number is not used.
    session.Ask(PQ_SEND_TRACKLIST);
    const std::string payload = session.Record(CD_TRACKLIST);
    XDoubleZeroString list;
    ReadTrackList(payload.data(), payload.size(), list);
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(AnsiToUtf8(list.GetAt(i)));
    return texts;
}

std::vector<DriveEntry> ReadDrives(PlayerSession& session) {
    session.Ask(PQ_SEND_DRIVES);
    const std::string payload = session.Record(CD_DRIVES);
    // Asked once, so all entries are compared with the same answer.
    const long current = session.AskPlain(PQ_CURRENT_DRIVE);
    std::vector<DriveEntry> drives;
    for (const DriveItem& item : ReadDriveItems(payload.data(), payload.size()))
        drives.push_back(DriveEntry{Utf8Of(item.text), IsCurrentDrive(item.data, current)});
    return drives;
}
