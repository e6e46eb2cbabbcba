// What an answer of ListenBrainz's submit-listens means for the listens it was sent: taken
// (they leave the queue), to be sent again later (after the wait the service named, or a
// growing one), never to be taken (kept, marked with the service's reason), or the token no
// longer good (the service stops until the user signs in again). An unclear answer is sent
// again: the service merges a listen of the same time and track.
#pragma once

#include <cstdint>
#include <string>

enum class AnswerMeaning { Taken, Retry, Rejected, SignedOut };

struct AnswerJudgement {
    AnswerMeaning meaning = AnswerMeaning::Retry;
    std::int64_t waitSeconds = 0; // for Retry
    std::string reason;           // for Rejected, SignedOut and Retry: one line
};

// status: the HTTP status, 0 when no answer came (network, time bound); resetIn: the
// X-RateLimit-Reset-In header, empty when absent; failures: how many tries of these listens
// failed before this one.
AnswerJudgement JudgeSubmitAnswer(int status, const std::string& resetIn, const std::string& body,
                                  int failures);

// The wait after that many failed tries: 30 s doubling up to an hour.
std::int64_t RetryWaitSeconds(int failures);
