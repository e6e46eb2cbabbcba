// quavera-ctl history as its own process, reading the history a writer keeps open beside it:
// each form, the period and the limit, and the history that is not there.
#include "CtlRunner.h"
#include "HistoryStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <filesystem>
#include <memory>

namespace {

// Gives each test an empty settings folder of its own and, where the test asks for it, a filled
// history that this process holds open while the command runs. SetUp points APPDATA at the folder
// before a command starts, since a child process takes over the environment it is started with.
// Keep fills the database through writer_, RunCtl hands back exit code, output and error text, and
// the tests compare these with times counted from kT0.
class CtlHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // The process id keeps test programs running side by side apart; tests within one process
        // share the name, so the folder is emptied first.
        root_ = std::filesystem::path(temp) /
                (L"qc-ctl-history-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directories(root_ / L"QuaveraControl"));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
    }
    void TearDown() override {
        // The database has to be closed before its folder goes, as Windows does not delete a file
        // that is held open without delete sharing.
        writer_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The tray's part: the history open for writing, the listens a minute apart from t0.
    void Keep(int listens) {
        // The store goes into the member, so it is still open when Keep returns and the command
        // reads beside it.
        writer_ = std::make_unique<HistoryStore>(
            (root_ / L"QuaveraControl" / L"listens.sqlite3").u8string());
        for (int i = 0; i < listens; ++i) {
            Listen listen;
            // In order: file, title, artist, album, album artist, track number. Track 0 has number
            // 1, so Track 29 has number 30, as the CSV row below shows.
            listen.texts = {"C:\\Music\\" + std::to_string(i) + ".mp3",
                            "Track " + std::to_string(i),
                            "Artist",
                            "Album",
                            "",
                            static_cast<unsigned>(i + 1)};
            listen.lengthMs = 200000;
            listen.playedMs = 100000;
            listen.startedAt = kT0 + 60 * i;
            writer_->Record(listen, {});
        }
    }

    static constexpr std::int64_t kT0 = 1767225600; // 2026-01-01T00:00:00Z
    std::filesystem::path root_;
    std::unique_ptr<HistoryStore> writer_;
};

TEST_F(CtlHistoryTest, NoHistoryYetIsSaid) {
    // SetUp made the folder but no database, and Keep was not called.
    const CtlResult result = RunCtl(L"history");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 4u);
    EXPECT_NE(result.err.find("no listening history yet"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(CtlHistoryTest, PrintsTheNewestBesideTheWriter) {
    Keep(30);
    const CtlResult text = RunCtl(L"history --limit 2");
    ASSERT_TRUE(text.finished);
    EXPECT_EQ(text.exitCode, 0u) << text.err;
    EXPECT_EQ(text.out, "2026-01-01T00:29:00Z  Artist - Track 29  (Album)\n"
                        "2026-01-01T00:28:00Z  Artist - Track 28  (Album)\n");

    // The start counts and the end does not: Tracks 10, 11 and 12 began at 00:10, 00:11 and 00:12,
    // while Track 13 at 00:13 is left out. The start is written without seconds or Z and still has
    // to mean 00:10:00 UTC.
    const CtlResult json =
        RunCtl(L"history --json --since 2026-01-01T00:10 --until 2026-01-01T00:13:00Z");
    ASSERT_EQ(json.exitCode, 0u) << json.err;
    const auto listens = nlohmann::json::parse(json.out);
    ASSERT_EQ(listens.size(), 3u);
    EXPECT_EQ(listens[0]["title"], "Track 12");
    EXPECT_EQ(listens[2]["listened_at"], kT0 + 600);
    EXPECT_EQ(listens[2]["track_number"], 11);

    const CtlResult csv = RunCtl(L"history --csv --limit 1");
    ASSERT_EQ(csv.exitCode, 0u) << csv.err;
    // The empty album artist stays as an empty field between two commas, so the later columns keep
    // their places. Rows end in CR LF here, in the text form in LF alone.
    EXPECT_EQ(csv.out, "listened_at,artist,title,album,album_artist,track_number,length_ms,"
                       "played_ms,file\r\n"
                       "2026-01-01T00:29:00Z,Artist,Track 29,Album,,30,200000,100000,"
                       "C:\\Music\\29.mp3\r\n");

    // The reader left the writer able to go on.
    Listen later;
    later.texts.title = "After";
    later.texts.artist = "Artist";
    // 01:00 is later than Track 29 at 00:29, so a limit of one has to show this listen.
    later.startedAt = kT0 + 3600;
    writer_->Record(later, {});
    EXPECT_NE(RunCtl(L"history --limit 1").out.find("After"), std::string::npos);
}

// Every listen of the period, not the newest 20, as import requests a script sends one by one;
// what the service would refuse is told on the error stream and the rest written all the same.
TEST_F(CtlHistoryTest, ExportsThePeriodForListenBrainz) {
    Keep(30);
    Listen nameless;
    nameless.texts.title = "No Artist";
    // 301 seconds after kT0 is 00:05:01, between Tracks 5 and 6 and inside the exported period.
    nameless.startedAt = kT0 + 60 * 5 + 1;
    writer_->Record(nameless, {});
    const CtlResult result = RunCtl(L"history --listenbrainz-json --since 2026-01-01T00:02Z");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u) << result.err;
    // Two spaces follow the time, then comes the empty artist, then " - ", which makes three
    // spaces before the dash.
    EXPECT_NE(result.err.find("1 listen left out, which ListenBrainz would refuse:\n  "
                              "2026-01-01T00:05:01Z   - No Artist: no artist"),
              std::string::npos)
        << result.err;
    // Needed before the next check: on empty output find gives npos, and size() - 1 wraps round to
    // the same value, so that check would pass.
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one request, one line";
    const auto request = nlohmann::json::parse(result.out);
    EXPECT_EQ(request["listen_type"], "import");
    // Tracks 2 to 29 make 28; the listen without an artist is not among them. Newest first, entry
    // 27 is Track 29 - 27 = 2.
    ASSERT_EQ(request["payload"].size(), 28u);
    EXPECT_EQ(request["payload"][0]["listened_at"], kT0 + 60 * 29);
    EXPECT_EQ(request["payload"][27]["track_metadata"]["track_name"], "Track 2");
    EXPECT_EQ(request["payload"][27]["track_metadata"]["additional_info"]["submission_client"],
              "QuaveraControl");
    // A limit that is given still holds for the export.
    const CtlResult limited = RunCtl(L"history --listenbrainz-json --limit 3");
    EXPECT_EQ(nlohmann::json::parse(limited.out)["payload"].size(), 3u);
}

TEST_F(CtlHistoryTest, AFileThatIsNoHistoryIsSaid) {
    std::FILE* file = _wfopen((root_ / L"QuaveraControl" / L"listens.sqlite3").c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a database, just some text that is long enough to be looked at", file);
    // Closing writes out the buffered text before the command looks at the file.
    std::fclose(file);
    const CtlResult result = RunCtl(L"history");
    // The exit code is the same as for a missing history, so the message is what tells the two
    // apart.
    EXPECT_EQ(result.exitCode, 4u);
    EXPECT_NE(result.err.find("cannot read the listening history"), std::string::npos)
        << result.err;
}

} // namespace
