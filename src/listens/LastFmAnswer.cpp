/*
 * Turns Last.fm's answers into a judgement of what to do with the listens sent. JudgeLastFmError
 * settles the request as a whole from the status and the error in the body; JudgeScrobbleAnswer
 * starts from that and, when the request was taken, goes through the answer entry by entry.
 * Whatever cannot be understood leads to a retry or a held listen, not to a loss. JSON is parsed
 * without exceptions: a malformed body gives a value that is no object and fails the is_object
 * tests.
 */
#include "LastFmAnswer.h"

#include "ListenBrainzAnswer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::json;

// A listen ignored with this code goes to held; one ignored with another positive code goes to
// ignored.
constexpr int kDailyLimitIgnored = 5;

// The service's words kept to one short line.
std::string OneLine(std::string words) {
    std::replace_if(
        words.begin(), words.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return words.substr(0, 300);
}

// Its codes come as numbers or as strings of digits; -1 when neither.
int Code(const Json& value) {
    // A number is passed on as it is, even a negative one; the callers treat any negative code as
    // unreadable.
    if (value.is_number_integer())
        return value.get<int>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // At most five digits, so stoi cannot overflow: "29" gives 29, while "", "-1" and "123456"
        // give -1.
        if (!text.empty() && text.size() < 6 &&
            text.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(text);
    }
    return -1;
}

LastFmJudgement Retry(int failures, std::string reason) {
    return {LastFmMeaning::Retry, RetryWaitSeconds(failures), std::move(reason), {}, {}};
}

// Rejected is the one outcome here that gives up on what was sent, so a code belongs in that group
// only if sending again could never help. An unreadable code, -1, falls to the default and is
// retried.
LastFmMeaning ErrorMeaning(int code) {
    switch (code) {
    case 9:
        return LastFmMeaning::SignedOut;
    case 4:
    case 10:
    case 26:
        return LastFmMeaning::KeyRefused;
    case 6:
    case 7:
    case 13:
        return LastFmMeaning::Rejected;
    default: // 8, 11, 16, 29 and any the service adds later: nothing is lost by waiting
        return LastFmMeaning::Retry;
    }
}

std::string ErrorReason(LastFmMeaning meaning, int code, const std::string& words) {
    // Code 9 with the words "Invalid session" reads: the session was refused: sign in to Last.fm
    // again (Last.fm's error 9: Invalid session).
    const std::string told =
        "Last.fm's error " + std::to_string(code) + (words.empty() ? std::string() : ": " + words);
    if (meaning == LastFmMeaning::SignedOut)
        return "the session was refused: sign in to Last.fm again (" + told + ")";
    if (meaning == LastFmMeaning::KeyRefused)
        return "Last.fm refused this program's API key (" + told + ")";
    return told;
}

const char* IgnoredWords(int code) {
    switch (code) {
    case 1:
        return "Last.fm ignored the artist";
    case 2:
        return "Last.fm ignored the track";
    case 3:
        return "Last.fm ignored it: played too long ago";
    case 4:
        return "Last.fm ignored it: its time is in the future";
    default:
        return "Last.fm ignored it";
    }
}

// The scrobbles of an answer, one object or an array of them.
std::vector<Json> Scrobbles(const Json& answer) {
    // The const operator[] of this library does not check for a missing key, so contains has to
    // come first.
    if (!answer.contains("scrobbles") || !answer["scrobbles"].is_object())
        return {};
    const Json& scrobbles = answer["scrobbles"];
    if (!scrobbles.contains("scrobble"))
        return {};
    const Json& scrobble = scrobbles["scrobble"];
    if (scrobble.is_array())
        return {scrobble.begin(), scrobble.end()};
    // A lone object becomes a list of one, so the caller can compare the size with the number
    // sent.
    return {scrobble};
}

// The ignoredMessage's code (0: taken) and the service's words; -1 when it has none.
int IgnoredCode(const Json& scrobble, std::string& words) {
    if (!scrobble.is_object() || !scrobble.contains("ignoredMessage"))
        return -1;
    const Json& message = scrobble["ignoredMessage"];
    if (!message.is_object() || !message.contains("code"))
        return -1;
    if (message.contains("#text") && message["#text"].is_string())
        words = OneLine(message["#text"].get<std::string>());
    return Code(message["code"]);
}

} // namespace

// Answers 0 for a body without an error, for one that is not a JSON object and for a code that
// cannot be read, so 0 is no proof of success.
int LastFmErrorCode(const std::string& body) {
    const Json answer = Json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("error"))
        return 0;
    return std::max(Code(answer["error"]), 0);
}

LastFmJudgement JudgeLastFmError(int status, const std::string& body, int failures) {
    if (status == 0)
        return Retry(failures, "no answer from Last.fm");
    const Json answer = Json::parse(body, nullptr, false);
    // The error in the body is looked at before the status, because its code says more: error 9
    // means signed out whatever status came with it.
    if (answer.is_object() && answer.contains("error")) {
        const int code = Code(answer["error"]);
        const std::string words = answer.contains("message") && answer["message"].is_string()
                                      ? OneLine(answer["message"].get<std::string>())
                                      : "";
        const LastFmMeaning meaning = ErrorMeaning(code);
        const std::string reason = ErrorReason(meaning, code, words);
        if (meaning == LastFmMeaning::Retry)
            return Retry(failures, reason);
        return {meaning, 0, reason, {}, {}};
    }
    if (status == 429)
        return Retry(failures, "over Last.fm's rate limit");
    if (status != 200)
        return Retry(failures, "Last.fm answered " + std::to_string(status));
    if (!answer.is_object())
        return Retry(failures, "an unclear answer from Last.fm");
    // Reached only with status 200 and a JSON object that holds no error.
    return {LastFmMeaning::Taken, 0, "", {}, {}};
}

// The answer is matched to the request by position, so the indexes in held and ignored count from
// 0 in the order the listens were sent. The meaning stays Taken even when each entry was held or
// ignored; the caller must look at both lists before treating a listen as taken.
LastFmJudgement JudgeScrobbleAnswer(int status, const std::string& body, std::size_t sent,
                                    int failures) {
    LastFmJudgement judgement = JudgeLastFmError(status, body, failures);
    if (judgement.meaning != LastFmMeaning::Taken)
        return judgement;
    const std::vector<Json> scrobbles = Scrobbles(Json::parse(body, nullptr, false));
    // With another count the entries cannot be matched to listens, so the whole batch is retried
    // instead of guessing which were taken.
    if (scrobbles.size() != sent)
        return Retry(failures, "an unclear answer from Last.fm (" +
                                   std::to_string(scrobbles.size()) + " scrobbles of " +
                                   std::to_string(sent) + ")");
    // With codes 0, 5 and 3 for three listens, the first appears in neither list, index 1 is held
    // and index 2 is ignored with "Last.fm ignored it: played too long ago (3)".
    for (std::size_t index = 0; index < sent; ++index) {
        std::string words;
        const int code = IgnoredCode(scrobbles[index], words);
        if (code == 0)
            continue;
        // An entry without a readable code is held as well: nothing shows that it was taken or
        // refused.
        if (code == kDailyLimitIgnored || code < 0) {
            judgement.held.push_back(index);
            continue;
        }
        std::string reason = IgnoredWords(code);
        reason += " (" + std::to_string(code) + (words.empty() ? "" : ": " + words) + ")";
        judgement.ignored.push_back({index, std::move(reason)});
    }
    return judgement;
}
