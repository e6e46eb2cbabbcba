// What the history shows: a period's listens page by page (its start included, its end not),
// the most played of a period, and a search that takes the user's text literally.
#include "HistoryFixture.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Times = std::vector<std::int64_t>;

// Seven listens at start times 100 apart, so a period's bounds can fall exactly on a listen and
// the expected lists can be read off the times alone. Adding a listen here shifts the counts in
// the tests below.
class HistoryQueriesTest : public HistoryFile {
protected:
    // The base SetUp has to run first: it makes the folder and sets path_, which the store opens.
    void SetUp() override {
        HistoryFile::SetUp();
        store_ = std::make_unique<HistoryStore>(path_);
        // t: 100 200 300 400 500 600 700
        Record("Björk", "Army of Me", 100, "Post");
        Record("Björk", "Hyperballad", 200, "Post");
        Record("Air", "La femme d'argent", 300, "Moon Safari");
        Record("Björk", "Army of Me", 400, "Post");
        Record("Air", "Sexy Boy", 500, "Moon Safari");
        Record("Air", "100%_pure", 600, "");
        Record("Björk", "Army of Me", 700, "Post");
    }

    // The empty service set leaves these listens out of the queues; these tests look at the
    // history alone.
    void Record(const char* artist, const char* title, std::int64_t at, const char* album) {
        store_->Record(MakeListen(artist, title, at, album), {});
    }

    // Keeps the order the query gave, so a comparison checks the sorting as well as which listens
    // came back. The start times are unique here and serve as names for the listens.
    static Times StartTimes(const std::vector<StoredListen>& listens) {
        std::vector<std::int64_t> times;
        for (const StoredListen& stored : listens)
            times.push_back(stored.listen.startedAt);
        return times;
    }

    std::unique_ptr<HistoryStore> store_;
};

TEST_F(HistoryQueriesTest, ListensComeNewestFirstPageByPage) {
    const Database db = OpenHistoryForReading(path_);
    EXPECT_EQ(StartTimes(RecentListens(db, 3)), (Times{700, 600, 500}));
    struct Case {
        Period period;
        int limit, offset;
        Times times;
    } const cases[] = {
        {{200, 500}, 10, 0, {400, 300, 200}}, // since included, until not
        {{200, 500}, 2, 0, {400, 300}},
        {{200, 500}, 2, 2, {200}},
        {{200, 500}, 2, 4, {}},
        {{701, 800}, 10, 0, {}},
        {{Period{}.since, 150}, 10, 0, {100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartTimes(ListensIn(db, c.period, c.limit, c.offset)), c.times)
            << c.period.since << ".." << c.period.until << " limit " << c.limit << " offset "
            << c.offset;
    }
    // 200, 300 and 400 count; 500 is the period's end and does not.
    EXPECT_EQ(CountListensIn(db, {200, 500}), 3);
    EXPECT_EQ(CountListensIn(db, Period{}), 7);
}

TEST_F(HistoryQueriesTest, TheMostPlayedOfAPeriod) {
    const Database db = OpenHistoryForReading(path_);
    // Björk has the listens at 100, 200, 400 and 700, Air those at 300, 500 and 600.
    const auto artists = TopOf(db, Tallied::Artists, Period{}, 10);
    ASSERT_EQ(artists.size(), 2u);
    EXPECT_EQ(artists[0].artist, "Björk");
    EXPECT_EQ(artists[0].listens, 4);
    EXPECT_EQ(artists[1].artist, "Air");
    EXPECT_EQ(artists[1].listens, 3);

    // The period holds 100 to 400: Army of Me twice, Hyperballad (200) and La femme d'argent (300)
    // once each. The limit of 2 then cuts Hyperballad, the older of the tie.
    const auto tracks = TopOf(db, Tallied::Tracks, {100, 500}, 2);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "Army of Me");
    EXPECT_EQ(tracks[0].listens, 2);
    EXPECT_EQ(tracks[1].name, "La femme d'argent"); // ties: the most recent first
    EXPECT_EQ(tracks[1].listens, 1);

    // Post was played at 400 and 700, Moon Safari at 300 and 500. Both have two listens, so Post
    // leads through its later last play.
    const auto albums = TopOf(db, Tallied::Albums, {300, 800}, 10);
    ASSERT_EQ(albums.size(), 2u); // a listen without an album is no album's
    EXPECT_EQ(albums[0].name, "Post");
    EXPECT_EQ(albums[0].listens, 2);
    EXPECT_EQ(albums[1].name, "Moon Safari");
    EXPECT_EQ(albums[1].listens, 2);
}

// Two track artists share one album and one album artist. Tallied by track artist they would make
// two rows of one listen each instead of one row of two.
TEST_F(HistoryQueriesTest, AnAlbumIsCountedUnderItsAlbumArtist) {
    Listen first = MakeListen("Guest One", "Opening", 900, "Compilation");
    first.texts.albumArtist = "Various";
    Listen second = MakeListen("Guest Two", "Closing", 901, "Compilation");
    second.texts.albumArtist = "Various";
    store_->Record(first, {});
    store_->Record(second, {});
    const auto albums = TopOf(OpenHistoryForReading(path_), Tallied::Albums, {900, 1000}, 10);
    ASSERT_EQ(albums.size(), 1u);
    EXPECT_EQ(albums[0].artist, "Various");
    EXPECT_EQ(albums[0].listens, 2);
}

// The title 100%_pure is the single text holding % or _. Were these passed on as LIKE wildcards,
// "%" and "_" would match all seven listens instead of the one at 600.
TEST_F(HistoryQueriesTest, ASearchTakesTheTextLiterally) {
    const Database db = OpenHistoryForReading(path_);
    const struct {
        const char* text;
        Times times;
    } cases[] = {
        {"army", {700, 400, 100}}, // ASCII letters in either case
        {"moon", {500, 300}},      // the album too
        {"air", {600, 500, 300}},  // the artist
        {"%", {600}},              // no wildcard
        {"0%_", {600}},
        {"_", {600}},
        {"' OR 1=1 --", {}},
        {"zzz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartTimes(SearchListens(db, c.text, 10)), c.times) << c.text;
}

// The text narrows the period before paging: Army of Me at 100 lies outside, which leaves 700 and
// 400, and offset 1 then skips 700. The count has to apply the same filter, or the number of pages
// would not fit the pages.
TEST_F(HistoryQueriesTest, APeriodsListensHoldingATextPageByPage) {
    const Database db = OpenHistoryForReading(path_);
    EXPECT_EQ(StartTimes(ListensIn(db, {200, 800}, 10, 0, "army")), (Times{700, 400}));
    EXPECT_EQ(StartTimes(ListensIn(db, {200, 800}, 1, 1, "army")), (Times{400}));
    EXPECT_EQ(StartTimes(ListensIn(db, Period{}, 10, 0, "%")), (Times{600}));
    EXPECT_EQ(CountListensIn(db, {200, 800}, "army"), 2);
    EXPECT_EQ(CountListensIn(db, {200, 800}, "moon"), 2);
    EXPECT_EQ(CountListensIn(db, {200, 800}, ""), 6);
}

} // namespace
