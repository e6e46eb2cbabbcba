// Listens as ListenBrainz takes them: batches within its limits, each listen only with the
// members it allows, and every listen it would never take told with the reason.
#include "ListenBrainzListens.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

const SubmissionClient kClient{"QuaveraControl", "1.2.3"};

StoredListen Stored(std::int64_t id, const std::string& artist, const std::string& title) {
    StoredListen stored;
    stored.id = id;
    stored.listen.texts = {"C:\\Users\\someone\\Music\\secret.mp3", title, artist, "Album", "", 5};
    stored.listen.lengthMs = 215000;
    stored.listen.playedMs = 120000;
    stored.listen.startedAt = 1767225600 + id;
    return stored;
}

TEST(ListenBrainzListens, ImportsGoInBatchesOfAtMostAThousandInOrder) {
    std::vector<StoredListen> waiting;
    for (std::int64_t id = 1; id <= 2500; ++id)
        waiting.push_back(Stored(id, "Artist", "Title " + std::to_string(id)));
    const ImportPlan plan = PlanImport(waiting, kClient);
    EXPECT_TRUE(plan.refused.empty());
    ASSERT_EQ(plan.batches.size(), 3u);
    std::int64_t next = 1;
    for (const ImportBatch& batch : plan.batches) {
        const auto body = nlohmann::json::parse(batch.body);
        EXPECT_EQ(body["listen_type"], "import");
        ASSERT_EQ(body["payload"].size(), batch.ids.size());
        EXPECT_LE(batch.ids.size(), kMaxListensPerRequest);
        for (std::size_t i = 0; i < batch.ids.size(); ++i, ++next) {
            EXPECT_EQ(batch.ids[i], next);
            EXPECT_EQ(body["payload"][i]["listened_at"], 1767225600 + next);
        }
        EXPECT_EQ(batch.body.find("secret.mp3"), std::string::npos) << "the file's path sent";
    }
    EXPECT_EQ(next, 2501);
}

TEST(ListenBrainzListens, AListenHoldsOnlyWhatTheServiceAllows) {
    const auto body =
        nlohmann::json::parse(PlanImport({Stored(1, "A", "T")}, kClient).batches[0].body);
    const auto& listen = body["payload"][0];
    EXPECT_EQ(listen.size(), 2u); // listened_at and track_metadata only
    const auto& metadata = listen["track_metadata"];
    EXPECT_EQ(metadata["artist_name"], "A");
    EXPECT_EQ(metadata["track_name"], "T");
    EXPECT_EQ(metadata["release_name"], "Album");
    const auto& info = metadata["additional_info"];
    EXPECT_EQ(info["duration_ms"], 215000);
    EXPECT_EQ(info["tracknumber"], "5");
    EXPECT_EQ(info["submission_client"], "QuaveraControl");
    EXPECT_EQ(info["submission_client_version"], "1.2.3");
}

TEST(ListenBrainzListens, WhatIsUnknownOrOutOfBoundsIsLeftOut) {
    StoredListen unknown = Stored(1, "A", "T");
    unknown.listen.lengthMs = 0;
    unknown.listen.texts.album = "  ";
    unknown.listen.texts.albumTrack = 0;
    StoredListen endless = Stored(2, "A", "T");
    endless.listen.lengthMs = 2147483647; // beyond the service's 24 days
    const auto body =
        nlohmann::json::parse(PlanImport({unknown, endless}, kClient).batches[0].body);
    for (const auto& listen : body["payload"]) {
        EXPECT_FALSE(listen["track_metadata"]["additional_info"].contains("duration_ms"));
        EXPECT_EQ(listen["track_metadata"]["artist_name"], "A");
    }
    EXPECT_FALSE(body["payload"][0]["track_metadata"].contains("release_name"));
    EXPECT_FALSE(body["payload"][0]["track_metadata"]["additional_info"].contains("tracknumber"));
}

TEST(ListenBrainzListens, AListenTheServiceWouldNeverTakeIsRefusedWithItsReason) {
    StoredListen early = Stored(5, "A", "T");
    early.listen.startedAt = kEarliestListenedAt - 1;
    StoredListen huge = Stored(6, "A", std::string(kMaxListenBytes, 'x'));
    const struct {
        StoredListen stored;
        const char* reason; // a part of it
    } cases[] = {
        {Stored(1, "", "T"), "no artist"},  {Stored(2, " \t ", "T"), "no artist"},
        {Stored(3, "A", "  "), "no title"}, {Stored(4, "A", std::string("T\0U", 3)), "NUL"},
        {early, "before 2002-10-01"},       {huge, "10240 bytes"},
    };
    std::vector<StoredListen> waiting = {Stored(100, "A", "good")};
    for (const auto& c : cases)
        waiting.push_back(c.stored);
    const ImportPlan plan = PlanImport(waiting, kClient);
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].ids, std::vector<std::int64_t>{100});
    ASSERT_EQ(plan.refused.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(plan.refused[i].id, cases[i].stored.id);
        EXPECT_NE(plan.refused[i].reason.find(cases[i].reason), std::string::npos)
            << plan.refused[i].reason;
    }
    EXPECT_TRUE(PlanImport({}, kClient).batches.empty());
}

TEST(ListenBrainzListens, PlayingNowIsOneListenWithoutATime) {
    StoredListen playing = Stored(1, "A", "Caf\xe9"); // a byte that is no UTF-8
    const auto body = nlohmann::json::parse(PlayingNowBody(playing.listen, kClient));
    EXPECT_EQ(body["listen_type"], "playing_now");
    ASSERT_EQ(body["payload"].size(), 1u);
    EXPECT_FALSE(body["payload"][0].contains("listened_at"));
    EXPECT_EQ(body["payload"][0]["track_metadata"]["track_name"], "Caf\xef\xbf\xbd");
}

} // namespace
