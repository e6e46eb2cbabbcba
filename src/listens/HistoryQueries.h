// What the history shows, read beside a running writer: the latest listens, a period's listens
// page by page, the most played of a period, and a search. Plain functions of a connection
// (OpenHistoryForReading); newest first; throw SqlError with the reason.
#pragma once

#include "Sqlite.h"
#include "StoredListen.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// UTC seconds: since is included, until is not.
struct Period {
    std::int64_t since = std::numeric_limits<std::int64_t>::min();
    std::int64_t until = std::numeric_limits<std::int64_t>::max();
};

std::vector<StoredListen> RecentListens(const Database& db, int limit);
// containing: only the listens whose artist, title or album holds the text (as SearchListens);
// empty: every listen of the period.
std::vector<StoredListen> ListensIn(const Database& db, const Period& period, int limit, int offset,
                                    const std::string& containing = "");
std::int64_t CountListensIn(const Database& db, const Period& period,
                            const std::string& containing = "");

enum class Tallied { Artists, Tracks, Albums };

struct Tally {
    std::string artist; // an album's: its album artist, or its artist when it names none
    std::string name;   // the track's or the album's; empty for an artist
    std::int64_t listens = 0;
};

// The most listened of a period, most first (ties: the most recent first).
std::vector<Tally> TopOf(const Database& db, Tallied what, const Period& period, int limit);

// Listens whose artist, title or album holds the text (ASCII letters in either case).
std::vector<StoredListen> SearchListens(const Database& db, const std::string& text, int limit);
