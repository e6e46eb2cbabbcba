// Last.fm over WinHTTP against the stand-in server on loopback: MD5 from BCrypt is the standard
// one, a signed batch of hostile texts arrives as it was sent and is kept once, each error the
// service can answer means what must follow, a wrong key, secret or session is told apart, a
// silent server ends within the time bound, and the browser sign-in's calls give a session.
#include "LastFmClient.h"
#include "Md5.h"
#include "StandInLastFm.h"

#include <gtest/gtest.h>

namespace {

using Reply = StandInLastFm::Reply;

// Sends listens through LastFmClient to a StandInLastFm and compares the client's judgement with
// what the server kept. Stored makes a listen, OneBatch has PlanScrobbles turn listens into a
// batch that carries the session key, and the client adds the app's key and secret. Each test that
// needs a server starts its own, so kept listens and scripted replies do not leak between tests.
// Server.Script replaces the normal answer where a test needs a failure, a delay or a broken body.
const LastFmApp kApp = {StandInLastFm::kKey, StandInLastFm::kSecret};

// Start times lie 300 seconds apart by id, so id 2 starts at 1767225600 + 600 = 1767226200. That
// leaves room for the 200-second length and gives listens with different ids different start
// times, which are part of the key in Kept.
StoredListen Stored(std::int64_t id, const std::string& artist, const std::string& title) {
    StoredListen stored;
    stored.id = id;
    stored.listen.texts = {"C:\\music\\" + std::to_string(id) + ".mp3", title, artist, "", "", 0};
    stored.listen.startedAt = 1767225600 + 300 * id;
    stored.listen.lengthMs = 200000;
    return stored;
}

// The session belongs to the batch, not to the client, so a test of a bad session passes it here.
// If the plan holds no batch, at(0) throws and the test fails there.
ScrobbleBatch OneBatch(const std::vector<StoredListen>& waiting,
                       const std::string& session = StandInLastFm::kSessionKey) {
    return PlanScrobbles(waiting, session).batches.at(0);
}

TEST(LastFmClient, Md5FromTheSystemIsTheStandardOne) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // These 80 bytes do not fit into one 64-byte MD5 block, so this input also covers hashing
    // across blocks.
    EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234"
                     "567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(LastFmClient, ASignedBatchOfHostileTextsArrivesAsSentAndIsKeptOnce) {
    StandInLastFm server;
    // Sent unescaped in a form body, & and = would start a new field, here even one resembling sk,
    // + would be read as a space and % as the start of an escape. The other texts add UTF-8
    // letters and a line break.
    const std::vector<StoredListen> waiting = {Stored(1, "AC/DC & sk=other", "T.N.T.=100%"),
                                               Stored(2, "Sigur Rós", "Hoppípolla"),
                                               Stored(3, "a+b", "line\r\nbreak #1?")};
    const LastFmClient client(server.Root(), kApp, 5000);
    const LastFmJudgement judgement = client.Scrobble(OneBatch(waiting), 0);
    ASSERT_EQ(judgement.meaning, LastFmMeaning::Taken) << judgement.reason;
    EXPECT_TRUE(judgement.ignored.empty());
    const auto kept = server.Kept();
    ASSERT_EQ(kept.size(), 3u);
    // Kept maps "start|artist|title" to how often that listen was kept. A text altered on the way
    // would be missing from the map, so at() would throw.
    for (const StoredListen& stored : waiting)
        EXPECT_EQ(kept.at(std::to_string(stored.listen.startedAt) + "|" +
                          stored.listen.texts.artist + "|" + stored.listen.texts.title),
                  1)
            << stored.listen.texts.artist;
    const auto fields = server.Requests().at(0).fields;
    EXPECT_EQ(fields.at("sk"), StandInLastFm::kSessionKey);
    EXPECT_EQ(fields.at("format"), "json");
    // The secret goes into the signature and must not travel as a field itself.
    EXPECT_EQ(fields.count("secret"), 0u);
    // Listens count milliseconds and the service seconds, so 200000 becomes 200; index 2 is the
    // third listen, counted from zero.
    EXPECT_EQ(fields.at("duration[2]"), "200");
}

