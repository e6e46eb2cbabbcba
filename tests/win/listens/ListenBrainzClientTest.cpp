// ListenBrainz over WinHTTP against a stand-in server on loopback: listens taken, every kind
// of failure judged as what must follow, the service's own checks, the token checked, and the
// token in no error text.
#include "ListenBrainzClient.h"
#include "ListenBrainzListens.h"
#include "StandInListenBrainz.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// A string unlikely to turn up by chance, so finding it in an error text means that the client put
// it there.
const char kToken[] = "0123456789abcdef-secret-token";

// The body comes from PlanImport and is not written by hand, so the client is tested with what the
// program really builds. Three listens, 300 seconds apart, fit into the first batch; at(0) would
// throw if there were none.
std::string ThreeListens() {
    std::vector<StoredListen> waiting;
    for (std::int64_t id = 1; id <= 3; ++id) {
        StoredListen stored;
        stored.id = id;
        stored.listen.texts = {"C:\\a.mp3", "Title " + std::to_string(id), "Artist", "", "", 0};
        stored.listen.startedAt = 1767225600 + 300 * id;
        waiting.push_back(stored);
    }
    return PlanImport(waiting, {"QuaveraControl", "test"}).batches.at(0).body;
}

TEST(ListenBrainzClient, ListensTakenReachTheServerWithTheToken) {
    StandInListenBrainz server;
    const ListenBrainzClient client(server.Root(), kToken);
    const AnswerJudgement judgement = client.Submit(ThreeListens(), 0);
    EXPECT_EQ(judgement.meaning, AnswerMeaning::Taken) << judgement.reason;
    // The judgement shows only how the client read the answer. What it sent is checked from the
    // server's side: the method, the path, the token header and a payload of three listens.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/1/submit-listens");
    EXPECT_EQ(requests[0].authorization, std::string("Token ") + kToken);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["payload"].size(), 3u);
}

TEST(ListenBrainzClient, EveryFailureMeansWhatMustFollow) {
    using Reply = StandInListenBrainz::Reply;
    // The last column is the wait in seconds. It is 30 where the reply names no time, 7 where the
    // rate limit gives its own, and 0 for a refused token, which waiting does not mend.
    const struct {
        const char* what;
        Reply reply;
        AnswerMeaning meaning;
        std::int64_t wait;
    } cases[] = {
        {"a server error", {500, "<html>oops</html>"}, AnswerMeaning::Retry, 30},
        {"the rate limit", {429, R"({"error": "slow down"})", "7"}, AnswerMeaning::Retry, 7},
        {"a refused token",
         {401, R"({"code": 401, "error": "Invalid token"})"},
         AnswerMeaning::SignedOut,
         0},
        {"malformed JSON", {200, "{\"status\": "}, AnswerMeaning::Retry, 30},
        {"a dropped connection", {200, "", "", 0, true}, AnswerMeaning::Retry, 30},
        {"too slow", {200, R"({"status": "ok"})", "", 3000}, AnswerMeaning::Retry, 30},
    };
    for (const auto& c : cases) {
        // A new server for each case, so that no scripted reply or late answer is carried over
        // into the next.
        StandInListenBrainz server;
        server.Script({c.reply});
        // The timeout of 1000 ms is below the 3000 ms delay of the "too slow" case, so its good
        // answer comes too late and is judged as a retry.
        const ListenBrainzClient client(server.Root(), kToken, 1000);
        const AnswerJudgement judgement = client.Submit(ThreeListens(), 0);
        EXPECT_EQ(judgement.meaning, c.meaning) << c.what << ": " << judgement.reason;
        EXPECT_EQ(judgement.waitSeconds, c.wait) << c.what;
        EXPECT_EQ(judgement.reason.find(kToken), std::string::npos) << c.what;
    }
}

TEST(ListenBrainzClient, AListenTheServiceRefusesIsRejectedWithItsWords) {
    StandInListenBrainz server;
    const ListenBrainzClient client(server.Root(), kToken);
    const std::string noArtist =
        R"({"listen_type": "single", "payload": [{"listened_at": 1767225600,)"
        R"( "track_metadata": {"artist_name": "", "track_name": "T"}}]})";
    const AnswerJudgement judgement = client.Submit(noArtist, 0);
    EXPECT_EQ(judgement.meaning, AnswerMeaning::Rejected);
    EXPECT_NE(judgement.reason.find("artist_name"), std::string::npos) << judgement.reason;
}

TEST(ListenBrainzClient, TheTokenIsChecked) {
    StandInListenBrainz server;
    // One reply for each call below, in order: a good token, a refused one and an answer that is
    // not JSON.
    server.Script({{200, R"({"code": 200, "valid": true, "user_name": "someone"})"},
                   {401, R"({"code": 401, "valid": false, "message": "Token invalid."})"},
                   {200, "not json"}});
    const ListenBrainzClient client(server.Root(), kToken);
    const TokenCheck good = client.ValidateToken();
    EXPECT_TRUE(good.answered) << good.error;
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.userName, "someone");
    // A 401 still counts as answered: the service has said that the token is not valid.
    const TokenCheck bad = client.ValidateToken();
    EXPECT_TRUE(bad.answered) << bad.error;
    EXPECT_FALSE(bad.valid);
    // An answer that cannot be read leaves the token undecided, so a caller can tell "not valid"
    // from "not known" by looking at answered before valid.
    const TokenCheck unclear = client.ValidateToken();
    EXPECT_FALSE(unclear.answered);
    EXPECT_EQ(unclear.error.find(kToken), std::string::npos);
    // Asserted before the first request is looked at, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[0].target, "/1/validate-token");
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

} // namespace
