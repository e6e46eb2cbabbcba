// What the web front answers to a request of the listening history, read from the history's
// file opened for reading only (the tray is its one writer): a file not made yet is an empty
// history, and a file that the writer holds longer than a moment answers 503 at once rather
// than keep the request waiting.
#pragma once

#include "HistoryAsk.h"
#include "JobAnswer.h"

#include <string>

// How long a read waits for the writer's lock before it answers busy.
constexpr int kHistoryBusyWaitMs = 250;

// Listens: {"total":N,"offset":N,"listens":[{"listened_at":…, …}, …]}, newest first.
// Top: {"artists":[{"artist":…,"listens":N}],"tracks":[{"artist":…,"title":…,"listens":N}],
// "albums":[{"artist":…,"album":…,"listens":N}]}, the lists asked for, most first.
// Errors: {"error":"…"} with 503 (busy) or 500.
JobAnswer AnswerHistory(const std::string& path, const HistoryAsk& ask);
