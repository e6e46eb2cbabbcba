/*
 * Reads a history row into a StoredListen by position alone, so the indexes 0 to 9 must follow the
 * order of kListenColumns: a column moved there must move here.
 */
#include "ListenColumns.h"

StoredListen ReadListen(const Statement& row) {
    StoredListen stored;
    stored.id = row.Integer(0);
    Listen& listen = stored.listen;
    listen.startedAt = row.Integer(1);
    listen.texts.artist = row.Text(2);
    listen.texts.title = row.Text(3);
    listen.texts.album = row.Text(4);
    listen.texts.albumArtist = row.Text(5);
    listen.texts.albumTrack = static_cast<unsigned>(row.Integer(6));
    listen.lengthMs = static_cast<int>(row.Integer(7));
    listen.playedMs = row.Integer(8);
    listen.texts.file = row.Text(9);
    return stored;
}
