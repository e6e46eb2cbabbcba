// The listens table's columns in the order every query of the history reads them.
#pragma once

#include "Sqlite.h"
#include "StoredListen.h"

constexpr const char* kListenColumns = "id, listened_at, artist, title, album, album_artist, "
                                       "track_number, length_ms, played_ms, file";

StoredListen ReadListen(const Statement& row);
