// What Last.fm's answers mean for the scrobbles sent: each row one answer, and what must
// follow for the batch and for each of its scrobbles.
#include "LastFmAnswer.h"

#include <gtest/gtest.h>

namespace {

// The code is pasted in as raw JSON, so the caller picks its type: "\"0\"" makes a string and "0"
// a number. The judge has to read both alike.
std::string Scrobble(const char* code, const char* words = "") {
    return std::string(R"({"artist": {"corrected": "0", "#text": "A"}, "ignoredMessage": )") +
           R"({"code": )" + code + R"(, "#text": ")" + words + R"("}})";
}

// The scrobble is pasted in raw as well: a bare object for one, or a bracketed list for several.
// Both shapes occur in the rows below.
std::string Answer(const std::string& scrobble, int accepted, int ignored) {
    return R"({"scrobbles": {"scrobble": )" + scrobble + R"(, "@attr": {"accepted": )" +
           std::to_string(accepted) + R"(, "ignored": )" + std::to_string(ignored) + "}}}";
}

// The message goes in unescaped, so a row that writes \\r\\n hands the parser the JSON escapes for
// a line break. Judged, they become one space each, which gives "two  lines" with two spaces.
std::string Error(int code, const char* message) {
    return R"({"error": )" + std::to_string(code) + R"(, "message": ")" + message + "\"}";
}

// With no earlier failures a retry waits 30 seconds, and each failure doubles it: 1 gives 60, 2
// gives 120. After 20 the wait stands at 3600, its ceiling. The other meanings wait 0, even after
// failures, as in the second row. An error in the body counts even under status 200, and one
// verdict for two sent scrobbles is a retry, since it is unknown which of them was meant.
TEST(LastFmAnswer, EachAnswerMeansWhatMustFollowForTheBatch) {
    const struct {
        int status;
        std::string body;
        std::size_t sent;
        int failures;
        LastFmMeaning meaning;
        std::int64_t wait;
        const char* reason; // a part of it
    } cases[] = {
        {200, Answer(Scrobble("\"0\""), 1, 0), 1, 0, LastFmMeaning::Taken, 0, ""},
        {200, Answer("[" + Scrobble("0") + ", " + Scrobble("\"0\"") + "]", 2, 0), 2, 3,
         LastFmMeaning::Taken, 0, ""},
        {200, Answer(Scrobble("\"0\""), 1, 0), 2, 1, LastFmMeaning::Retry, 60, "1 scrobbles of 2"},
        {200, "{not json", 1, 0, LastFmMeaning::Retry, 30, "unclear"},
        {200, "", 1, 0, LastFmMeaning::Retry, 30, "unclear"},
        {0, "", 1, 2, LastFmMeaning::Retry, 120, "no answer"},
        {500, "<html>oops</html>", 1, 0, LastFmMeaning::Retry, 30, "answered 500"},
        {503, Error(16, "Temporarily unavailable"), 1, 1, LastFmMeaning::Retry, 60,
         "error 16: Temporarily unavailable"},
        {200, Error(11, "Service Offline"), 1, 0, LastFmMeaning::Retry, 30, "error 11"},
        {200, Error(29, "Rate Limit Exceeded"), 1, 20, LastFmMeaning::Retry, 3600, "error 29"},
        {200, Error(8, "Operation failed"), 1, 0, LastFmMeaning::Retry, 30, "error 8"},
        {429, "", 1, 0, LastFmMeaning::Retry, 30, "rate limit"},
        {403, Error(9, "Invalid session key - Please re-authenticate"), 1, 0,
         LastFmMeaning::SignedOut, 0, "sign in to Last.fm again"},
        {403, Error(10, "Invalid API key"), 1, 0, LastFmMeaning::KeyRefused, 0, "API key"},
        {403, Error(26, "Suspended API key"), 1, 0, LastFmMeaning::KeyRefused, 0, "error 26"},
        {403, Error(4, "Authentication Failed"), 1, 0, LastFmMeaning::KeyRefused, 0, "error 4"},
        {400, Error(6, "Invalid parameters"), 3, 0, LastFmMeaning::Rejected, 0,
         "error 6: Invalid parameters"},
        {403, Error(13, "Invalid method signature supplied"), 1, 0, LastFmMeaning::Rejected, 0,
         "error 13"},
        {200, R"({"error": "9", "message": "as text"})", 1, 0, LastFmMeaning::SignedOut, 0,
         "error 9"},
        {200, Error(6, "two\\r\\nlines"), 1, 0, LastFmMeaning::Rejected, 0, "two  lines"},
    };
    for (const auto& c : cases) {
        // The status, the body, the number sent and the earlier failures are all handed in, so
        // each row stands alone and their order does not matter.
        const LastFmJudgement judgement = JudgeScrobbleAnswer(c.status, c.body, c.sent, c.failures);
        const std::string row = std::to_string(c.status) + " " + c.body;
        EXPECT_EQ(judgement.meaning, c.meaning) << row;
        EXPECT_EQ(judgement.waitSeconds, c.wait) << row;
        // Looks for a part of the reason, so the wording around it may change without touching the
        // table.
        EXPECT_NE(judgement.reason.find(c.reason), std::string::npos)
            << row << ": " << judgement.reason;
    }
}

// Six scrobbles are sent and each verdict falls into one group: 0 is taken, 1, 2 and 5 are ignored
// for good, 3 and 4 are held. The batch as a whole still means Taken, though a single scrobble was
// accepted, so whoever handles the answer has to look at ignored and held before clearing the
// queue.
TEST(LastFmAnswer, IgnoredScrobblesKeepTheirReasonButTheDailyLimitHoldsThem) {
    const std::string body =
        Answer("[" + Scrobble("\"0\"") + ", " + Scrobble("\"1\"", "Artist name failed filter") +
                   ", " + Scrobble("\"3\"") + ", " + Scrobble("\"5\"", "Daily limit") + ", " +
                   R"({"artist": {"#text": "A"}})" + ", " + Scrobble("4") + "]",
               1, 5);
    const LastFmJudgement judgement = JudgeScrobbleAnswer(200, body, 6, 0);
    ASSERT_EQ(judgement.meaning, LastFmMeaning::Taken);
    // An ASSERT, because the lines below index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(judgement.ignored.size(), 3u);
    // The index is the scrobble's place in the batch sent, counted from zero, not its place among
    // the ignored ones.
    EXPECT_EQ(judgement.ignored[0].index, 1u);
    EXPECT_EQ(judgement.ignored[0].reason,
              "Last.fm ignored the artist (1: Artist name failed filter)");
    EXPECT_EQ(judgement.ignored[1].index, 2u);
    EXPECT_EQ(judgement.ignored[1].reason, "Last.fm ignored it: played too long ago (3)");
    EXPECT_EQ(judgement.ignored[2].index, 5u);
    EXPECT_NE(judgement.ignored[2].reason.find("in the future"), std::string::npos);
    // The daily limit passes, and an entry without a verdict is unclear: both are sent again.
    EXPECT_EQ(judgement.held, (std::vector<std::size_t>{3, 4}));
}

// For calls other than scrobbling, Taken needs both a good status and a JSON object without an
// error. The list fails on its shape, and the 502 fails although its body is the same as the one
// taken. Error 14 is a retry, since a token stays unauthorized until the user has approved it.
TEST(LastFmAnswer, AnyOtherCallsAnswerIsTakenOnlyWithoutAnError) {
    EXPECT_EQ(JudgeLastFmError(200, R"({"token": "abc"})", 0).meaning, LastFmMeaning::Taken);
    EXPECT_EQ(JudgeLastFmError(200, Error(14, "Unauthorized Token"), 0).meaning,
              LastFmMeaning::Retry);
    EXPECT_EQ(JudgeLastFmError(200, "[]", 0).meaning, LastFmMeaning::Retry);
    EXPECT_EQ(JudgeLastFmError(502, R"({"token": "abc"})", 0).meaning, LastFmMeaning::Retry);
}

} // namespace
