#include "HistoryDatabase.h"

#include <iterator>

namespace {

// Each step brings the schema from its index to the next version; steps are only ever added.
const char* const kMigrations[] = {
    R"sql(
    CREATE TABLE listens (
        id INTEGER PRIMARY KEY,
        listened_at INTEGER NOT NULL,
        artist TEXT NOT NULL,
        title TEXT NOT NULL,
        album TEXT NOT NULL,
        album_artist TEXT NOT NULL,
        track_number INTEGER NOT NULL,
        length_ms INTEGER NOT NULL,
        played_ms INTEGER NOT NULL,
        file TEXT NOT NULL,
        UNIQUE (listened_at, artist, title, file)
    );
    CREATE INDEX listens_by_time ON listens (listened_at, artist, title, album, album_artist);
    CREATE TABLE queue_listenbrainz (
        listen_id INTEGER PRIMARY KEY REFERENCES listens (id) ON DELETE CASCADE,
        rejected TEXT
    );
    CREATE TABLE queue_lastfm (
        listen_id INTEGER PRIMARY KEY REFERENCES listens (id) ON DELETE CASCADE,
        rejected TEXT
    );
    )sql",
};
static_assert(std::size(kMigrations) == kHistorySchemaVersion);

void RefuseNewer(int version) {
    if (version > kHistorySchemaVersion)
        throw SqlError("the history was written by a newer version of this program (schema " +
                       std::to_string(version) + "; this one knows up to " +
                       std::to_string(kHistorySchemaVersion) + ")");
}

void Migrate(Database& db) {
    for (int version = HistorySchemaVersion(db); version < kHistorySchemaVersion; ++version) {
        Transaction transaction(db);
        db.Run(kMigrations[version]);
        // Our own number, not outside input: pragmas take no bound parameters.
        db.Run(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        transaction.Commit();
    }
}

} // namespace

int HistorySchemaVersion(const Database& db) {
    Statement statement(db, "PRAGMA user_version");
    return statement.Step() ? static_cast<int>(statement.Integer(0)) : 0;
}

Database OpenHistoryForWriting(const std::string& path) {
    Database db(path, Database::Access::ReadWrite);
    RefuseNewer(HistorySchemaVersion(db));
    db.Run("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL may lose the last commits to a power cut; FULL keeps each one.
    db.Run("PRAGMA synchronous = FULL");
    db.Run("PRAGMA foreign_keys = ON");
    Migrate(db);
    return db;
}

Database OpenHistoryForReading(const std::string& path, int busyWaitMs) {
    Database db(path, Database::Access::ReadOnly);
    sqlite3_busy_timeout(db.Get(), busyWaitMs);
    const int version = HistorySchemaVersion(db);
    if (version == 0)
        throw SqlError(path + " holds no listening history");
    // A reader that stays open (the web front, the tray's menu) keeps the pages it read: a
    // period's tallies then read memory, not the file again.
    db.Run("PRAGMA cache_size = -32768");
    return db;
}
