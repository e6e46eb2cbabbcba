// What the web front answers to a request of the listening history, read from the history's
// file opened for reading only (the tray is its one writer): a file not made yet is an empty
// history, and a file that the writer holds longer than a moment answers 503 at once rather
// than keep the request waiting.
#pragma once

#include "HistoryAsk.h"
#include "JobAnswer.h"
#include "Sqlite.h"

#include <optional>
#include <string>

// How long a read waits for the writer's lock before it answers busy.
constexpr int kHistoryBusyWaitMs = 250;

// The history's file kept open between reads, so that what they read stays in its cache, and
// let go of when asked (the file can then be deleted or replaced) or after a failure.
class HistoryConnection {
public:
    explicit HistoryConnection(std::string path) : path_(std::move(path)) {}

    // The open history, or null when there is no file yet. Throws SqlError.
    const Database* Open();
    void Close() { db_.reset(); }

private:
    std::string path_;
    std::optional<Database> db_;
};

// Listens: {"total":N,"offset":N,"listens":[{"listened_at":…, …}, …]}, newest first.
// Top: {"artists":[{"artist":…,"listens":N}],"tracks":[{"artist":…,"title":…,"listens":N}],
// "albums":[{"artist":…,"album":…,"listens":N}]}, the lists asked for, most first.
// Errors: {"error":"…"} with 503 (busy) or 500.
JobAnswer AnswerHistory(HistoryConnection& history, const HistoryAsk& ask);