TEST(LastFmClient, EachAnswerOfTheServiceMeansWhatMustFollow) {
    // An error number in the body counts even under status 200, as the error 11 row shows. Without
    // one the status decides, so a bare 429 speaks of the rate limit while 429 with error 29 names
    // the error. A cut-off body under 200 leaves open whether the batch was taken, hence Retry.
    const struct {
        Reply reply;
        LastFmMeaning meaning;
        const char* reason; // a part of it
    } cases[] = {
        {{200, 11}, LastFmMeaning::Retry, "error 11"},
        {{503, 16}, LastFmMeaning::Retry, "error 16"},
        {{429, 29}, LastFmMeaning::Retry, "error 29"},
        {{500}, LastFmMeaning::Retry, "answered 500"},
        {{429}, LastFmMeaning::Retry, "rate limit"},
        {{200, 0, "", 0, true}, LastFmMeaning::Retry, "no answer"},
        {{200, 0, "{\"scrobbles\": "}, LastFmMeaning::Retry, "unclear"},
        {{403, 9}, LastFmMeaning::SignedOut, "sign in to Last.fm again"},
        {{403, 10}, LastFmMeaning::KeyRefused, "API key"},
        {{403, 26}, LastFmMeaning::KeyRefused, "error 26"},
        {{400, 6}, LastFmMeaning::Rejected, "error 6"},
    };
    StandInLastFm server;
    const LastFmClient client(server.Root(), kApp, 5000);
    for (const auto& c : cases) {
        server.Script({c.reply});
        const LastFmJudgement judgement = client.Scrobble(OneBatch({Stored(1, "A", "T")}), 0);
        const std::string row =
            std::to_string(c.reply.status) + " error " + std::to_string(c.reply.error);
        EXPECT_EQ(judgement.meaning, c.meaning) << row << ": " << judgement.reason;
        EXPECT_NE(judgement.reason.find(c.reason), std::string::npos)
            << row << ": " << judgement.reason;
        // The reason is text meant to be read, so the session key must not appear in it.
        EXPECT_EQ(judgement.reason.find(StandInLastFm::kSessionKey), std::string::npos);
    }
    EXPECT_TRUE(server.Kept().empty());
}

TEST(LastFmClient, AWrongKeySecretOrSessionIsToldApart) {
    StandInLastFm server;
    const auto batch = OneBatch({Stored(1, "A", "T")});
    // Each row spoils one credential and keeps the other two valid. The secret shows only through
    // the signature, so a wrong one comes back as Rejected rather than KeyRefused.
    const struct {
        LastFmApp app;
        std::string session;
        LastFmMeaning meaning;
    } cases[] = {
        {{"ffffffffffffffffffffffffffffffff", kApp.secret},
         StandInLastFm::kSessionKey,
         LastFmMeaning::KeyRefused},
        {{kApp.key, "not-the-secret"}, StandInLastFm::kSessionKey, LastFmMeaning::Rejected},
        {kApp, "an-old-session", LastFmMeaning::SignedOut},
    };
    for (const auto& c : cases) {
        const LastFmClient client(server.Root(), c.app, 5000);
        const auto judgement = client.Scrobble(OneBatch({Stored(1, "A", "T")}, c.session), 0);
        EXPECT_EQ(judgement.meaning, c.meaning) << judgement.reason;
        EXPECT_EQ(judgement.reason.find(c.app.secret), std::string::npos) << judgement.reason;
    }
    EXPECT_TRUE(server.Kept().empty());
}

