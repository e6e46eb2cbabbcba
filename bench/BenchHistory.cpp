/*
 * Builds the benchmarks' database in two steps: a HistoryStore, closed again at once, leaves the
 * file with its tables, then a second connection inserts computed rows through one reused
 * statement.
 */
#include "BenchHistory.h"

#include "HistoryStore.h"

void FillBenchHistory(const std::string& path, std::int64_t now, int listens) {
    { HistoryStore make(path); }
    Database db(path, Database::Access::ReadWrite);
    Transaction transaction(db);
    Statement insert(db, "INSERT INTO listens (listened_at, artist, title, album, album_artist, "
                         "track_number, length_ms, played_ms, file) "
                         "VALUES (?1, ?2, ?3, ?4, '', ?5, 200000, 120000, ?6)");
    for (int i = 0; i < listens; ++i) {
        // 7919 shares no factor with 400, so 400 consecutive listens visit 400 different artists;
        // i = 5 gives artist 395, album 1 and "Track 6 of 395/1".
        const int artist = (i * 7919) % 400, album = (i / 3) % 10, track = i % 12;
        const std::string title = "Track " + std::to_string(track + 1) + " of " +
                                  std::to_string(artist) + "/" + std::to_string(album);
        insert.Bind(1, now - 90 * kBenchDay + std::int64_t(i) * 90 * kBenchDay / listens)
            .Bind(2, "Artist " + std::to_string(artist))
            .Bind(3, title)
            .Bind(4, "Album " + std::to_string(album))
            .Bind(5, std::int64_t{track + 1})
            .Bind(6, "C:\\Music\\" + title + ".mp3")
            .Step();
        insert.Reset();
    }
    transaction.Commit();
}
