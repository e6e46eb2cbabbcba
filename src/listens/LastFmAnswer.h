// What Last.fm's answers mean. A scrobble batch: taken, each scrobble the service ignored kept
// with its reason and not offered again (but its daily limit passes, and those wait); a
// failure that can pass (no answer, 5xx, 429, errors 8, 11, 16 and 29) tried again after a
// growing wait; a request it will never take (errors 6, 7, 13) found out one scrobble at a
// time; a refused session key (9) means signing in again, and a refused application key (10,
// 26, 4) stops the service until this build or tray.ini has a good one. An unclear answer is
// sent again: the service merges a scrobble of the same time and track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class LastFmMeaning { Taken, Retry, Rejected, SignedOut, KeyRefused };

struct IgnoredScrobble {
    std::size_t index = 0; // in the batch
    std::string reason;
};

struct LastFmJudgement {
    LastFmMeaning meaning = LastFmMeaning::Retry;
    std::int64_t waitSeconds = 0; // for Retry
    std::string reason;           // one line, for all but Taken
    // For Taken: the scrobbles the service ignored for good; the rest it took. Those held back
    // by its daily limit are in held.
    std::vector<IgnoredScrobble> ignored;
    std::vector<std::size_t> held;
};

// The error code an answer holds; 0 when none.
int LastFmErrorCode(const std::string& body);

// The judgement of any answer of the API (status 0: none came) that is not a success;
// Taken when the answer holds no error.
LastFmJudgement JudgeLastFmError(int status, const std::string& body, int failures);

// A track.scrobble answer for a batch of sent scrobbles.
LastFmJudgement JudgeScrobbleAnswer(int status, const std::string& body, std::size_t sent,
                                    int failures);
