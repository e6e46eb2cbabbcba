/*
 * Judges the HTTP answer to submitted listens and works out how long to wait before another try.
 * JudgeSubmitAnswer goes by the status first and reads the body only for 200, 400 and 413. A
 * status it has no case for becomes a retry, so listens are not given up on an unknown answer.
 */
#include "ListenBrainzAnswer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr std::int64_t kFirstWaitSeconds = 30;
constexpr std::int64_t kLongestWaitSeconds = 3600;

// The service's own words: the "error" member of its JSON answer, kept to one short line.
std::string ServiceWords(const std::string& body) {
    // With exceptions off, a body that is no JSON parses to a discarded value, which is_object
    // turns down, so the words stay empty.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    std::string words;
    if (json.is_object() && json.contains("error") && json["error"].is_string())
        words = json["error"].get<std::string>();
    std::replace_if(
        words.begin(), words.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return words.substr(0, 300);
}

bool SaysOk(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_object() && json.contains("status") && json["status"] == "ok";
}

// Whole seconds, bounded: a wrong or hostile header cannot stop the sending for days.
bool ReadResetIn(const std::string& text, std::int64_t& seconds) {
    // Nine digits at most keep std::stoll within range; "5000" becomes 3600, and on false seconds
    // is left untouched.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    seconds = std::min<std::int64_t>(std::stoll(text), kLongestWaitSeconds);
    return true;
}

AnswerJudgement Retry(int failures, std::string reason) {
    return {AnswerMeaning::Retry, RetryWaitSeconds(failures), std::move(reason)};
}

} // namespace

// 0 failures give 30, 1 gives 60, 6 give 1920, and 7 reach 3840, cut to 3600. The loop stops at
// the bound, so a large count cannot overflow.
std::int64_t RetryWaitSeconds(int failures) {
    std::int64_t wait = kFirstWaitSeconds;
    for (int i = 0; i < failures && wait < kLongestWaitSeconds; ++i)
        wait *= 2;
    return std::min(wait, kLongestWaitSeconds);
}

AnswerJudgement JudgeSubmitAnswer(int status, const std::string& resetIn, const std::string& body,
                                  int failures) {
    if (status == 0)
        return Retry(failures, "no answer from the server");
    if (status == 200)
        return SaysOk(body) ? AnswerJudgement{AnswerMeaning::Taken, 0, ""}
                            : Retry(failures, "an unclear answer (200 without \"ok\")");
    if (status == 401)
        return {AnswerMeaning::SignedOut, 0, "the token was refused: sign in again"};
    if (status == 429) {
        AnswerJudgement judgement = Retry(failures, "over the rate limit");
        // The growing wait is already set, so an absent or unreadable header simply leaves it in
        // place.
        ReadResetIn(resetIn, judgement.waitSeconds);
        return judgement;
    }
    if (status == 400 || status == 413) {
        const std::string words = ServiceWords(body);
        return {AnswerMeaning::Rejected, 0,
                "refused (" + std::to_string(status) + ")" + (words.empty() ? "" : ": " + words)};
    }
    return Retry(failures, "the server answered " + std::to_string(status));
}
