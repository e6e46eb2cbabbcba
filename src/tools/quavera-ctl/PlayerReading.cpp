/*
 * Turns the player's answers into UTF-8 texts and plain values. Numbers are the result of the
 * query itself, while texts and lists arrive as records in the session's inbox, so these reads ask
 * first and then take the record of the matching kind. Nothing here reports a failure: a record
 * that did not come is an empty payload, and the callers ask PlayerSession::Reach before they use
 * the result.
 */
#include "PlayerReading.h"

#include "AnsiText.h"
#include "QuaveraProtocol.h"
#include "RecordPayload.h"
#include "VersionAnswer.h"
#include "XDoubleZeroString.h"

namespace {

// The length is passed explicitly, so the copy does not depend on finding a terminator.
std::string Utf8Of(const CString& ansi) {
    return AnsiToUtf8(std::string((const char*)ansi, ansi.GetLength()));
}

std::string TextRecord(PlayerSession& session, LPARAM query, ULONG_PTR kind) {
    // Record gives what has come since Connect, so the query has to go out first.
    session.Ask(query);
    const std::string payload = session.Record(kind);
    return Utf8Of(RecordText(payload.data(), payload.size()));
}

} // namespace

// Each query carries the tool's window or none, as the panel's refresh sends it.
PlayerStatus ReadStatus(PlayerSession& session) {
    // Each field is a query of its own, so the values are taken one after another and not at a
    // single instant.
    PlayerStatus s;
    s.file = TextRecord(session, PQ_SEND_FILENAME, CD_FILENAME);
    s.title = TextRecord(session, PQ_SEND_TITLE, CD_TITLE);
    s.artist = TextRecord(session, PQ_SEND_ARTIST, CD_ARTIST);
    s.track = session.Ask(PQ_TRACK_NUMBER);
    s.tracks = session.Ask(PQ_TRACK_COUNT);
    s.playState = session.Ask(PQ_PLAY_STATE);
    s.positionMs = session.Ask(PQ_POSITION);
    s.lengthMs = session.Ask(PQ_LENGTH);
    s.volume = session.Ask(PQ_VOLUME);
    s.muted = session.Ask(PQ_MUTE) != 0;
    s.repeat = session.AskPlain(PQ_REPEAT_MODE);
    s.random = session.AskPlain(PQ_RANDOM_MODE);
    s.media = session.AskPlain(PQ_MEDIA_MODE);
    s.drive = session.AskPlain(PQ_CURRENT_DRIVE);
    s.versionMajor = VersionPart(session.AskPlain(PQ_VERSION_MAJOR));
    s.versionMinor = VersionPart(session.AskPlain(PQ_VERSION_MINOR));
    s.versionBuild = VersionPart(session.AskPlain(PQ_VERSION_BUILD));
    return s;
}

std::vector<std::string> ReadTrackTexts(PlayerSession& session) {
    session.Ask(PQ_SEND_TRACKLIST);
    const std::string payload = session.Record(CD_TRACKLIST);
    XDoubleZeroString list;
    ReadTrackList(payload.data(), payload.size(), list);
    std::vector<std::string> texts;
    // The order of the list is kept; TrackLines numbers the entries by it.
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(AnsiToUtf8(list.GetAt(i)));
    return texts;
}

// The current drive is the entry whose byte, read as signed, equals the answer, as in the panel.
std::vector<DriveEntry> ReadDrives(PlayerSession& session) {
    session.Ask(PQ_SEND_DRIVES);
    const std::string payload = session.Record(CD_DRIVES);
    // Asked once ahead of the loop, so all entries are compared with the same answer. An answer
    // that matches no entry leaves every drive unmarked.
    const long current = session.AskPlain(PQ_CURRENT_DRIVE);
    std::vector<DriveEntry> drives;
    for (const DriveItem& item : ReadDriveItems(payload.data(), payload.size()))
        drives.push_back(DriveEntry{Utf8Of(item.text), item.data == current});
    return drives;
}
