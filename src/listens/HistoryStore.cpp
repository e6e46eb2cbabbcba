/*
 * Writes listens and their queue entries through one connection. Record puts a listen in the table
 * and its id in the queue of each service it goes to; Waiting reads a queue without changing it,
 * so the same listens come back until Taken deletes their entries or Rejected marks them. The
 * listens themselves stay in the table throughout. An entry with a NULL in rejected is waiting,
 * one with a reason is refused for good.
 */
#include "HistoryStore.h"

#include "ListenColumns.h"

namespace {

// The queue's table: one of our own names, never outside input.
std::string Queue(Service service) {
    return std::string("queue_") + ServiceName(service);
}

} // namespace

// The listen and its queue entries share a transaction, so that no listen is stored without its
// place in a queue. The queues must name a service once at most: a second entry for the same
// listen breaks the queue's primary key.
std::int64_t HistoryStore::Record(const Listen& listen, const std::vector<Service>& queues) {
    Transaction transaction(db_);
    Statement insert(db_, "INSERT INTO listens (listened_at, artist, title, album, album_artist, "
                          "track_number, length_ms, played_ms, file) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT DO NOTHING");
    insert.Bind(1, listen.startedAt)
        .Bind(2, listen.texts.artist)
        .Bind(3, listen.texts.title)
        .Bind(4, listen.texts.album)
        .Bind(5, listen.texts.albumArtist)
        .Bind(6, std::int64_t{listen.texts.albumTrack})
        .Bind(7, std::int64_t{listen.lengthMs})
        .Bind(8, listen.playedMs)
        .Bind(9, listen.texts.file)
        .Step();
    // DO NOTHING makes a duplicate no error, so the count of changed rows is what tells it from a
    // new listen; it must be read before another statement changes rows.
    if (sqlite3_changes(db_.Get()) == 0) {
        // Recorded before (a commit whose answer was lost, tried again): neither a second
        // listen nor a second place in a queue that may have sent it already.
        transaction.Commit();
        return RecordedId(listen);
    }
    const std::int64_t id = db_.LastId();
    for (Service service : queues) {
        Statement queue(db_,
                        ("INSERT INTO " + Queue(service) + " (listen_id) VALUES (?1)").c_str());
        queue.Bind(1, id).Step();
    }
    transaction.Commit();
    return id;
}

// Looks up by the four columns of the table's UNIQUE constraint, so at most one row matches. Both
// must change together, or a duplicate could go unfound here.
std::int64_t HistoryStore::RecordedId(const Listen& listen) {
    Statement select(db_, "SELECT id FROM listens WHERE listened_at = ?1 AND artist = ?2 AND "
                          "title = ?3 AND file = ?4");
    select.Bind(1, listen.startedAt)
        .Bind(2, listen.texts.artist)
        .Bind(3, listen.texts.title)
        .Bind(4, listen.texts.file);
    if (!select.Step())
        throw SqlError("a listen recorded before is not there");
    return select.Integer(0);
}

std::vector<StoredListen> HistoryStore::Waiting(Service service, int limit) {
    // The order by start, then id, gives the same batch on each call while the queue is unchanged.
    Statement select(db_, (std::string("SELECT ") + kListenColumns + " FROM listens JOIN " +
                           Queue(service) + " ON listen_id = id WHERE rejected IS NULL " +
                           "ORDER BY listened_at, id LIMIT ?1")
                              .c_str());
    select.Bind(1, std::int64_t{limit});
    std::vector<StoredListen> listens;
    while (select.Step())
        listens.push_back(ReadListen(select));
    return listens;
}

// One transaction takes the whole batch out of the queue or none of it. An id no longer queued
// deletes nothing, so repeating a call does no harm.
void HistoryStore::Taken(Service service, const std::vector<std::int64_t>& ids) {
    Transaction transaction(db_);
    Statement remove(db_, ("DELETE FROM " + Queue(service) + " WHERE listen_id = ?1").c_str());
    for (std::int64_t id : ids) {
        remove.Bind(1, id).Step();
        // A stepped statement must be reset before SQLite accepts new values for its parameters.
        remove.Reset();
    }
    transaction.Commit();
}

void HistoryStore::Rejected(Service service, std::int64_t id, const std::string& reason) {
    Statement mark(
        db_, ("UPDATE " + Queue(service) + " SET rejected = ?2 WHERE listen_id = ?1").c_str());
    mark.Bind(1, id).Bind(2, reason).Step();
}

QueueState ReadQueueState(const Database& db, Service service) {
    // count(rejected) skips NULLs: of 5 entries with 2 reasons, 3 are waiting and 2 rejected.
    Statement count(
        db, ("SELECT count(*) - count(rejected), count(rejected) FROM " + Queue(service)).c_str());
    QueueState state;
    if (count.Step()) {
        state.waiting = count.Integer(0);
        state.rejected = count.Integer(1);
    }
    return state;
}
