/*
 * Answers queries by code: each row reads the model and gives its result as the message's return
 * value. Numbers are returned directly. Texts and lists cannot travel that way, so their rows
 * build a payload and send it as a WM_COPYDATA record to the reply window, and the return value
 * only says whether it was sent. The model is const here, so a query cannot change the player; the
 * caller must bring its clock up to date first.
 */
#include "PlayerQueries.h"

#include "QuaveraProtocol.h"
#include "RecordBuilding.h"
#include "RecordSender.h"

namespace {

// Prompting queries send their record before they return, so the record
// reaches the client while it still waits in its own send.
LRESULT Send(const QueryContext& c, ULONG_PTR kind, std::string payload) {
    // TRUE means that the target was a window and the send was made; SendRecord does not pass on
    // the client's own answer.
    return SendRecord(c.self, c.reply, kind, std::move(payload)) ? TRUE : FALSE;
}

const PlayerQuery QUERIES[] = {
    {PQ_PLAY_STATE, "PQ_PLAY_STATE",
     [](const QueryContext& c) -> LRESULT { return c.model.PlayState(); }},
    {PQ_RANDOM_MODE, "PQ_RANDOM_MODE",
     [](const QueryContext& c) -> LRESULT { return c.model.RandomIndex(); }},
    {PQ_REPEAT_MODE, "PQ_REPEAT_MODE",
     [](const QueryContext& c) -> LRESULT { return c.model.RepeatIndex(); }},
    {PQ_TRACK_COUNT, "PQ_TRACK_COUNT",
     [](const QueryContext& c) -> LRESULT { return c.model.TrackCount(); }},
    {PQ_TRACK_NUMBER, "PQ_TRACK_NUMBER",
     [](const QueryContext& c) -> LRESULT { return c.model.TrackNumber(); }},
    {PQ_POSITION, "PQ_POSITION",
     [](const QueryContext& c) -> LRESULT { return c.model.PositionMs(); }},
    {PQ_LENGTH, "PQ_LENGTH", [](const QueryContext& c) -> LRESULT { return c.model.LengthMs(); }},
    {PQ_SEND_FILENAME, "PQ_SEND_FILENAME",
     [](const QueryContext& c) -> LRESULT {
         // With an empty list CurrentTrack gives empty strings, so the client still gets a record,
         // holding just one NUL.
         return Send(c, CD_FILENAME, TextPayload(c.model.CurrentTrack().file));
     }},
    {PQ_SEND_TITLE, "PQ_SEND_TITLE",
     [](const QueryContext& c) -> LRESULT {
         return Send(c, CD_TITLE, TextPayload(c.model.CurrentTrack().title));
     }},
    {PQ_SEND_ARTIST, "PQ_SEND_ARTIST",
     [](const QueryContext& c) -> LRESULT {
         return Send(c, CD_ARTIST, TextPayload(c.model.CurrentTrack().artist));
     }},
    {PQ_SEND_TRACKLIST, "PQ_SEND_TRACKLIST",
     [](const QueryContext& c) -> LRESULT {
         return Send(c, CD_TRACKLIST, DoubleZeroPayload(c.model.TrackListTexts()));
     }},
    {PQ_SEND_LISTKEY, "PQ_SEND_LISTKEY",
     [](const QueryContext& c) -> LRESULT {
         return Send(c, CD_LISTKEY, TextPayload(c.model.ListKey()));
     }},
    {PQ_CURRENT_DRIVE, "PQ_CURRENT_DRIVE",
     [](const QueryContext& c) -> LRESULT { return c.model.CurrentDriveLetter(); }},
    {PQ_SEND_DRIVES, "PQ_SEND_DRIVES",
     [](const QueryContext& c) -> LRESULT {
         // These bytes carry no terminator, so the client has to take the number of drives from
         // the record's size.
         return Send(c, CD_DRIVES, DrivesPayload(c.model.DriveLetters()));
     }},
    {PQ_MUTE, "PQ_MUTE", [](const QueryContext& c) -> LRESULT { return c.model.Muted() ? 1 : 0; }},
    {PQ_VOLUME, "PQ_VOLUME", [](const QueryContext& c) -> LRESULT { return c.model.Volume(); }},
    {PQ_MEDIA_MODE, "PQ_MEDIA_MODE",
     [](const QueryContext& c) -> LRESULT { return c.model.MediaMode(); }},
    {PQ_VERSION_MAJOR, "PQ_VERSION_MAJOR",
     [](const QueryContext& c) -> LRESULT { return c.model.Version().major; }},
    {PQ_VERSION_MINOR, "PQ_VERSION_MINOR",
     [](const QueryContext& c) -> LRESULT { return c.model.Version().minor; }},
    {PQ_VERSION_BUILD, "PQ_VERSION_BUILD",
     [](const QueryContext& c) -> LRESULT { return c.model.Version().build; }},
};

} // namespace

// The rows live in a static table, so the returned pointer stays valid while the program runs.
const PlayerQuery* FindPlayerQuery(int code) {
    for (const PlayerQuery& query : QUERIES)
        if (query.code == code)
            return &query;
    return nullptr;
}
