// What the one writer does to the history: a listen recorded (with its place in the queues
// of the services it goes to, in one commit), and each queue emptied only by what its service
// took; a listen the service will never take stays, marked with the service's reason, and is
// not offered again. Every call is one commit; throws SqlError with the reason.
#pragma once

#include "HistoryDatabase.h"
#include "Services.h"
#include "StoredListen.h"

#include <cstdint>
#include <string>
#include <vector>

struct QueueState {
    std::int64_t waiting = 0;
    std::int64_t rejected = 0;
};

class HistoryStore {
public:
    explicit HistoryStore(const std::string& path) : db_(OpenHistoryForWriting(path)) {}

    // The new listen's id. A listen recorded before (the same start, artist, title and file)
    // is not recorded again: its id is answered, and the queues are left as they are.
    std::int64_t Record(const Listen& listen, const std::vector<Service>& queues);

    // The oldest waiting listens of that queue, oldest first.
    std::vector<StoredListen> Waiting(Service service, int limit);
    void Taken(Service service, const std::vector<std::int64_t>& ids);
    void Rejected(Service service, std::int64_t id, const std::string& reason);

    const Database& Db() const { return db_; }

private:
    std::int64_t RecordedId(const Listen& listen);

    Database db_;
};

// How many listens wait in that queue, and how many its service will never take.
QueueState ReadQueueState(const Database& db, Service service);
