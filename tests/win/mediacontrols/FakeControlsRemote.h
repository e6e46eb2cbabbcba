// The stand-in seen from another process, for tests that start the program under test: with
// QC_FAKE_CONTROLS_LOG set, every logged call is appended to that file as a UTF-8 line; and a
// named pipe, \\.\pipe\qc-fake-media-controls-<process ID>, takes one request per line
// ("press <button>", "seek <100 ns units>"), raises it from a thread of its own and answers
// "ok" or "no handler". The bytes of the thumbnail last set are kept in <log file>.thumbnail.
#pragma once

#include <string>

// Appends the call to the log file, when one is named.
void AppendToLogFile(const std::wstring& call);

// Replaces the thumbnail's file with these bytes, or removes it when null (no thumbnail).
void WriteThumbnailFile(const std::string* bytes);

// Starts the pipe's thread once; `press` and `seek` raise a request and tell whether a handler
// took it.
void StartRemote(bool (*press)(int button), bool (*seek)(long long ticks));