TEST(LastFmClient, AnIgnoredScrobbleIsToldWithItsPlaceInTheBatch) {
    StandInLastFm server;
    server.IgnoreTrack("Filtered", 2);
    const LastFmClient client(server.Root(), kApp, 5000);
    const auto judgement =
        client.Scrobble(OneBatch({Stored(1, "A", "T"), Stored(2, "A", "Filtered")}), 0);
    // One ignored listen does not fail the batch: it still counts as Taken, and the ignored one is
    // listed by its zero-based index, here 1 for the second listen. The other listen is kept.
    ASSERT_EQ(judgement.meaning, LastFmMeaning::Taken) << judgement.reason;
    ASSERT_EQ(judgement.ignored.size(), 1u);
    EXPECT_EQ(judgement.ignored[0].index, 1u);
    EXPECT_NE(judgement.ignored[0].reason.find("ignored the track"), std::string::npos);
    EXPECT_EQ(server.Kept().size(), 1u);
}

TEST(LastFmClient, ASilentServerEndsWithinTheTimeBound) {
    StandInLastFm server;
    // The server stays silent for 4000 ms, well past the client's bound of 1000 ms.
    server.Script({{200, 0, "", 4000}});
    const LastFmClient client(server.Root(), kApp, 1000);
    const auto started = std::chrono::steady_clock::now();
    const auto judgement = client.Scrobble(OneBatch({Stored(1, "A", "T")}), 0);
    EXPECT_EQ(judgement.meaning, LastFmMeaning::Retry);
    EXPECT_NE(judgement.reason.find("no answer"), std::string::npos) << judgement.reason;
    // Three seconds leave slack for a slow machine yet stay below the server's four, so passing
    // shows that the client gave up by itself and did not wait for the late reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(LastFmClient, TheBrowserSignInsCallsGiveASessionOnceTheUserAllowedIt) {
    StandInLastFm server;
    const LastFmClient client(server.Root(), kApp, 5000);
    std::string token;
    ASSERT_EQ(client.GetToken(token).meaning, LastFmMeaning::Taken);
    ASSERT_FALSE(token.empty());
    // The address opened in the browser carries the key and the token, but neither the secret nor
    // a signature.
    EXPECT_EQ(client.AuthorizeAddress(token),
              std::string(kLastFmAuthorizePage) + "?api_key=" + kApp.key + "&token=" + token);
    LastFmSession session;
    int code = 0;
    // Retry here means the same token can be asked about again, so a caller can repeat GetSession
    // until the user has decided; code receives the service's error number.
    EXPECT_EQ(client.GetSession(token, session, code).meaning, LastFmMeaning::Retry);
    EXPECT_EQ(code, 14); // not allowed yet
    // Plays the part of the user allowing access on the browser page.
    server.Allow(token);
    ASSERT_EQ(client.GetSession(token, session, code).meaning, LastFmMeaning::Taken);
    EXPECT_EQ(session.key, StandInLastFm::kSessionKey);
    EXPECT_EQ(session.userName, StandInLastFm::kUserName);
    // The token was used up by the successful call above, so asking again is refused for good
    // instead of answered with Retry.
    EXPECT_EQ(client.GetSession(token, session, code).meaning, LastFmMeaning::KeyRefused);
    EXPECT_EQ(code, 4); // a token gives one session
}

TEST(LastFmClient, TheNowPlayingNoticeIsSignedAndTaken) {
    StandInLastFm server;
    const LastFmClient client(server.Root(), kApp, 5000);
    const auto judgement =
        client.NowPlaying(Stored(1, "Sigur Rós", "Glósóli").listen, StandInLastFm::kSessionKey);
    EXPECT_EQ(judgement.meaning, LastFmMeaning::Taken) << judgement.reason;
    EXPECT_EQ(server.NowPlaying(), (std::vector<std::string>{"Sigur Rós|Glósóli"}));
    // A now-playing notice is not a listen, so nothing may be added to the kept scrobbles.
    EXPECT_TRUE(server.Kept().empty());
}

} // namespace
