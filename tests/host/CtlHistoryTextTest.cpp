// The forms `history` prints: the same listens as lines, as JSON a program parses back, as
// CSV whose awkward fields stay whole, and as ListenBrainz's import requests.
#include "HistoryText.h"
#include "ListenBrainzExport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Checks the texts made from stored listens: RenderHistory gives lines, JSON or CSV in one string,
// and ExportForListenBrainz gives request lines together with a list of what it left out. The two
// listens built here feed the tests, newest first. The first has commas, quotes and backslashes;
// the second has a line break, a non-ASCII letter and empty or zero fields.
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
    // The second listen began 600 seconds before the first, hence 23:50 on the previous day. Its
    // empty album leaves out the parentheses altogether.
    EXPECT_EQ(RenderHistory(HistoryStyle::Lines, TwoListens()),
              "2026-01-01T00:00:00Z  Artist - Hello, \"World\"  (Album)\n"
              "2025-12-31T23:50:00Z  Bj\xc3\xb6rk - Line\nbreak\n");
    EXPECT_EQ(RenderHistory(HistoryStyle::Lines, {}),
              "no listens in the history for that period\n");
}

TEST(CtlHistoryText, JsonHoldsEveryField) {
    // Parsing the text before comparing leaves the order of keys and the spacing free.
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
    // No listens give an empty array, not the sentence the line form prints, so a reading program
    // always gets JSON.
    EXPECT_EQ(nlohmann::json::parse(RenderHistory(HistoryStyle::Json, {})),
              nlohmann::json::array());
}

TEST(CtlHistoryText, CsvQuotesWhatWouldSplitAField) {
    // A field with a comma, quote or line break is quoted, and quotes inside it are doubled:
    // `Hello, "World"` becomes `"Hello, ""World"""`. Rows end in CR LF, while the break inside a
    // title stays a bare LF. Empty texts leave nothing between the commas, but zero numbers are
    // written as 0.
    EXPECT_EQ(RenderHistory(HistoryStyle::Csv, TwoListens()),
              "listened_at,artist,title,album,album_artist,track_number,length_ms,played_ms,"
              "file\r\n"
              "2026-01-01T00:00:00Z,Artist,\"Hello, \"\"World\"\"\",Album,Album Artist,4,200000,"
              "100000,\"C:\\Music\\a, \"\"b\"\".mp3\"\r\n"
              "2025-12-31T23:50:00Z,Bj\xc3\xb6rk,\"Line\nbreak\",,,0,0,0,C:\\b.mp3\r\n");
}

// A history bigger than one request, with a listen the service would refuse among it: one
// request a line, each within the limit, every other listen once with its time, no file path.
TEST(CtlHistoryText, ListenBrainzExportIsImportRequestsOneALine) {
    std::vector<StoredListen> listens;
    for (int i = 0; i < 1001; ++i) {
        StoredListen stored = TwoListens()[0];
        stored.id = i + 10;
        // Start times one second apart give each copy a mark of its own, so a lost, repeated or
        // reordered listen shows in the times collected below.
        stored.listen.startedAt = 1767225600 + i;
        listens.push_back(stored);
    }
    StoredListen nameless = TwoListens()[1];
    // An artist of one space must count as missing, just like an empty one.
    nameless.listen.texts.artist = " ";
    listens.insert(listens.begin() + 500, nameless);

    const ListenBrainzExport exported = ExportForListenBrainz(listens, {"QuaveraControl", "9.9"});
    ASSERT_EQ(exported.leftOut.size(), 1u);
    EXPECT_EQ(exported.leftOut[0],
              "2025-12-31T23:50:00Z    - Line\nbreak: no artist: ListenBrainz needs artist_name");
    EXPECT_EQ(exported.lines.find("C:\\Music"), std::string::npos) << "a file path was sent";
    std::vector<std::int64_t> times;
    size_t start = 0, lines = 0;
    for (size_t end; (end = exported.lines.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines) {
        const auto request = nlohmann::json::parse(exported.lines.substr(start, end - start));
        EXPECT_EQ(request["listen_type"], "import");
        EXPECT_LE(request["payload"].size(), kMaxListensPerRequest);
        for (const auto& listen : request["payload"])
            times.push_back(listen["listened_at"]);
    }
    // The loop stops after the last newline, so any text left behind it would make the two sizes
    // differ.
    EXPECT_EQ(start, exported.lines.size()) << "the last line has no newline";
    EXPECT_EQ(lines, 2u);
    ASSERT_EQ(times.size(), 1001u);
    for (int i = 0; i < 1001; ++i)
        EXPECT_EQ(times[i], 1767225600 + i);
    EXPECT_EQ(ExportForListenBrainz({}, {}).lines, "");
}

} // namespace
