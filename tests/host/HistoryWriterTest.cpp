// The history's writer thread: every listen handed over is committed in order, the caller is
// never held by a busy file, a failing file keeps the listens until it can take them, and the
// writer's end commits what still waits.
#include "HistoryFixture.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"
#include "HistoryWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

namespace {

using HistoryWriterTest = HistoryFile;
using namespace std::chrono_literals;

// RecentListens gives the newest start first, so it is walked backwards. The limit of 1000 is well
// above what these tests add, so no listen is cut off.
std::vector<std::string> TitlesOldestFirst(const std::string& path) {
    std::vector<std::string> titles;
    const auto listens = RecentListens(OpenHistoryForReading(path), 1000);
    for (auto it = listens.rbegin(); it != listens.rend(); ++it)
        titles.push_back(it->listen.texts.title);
    return titles;
}

// The callback fills told under the mutex because it can run beside the test. After the block the
// writer is gone, so told is read without the lock. Rising ids show that the listens were told in
// the order they were committed.
TEST_F(HistoryWriterTest, EveryListenIsCommittedInOrderAndTold) {
    std::mutex mutex;
    std::vector<std::int64_t> told;
    std::vector<std::string> expected;
    {
        HistoryWriter writer(path_, [&](const StoredListen& stored) {
            std::lock_guard<std::mutex> lock(mutex);
            told.push_back(stored.id);
        });
        for (int i = 0; i < 50; ++i) {
            expected.push_back("track " + std::to_string(i));
            writer.Add(MakeListen("A", expected.back(), 1000 + i), {Service::ListenBrainz});
        }
        ASSERT_TRUE(writer.WaitWritten(30s));
        EXPECT_EQ(writer.LastError(), "");
    }
    EXPECT_EQ(TitlesOldestFirst(path_), expected);
    ASSERT_EQ(told.size(), 50u);
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LT(told[i - 1], told[i]);
    EXPECT_EQ(ReadQueueState(OpenHistoryForReading(path_), Service::ListenBrainz).waiting, 50);
}

// The first listen is written before the lock is taken, so the file and its schema already exist
// and what follows tests a busy file, not a new one.
TEST_F(HistoryWriterTest, AFileHeldByAnotherWriterDoesNotHoldTheCaller) {
    HistoryWriter writer(path_);
    writer.Add(MakeListen("A", "before", 1), {});
    ASSERT_TRUE(writer.WaitWritten(30s));

    Database other(path_, Database::Access::ReadWrite);
    // An exclusive transaction keeps other connections from writing until the COMMIT below, so the
    // three listens cannot be written in the 100 ms allowed.
    other.Run("BEGIN EXCLUSIVE");
    for (int i = 0; i < 3; ++i)
        writer.Add(MakeListen("A", "held " + std::to_string(i), 10 + i), {});
    EXPECT_FALSE(writer.WaitWritten(100ms)); // still held: waiting, not lost
    other.Run("COMMIT");
    ASSERT_TRUE(writer.WaitWritten(60s)) << writer.LastError();
    EXPECT_EQ(TitlesOldestFirst(path_),
              (std::vector<std::string>{"before", "held 0", "held 1", "held 2"}));
}

// SQLite does not create missing folders, so opening fails until the folder is made. Both listens
// must outlast the failed tries in their order, and LastError is empty again once they are
// written.
TEST_F(HistoryWriterTest, AFileThatCannotBeOpenedKeepsTheListensUntilItCan) {
    const std::string later = folder_ + "/not yet/listens.sqlite3";
    HistoryWriter writer(later);
    writer.Add(MakeListen("A", "first", 1), {});
    writer.Add(MakeListen("A", "second", 2), {});
    EXPECT_FALSE(writer.WaitWritten(300ms));
    EXPECT_NE(writer.LastError(), "");
    std::filesystem::create_directory(folder_ + "/not yet");
    ASSERT_TRUE(writer.WaitWritten(60s)) << writer.LastError();
    EXPECT_EQ(writer.LastError(), "");
    EXPECT_EQ(TitlesOldestFirst(later), (std::vector<std::string>{"first", "second"}));
}

// There is no WaitWritten here on purpose: leaving the block destroys the writer, and that alone
// has to commit the 20 listens before the file is read.
TEST_F(HistoryWriterTest, ItsEndCommitsWhatStillWaits) {
    {
        HistoryWriter writer(path_);
        for (int i = 0; i < 20; ++i)
            writer.Add(MakeListen("A", std::to_string(i), i), {});
    }
    EXPECT_EQ(TitlesOldestFirst(path_).size(), 20u);
}

} // namespace
