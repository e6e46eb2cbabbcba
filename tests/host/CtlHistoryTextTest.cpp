// The forms `history` prints: the same listens as lines, as JSON a program parses back, and as
// CSV whose awkward fields stay whole.
#include "HistoryText.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

std::vector<StoredListen> TwoListens() {
    StoredListen first;
    first.id = 2;
    first.listen.texts = {
        "C:\\Music\\a, \"b\".mp3", "Hello, \"World\"", "Artist", "Album", "Album Artist", 4};
    first.listen.lengthMs = 200000;
    first.listen.playedMs = 100000;
    first.listen.startedAt = 1767225600;
    StoredListen second;
    second.id = 1;
    second.listen.texts = {"C:\\b.mp3", "Line\nbreak", "Bj\xc3\xb6rk", "", "", 0};
    second.listen.startedAt = 1767225000;
    return {first, second};
}

TEST(CtlHistoryText, LinesShowTimeArtistTitleAndAlbum) {
    EXPECT_EQ(RenderHistory(HistoryStyle::Lines, TwoListens()),
              "2026-01-01T00:00:00Z  Artist - Hello, \"World\"  (Album)\n"
              "2025-12-31T23:50:00Z  Bj\xc3\xb6rk - Line\nbreak\n");
    EXPECT_EQ(RenderHistory(HistoryStyle::Lines, {}),
              "no listens in the history for that period\n");
}

TEST(CtlHistoryText, JsonHoldsEveryField) {
    const auto json = nlohmann::json::parse(RenderHistory(HistoryStyle::Json, TwoListens()));
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["listened_at"], 1767225600);
    EXPECT_EQ(json[0]["listened_at_utc"], "2026-01-01T00:00:00Z");
    EXPECT_EQ(json[0]["title"], "Hello, \"World\"");
    EXPECT_EQ(json[0]["album_artist"], "Album Artist");
    EXPECT_EQ(json[0]["track_number"], 4);
    EXPECT_EQ(json[0]["length_ms"], 200000);
    EXPECT_EQ(json[0]["played_ms"], 100000);
    EXPECT_EQ(json[0]["file"], "C:\\Music\\a, \"b\".mp3");
    EXPECT_EQ(json[1]["artist"], "Bj\xc3\xb6rk");
    EXPECT_EQ(nlohmann::json::parse(RenderHistory(HistoryStyle::Json, {})),
              nlohmann::json::array());
}

TEST(CtlHistoryText, CsvQuotesWhatWouldSplitAField) {
    EXPECT_EQ(RenderHistory(HistoryStyle::Csv, TwoListens()),
              "listened_at,artist,title,album,album_artist,track_number,length_ms,played_ms,"
              "file\r\n"
              "2026-01-01T00:00:00Z,Artist,\"Hello, \"\"World\"\"\",Album,Album Artist,4,200000,"
              "100000,\"C:\\Music\\a, \"\"b\"\".mp3\"\r\n"
              "2025-12-31T23:50:00Z,Bj\xc3\xb6rk,\"Line\nbreak\",,,0,0,0,C:\\b.mp3\r\n");
}

} // namespace
