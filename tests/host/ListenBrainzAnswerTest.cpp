// What ListenBrainz's answers mean for the listens sent, and the API root from what a user
// pasted: each row one answer or address, and what must follow.
#include "ListenBrainzAddress.h"
#include "ListenBrainzAnswer.h"

#include <gtest/gtest.h>

namespace {

TEST(ListenBrainzAnswer, EachAnswerMeansWhatMustFollow) {
    const struct {
        int status;
        const char* resetIn;
        const char* body;
        int failures;
        AnswerMeaning meaning;
        std::int64_t wait;
        const char* reason; // a part of it
    } cases[] = {
        {200, "", R"({"status": "ok"})", 0, AnswerMeaning::Taken, 0, ""},
        {200, "", "{not json", 0, AnswerMeaning::Retry, 30, "unclear"},
        {200, "", R"({"status": "queued"})", 2, AnswerMeaning::Retry, 120, "unclear"},
        {0, "", "", 0, AnswerMeaning::Retry, 30, "no answer"},
        {0, "", "", 20, AnswerMeaning::Retry, 3600, "no answer"},
        {500, "", "<html>", 1, AnswerMeaning::Retry, 60, "answered 500"},
        {503, "", "", 0, AnswerMeaning::Retry, 30, "answered 503"},
        {429, "17", "", 4, AnswerMeaning::Retry, 17, "rate limit"},
        {429, "999999999", "", 0, AnswerMeaning::Retry, 3600, "rate limit"},
        {429, "soon", "", 1, AnswerMeaning::Retry, 60, "rate limit"},
        {429, "", "", 0, AnswerMeaning::Retry, 30, "rate limit"},
        {401, "", R"({"code": 401, "error": "Invalid authorization token."})", 0,
         AnswerMeaning::SignedOut, 0, "sign in again"},
        {400, "", R"({"code": 400, "error": "JSON document must contain track_name"})", 0,
         AnswerMeaning::Rejected, 0, "refused (400): JSON document must contain track_name"},
        {400, "", "garbage", 0, AnswerMeaning::Rejected, 0, "refused (400)"},
        {413, "", "", 0, AnswerMeaning::Rejected, 0, "refused (413)"},
    };
    for (const auto& c : cases) {
        const AnswerJudgement judgement =
            JudgeSubmitAnswer(c.status, c.resetIn, c.body, c.failures);
        const std::string row = std::to_string(c.status) + " " + c.body;
        EXPECT_EQ(judgement.meaning, c.meaning) << row;
        EXPECT_EQ(judgement.waitSeconds, c.wait) << row;
        EXPECT_NE(judgement.reason.find(c.reason), std::string::npos)
            << row << ": " << judgement.reason;
    }
}

TEST(ListenBrainzAnswer, TheServicesWordsStayOnOneLine) {
    const auto judgement = JudgeSubmitAnswer(400, "", R"({"error": "bad\r\nlisten"})", 0);
    EXPECT_EQ(judgement.reason, "refused (400): bad  listen");
}

TEST(ListenBrainzAddress, ThePastedAddressBecomesTheApiRoot) {
    const struct {
        const char* pasted;
        const char* root;  // null: refused
        const char* error; // a part of it
    } cases[] = {
        {kListenBrainzDefaultBase, "https://api.listenbrainz.org/1", ""},
        {"https://api.listenbrainz.org/1", "https://api.listenbrainz.org/1", ""},
        {" HTTPS://API.ListenBrainz.org/1/ ", "https://api.listenbrainz.org/1", ""},
        {"https://maloja.example.net/apis/listenbrainz",
         "https://maloja.example.net/apis/listenbrainz/1", ""},
        {"https://maloja.example.net/apis/listenbrainz/1/",
         "https://maloja.example.net/apis/listenbrainz/1", ""},
        {"http://localhost:42010", "http://localhost:42010/1", ""},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/1", ""},
        {"http://192.168.1.20/apis/listenbrainz", "http://192.168.1.20/apis/listenbrainz/1", ""},
        {"http://10.0.0.5", "http://10.0.0.5/1", ""},
        {"http://172.16.3.4", "http://172.16.3.4/1", ""},
        {"http://[::1]:9000", "http://[::1]:9000/1", ""},
        {"http://[fd12::5]", "http://[fd12::5]/1", ""},
        {"http://nas:4000", "http://nas:4000/1", ""},
        {"http://koito.home.arpa", "http://koito.home.arpa/1", ""},
        {"http://api.listenbrainz.org", nullptr, "only for a server on this computer"},
        {"http://172.32.0.1", nullptr, "only for a server"},
        {"http://8.8.8.8", nullptr, "only for a server"},
        {"http://[2001:db8::1]", nullptr, "only for a server"},
        {"ftp://example.org", nullptr, "must begin with https://"},
        {"api.listenbrainz.org", nullptr, "must begin with https://"},
        {"https://user:secret@example.org", nullptr, "user name"},
        {"https://example.org/1?token=x", nullptr, "query"},
        {"https://example.org/#x", nullptr, "query or a fragment"},
        {"https://exa mple.org", nullptr, "spaces"},
        {"https://", nullptr, "names no server"},
        {"https://example.org:0", nullptr, "port"},
        {"https://example.org:99999", nullptr, "port"},
        {"https://example.org:http", nullptr, "port"},
    };
    for (const auto& c : cases) {
        std::string root, error;
        const bool taken = ListenBrainzApiRoot(c.pasted, root, error);
        EXPECT_EQ(taken, c.root != nullptr) << c.pasted << ": " << error;
        if (c.root)
            EXPECT_EQ(root, c.root) << c.pasted;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.pasted << ": " << error;
    }
}

} // namespace
