// The history's file and its queues: what is recorded comes back whole, each queue is emptied
// only by what its service took, a rejected listen stays with its reason, and readers beside
// the writer see every commit.
#include "HistoryFixture.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"

#include <gtest/gtest.h>

namespace {

using HistoryStoreTest = HistoryFile;

// Keeps the order of the listens, so the comparisons below check the sorting too.
std::vector<std::int64_t> Ids(const std::vector<StoredListen>& listens) {
    std::vector<std::int64_t> ids;
    for (const StoredListen& stored : listens)
        ids.push_back(stored.id);
    return ids;
}

// The settings are read back through the store's own connection. That matters for synchronous,
// which SQLite keeps per connection and not in the file, so another connection could answer
// differently.
TEST_F(HistoryStoreTest, ANewFileGetsTheSchemaAndWriteAheadLogging) {
    HistoryStore store(path_);
    EXPECT_EQ(HistorySchemaVersion(store.Db()), kHistorySchemaVersion);
    Statement mode(store.Db(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    Statement synchronous(store.Db(), "PRAGMA synchronous");
    ASSERT_TRUE(synchronous.Step());
    EXPECT_EQ(synchronous.Integer(0), 2); // FULL: each commit on disk before it returns
}

// The inner block closes the plain connection before the store opens the file, so the store meets
// a finished file whose version is above its own. The try block is used instead of EXPECT_THROW
// because the message counts too: it has to tell the user why the history was refused.
TEST_F(HistoryStoreTest, AFileOfANewerSchemaIsNotWritten) {
    {
        Database db(path_, Database::Access::ReadWrite);
        db.Run("PRAGMA user_version = 99");
    }
    try {
        HistoryStore store(path_);
        FAIL() << "a newer history was opened for writing";
    } catch (const SqlError& error) {
        EXPECT_NE(std::string(error.what()).find("newer version"), std::string::npos)
            << error.what();
    }
}

// The first store is destroyed before the second opens, so what the second one shows can have come
// only from the file.
TEST_F(HistoryStoreTest, AReopenedFileKeepsItsListensAndSchema) {
    std::int64_t id = 0;
    {
        HistoryStore store(path_);
        id = store.Record(MakeListen("A", "T", 1700000000), {});
    }
    HistoryStore again(path_);
    EXPECT_EQ(HistorySchemaVersion(again.Db()), kHistorySchemaVersion);
    EXPECT_EQ(Ids(RecentListens(again.Db(), 10)), std::vector<std::int64_t>{id});
}

// The texts hold quotes, a statement end and letters outside ASCII. Pasted into the SQL they would
// break or change the statement; bound as values they return byte for byte. Each field has a value
// of its own, so two swapped columns would show.
TEST_F(HistoryStoreTest, AListenComesBackWholeWhateverItsTexts) {
    HistoryStore store(path_);
    Listen listen;
    listen.texts = {"C:\\Música\\it's.flac",
                    "x'); DROP TABLE listens; --",
                    "Sigur Rós \"live\"",
                    "Ágætis byrjun",
                    "Various",
                    12};
    listen.lengthMs = 123456;
    listen.playedMs = 61728;
    listen.startedAt = 1767225600;
    const std::int64_t id = store.Record(listen, {Service::LastFm});

    // Reads through a second connection, so the listen must have been committed and not merely be
    // visible to the writer.
    const auto read = RecentListens(OpenHistoryForReading(path_), 1);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].id, id);
    const Listen& back = read[0].listen;
    EXPECT_EQ(back.texts.file, listen.texts.file);
    EXPECT_EQ(back.texts.title, listen.texts.title);
    EXPECT_EQ(back.texts.artist, listen.texts.artist);
    EXPECT_EQ(back.texts.album, listen.texts.album);
    EXPECT_EQ(back.texts.albumArtist, listen.texts.albumArtist);
    EXPECT_EQ(back.texts.albumTrack, 12u);
    EXPECT_EQ(back.lengthMs, 123456);
    EXPECT_EQ(back.playedMs, 61728);
    EXPECT_EQ(back.startedAt, 1767225600);
}

// The listens are recorded with start times 300, 100 and 200, so the order of recording differs
// from the order of time. The one at 100 has the later id and still comes first: the queue goes by
// start time, not by id.
TEST_F(HistoryStoreTest, EachQueueHoldsWhatWasSentToItUntilItsServiceTookIt) {
    HistoryStore store(path_);
    const std::int64_t both = store.Record(MakeListen("A", "1", 300), AllServices());
    const std::int64_t older = store.Record(MakeListen("A", "2", 100), {Service::ListenBrainz});
    const std::int64_t none = store.Record(MakeListen("A", "3", 200), {});
    (void)none;

    EXPECT_EQ(Ids(store.Waiting(Service::ListenBrainz, 10)),
              (std::vector<std::int64_t>{older, both})); // oldest first
    EXPECT_EQ(Ids(store.Waiting(Service::ListenBrainz, 1)), std::vector<std::int64_t>{older});
    EXPECT_EQ(Ids(store.Waiting(Service::LastFm, 10)), std::vector<std::int64_t>{both});

    // Taken by one service empties that service's queue of the listen and leaves the other queue
    // as it was.
    store.Taken(Service::ListenBrainz, {older});
    EXPECT_EQ(Ids(store.Waiting(Service::ListenBrainz, 10)), std::vector<std::int64_t>{both});
    EXPECT_EQ(Ids(store.Waiting(Service::LastFm, 10)), std::vector<std::int64_t>{both});
    EXPECT_EQ(RecentListens(store.Db(), 10).size(), 3u); // the history keeps every one
}

// Recording the same listen twice has to be harmless, and the second call answers the first id.
// The hard case is a service that took the listen in between: its queue row is gone, so the
// missing row alone must not lead to queueing it again. Last.fm, which has not taken it, still has
// it waiting once.
TEST_F(HistoryStoreTest, AListenRecordedAgainIsOneListenAndNotQueuedAgain) {
    HistoryStore store(path_);
    const Listen listen = MakeListen("A", "T", 100);
    const std::int64_t id = store.Record(listen, AllServices());
    store.Taken(Service::ListenBrainz, {id});
    EXPECT_EQ(store.Record(listen, AllServices()), id);
    EXPECT_EQ(RecentListens(store.Db(), 10).size(), 1u);
    EXPECT_TRUE(store.Waiting(Service::ListenBrainz, 10).empty()); // not sent twice
    EXPECT_EQ(Ids(store.Waiting(Service::LastFm, 10)), std::vector<std::int64_t>{id});
    const std::int64_t again = store.Record(MakeListen("A", "T", 101), AllServices());
    EXPECT_NE(again, id); // the same track at another start is another listen
}

// A rejection takes the listen out of Waiting for that service but keeps its queue row, which now
// carries the reason. So ListenBrainz counts one waiting and one rejected, while Last.fm is still
// offered both.
TEST_F(HistoryStoreTest, ARejectedListenStaysWithItsReasonAndIsNotOfferedAgain) {
    HistoryStore store(path_);
    const std::int64_t bad = store.Record(MakeListen("", "untitled", 100), AllServices());
    const std::int64_t good = store.Record(MakeListen("A", "T", 200), AllServices());
    store.Rejected(Service::ListenBrainz, bad, "artist_name is empty");

    EXPECT_EQ(Ids(store.Waiting(Service::ListenBrainz, 10)), std::vector<std::int64_t>{good});
    EXPECT_EQ(Ids(store.Waiting(Service::LastFm, 10)), (std::vector<std::int64_t>{bad, good}));
    const QueueState state = ReadQueueState(store.Db(), Service::ListenBrainz);
    EXPECT_EQ(state.waiting, 1);
    EXPECT_EQ(state.rejected, 1);
    // Looks into the table itself, as the state above gives the number of rejected listens and not
    // their reasons.
    Statement reason(store.Db(), "SELECT rejected FROM queue_listenbrainz WHERE listen_id = ?1");
    reason.Bind(1, bad);
    ASSERT_TRUE(reason.Step());
    EXPECT_EQ(reason.Text(0), "artist_name is empty");
}

// The reader stays open across the second commit. In write-ahead logging a read left unfinished
// would hold the reader to its old snapshot, so the count going from 1 to 2 also shows that the
// first query ended its read.
TEST_F(HistoryStoreTest, AReaderBesideTheWriterSeesEveryCommitAndCannotWrite) {
    HistoryStore store(path_);
    store.Record(MakeListen("A", "1", 100), {});
    const Database reader = OpenHistoryForReading(path_);
    EXPECT_EQ(CountListensIn(reader, Period{}), 1);
    store.Record(MakeListen("A", "2", 200), {});
    EXPECT_EQ(CountListensIn(reader, Period{}), 2);
    // Preparing the DELETE is expected to succeed, as it stands outside EXPECT_THROW; the refusal
    // comes when the statement is run.
    Statement write(reader, "DELETE FROM listens");
    EXPECT_THROW(write.Step(), SqlError);
    EXPECT_EQ(CountListensIn(reader, Period{}), 2);
}

// Two cases: path_ names no file yet, and then a database that exists but has no tables. The
// second opens as valid SQLite, so it has to be told apart by its content and needs a message of
// its own.
TEST_F(HistoryStoreTest, AReaderIsToldWhenThereIsNoHistory) {
    EXPECT_THROW(OpenHistoryForReading(path_), SqlError); // no file: none is made
    { Database empty(path_, Database::Access::ReadWrite); }
    try {
        OpenHistoryForReading(path_);
        FAIL() << "an empty file was read as a history";
    } catch (const SqlError& error) {
        EXPECT_NE(std::string(error.what()).find("no listening history"), std::string::npos);
    }
}

} // namespace
