/*
 * Builds the JSON object of one listen with its members in the order written here, which
 * ordered_json keeps; the start time appears twice, as seconds and as text.
 */
#include "ListenObject.h"

#include "UtcTime.h"

nlohmann::ordered_json ListenObject(const Listen& listen) {
    return {{"listened_at", listen.startedAt},
            {"listened_at_utc", UtcText(listen.startedAt)},
            {"artist", listen.texts.artist},
            {"title", listen.texts.title},
            {"album", listen.texts.album},
            {"album_artist", listen.texts.albumArtist},
            {"track_number", listen.texts.albumTrack},
            {"length_ms", listen.lengthMs},
            {"played_ms", listen.playedMs},
            {"file", listen.texts.file}};
}
