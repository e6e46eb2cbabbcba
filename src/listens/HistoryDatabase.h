// The listening history's file: opened by its one writer (made, brought to the current schema
// and switched to write-ahead logging, each commit on disk before it returns) or by any number
// of readers beside it. Throws SqlError with the reason.
#pragma once

#include "Sqlite.h"

#include <string>

// The schema this program writes; a history of a newer one is read, never written.
constexpr int kHistorySchemaVersion = 1;

Database OpenHistoryForWriting(const std::string& path);
// busyWaitMs: how long a read waits for the writer's lock before it fails as busy.
Database OpenHistoryForReading(const std::string& path, int busyWaitMs = 5000);

// The schema version the file holds (0: none yet).
int HistorySchemaVersion(const Database& db);
