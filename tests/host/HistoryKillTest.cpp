// A writer killed at any moment leaves a history that is whole: every listen whose commit had
// returned is there, the file passes SQLite's integrity check, and the next writer goes on.
#include "HistoryFixture.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using HistoryKillTest = HistoryFile;

// Runs a writer in a child process that tells each committed id through the pipe, and kills
// it once it told `commits` of them and then a moment more passed. Answers the ids it told.
std::vector<std::int64_t> WriteUntilKilled(const std::string& path, int commits,
                                           int extraMicroseconds) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        ADD_FAILURE() << "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        try {
            HistoryStore store(path);
            for (std::int64_t i = 0;; ++i) {
                const std::int64_t id =
                    store.Record(MakeListen("A", std::to_string(i), i), AllServices());
                if (write(pipeEnds[1], &id, sizeof id) != sizeof id)
                    _exit(1);
            }
        } catch (const SqlError&) {
            _exit(2); // never back into the test's own code in the child
        }
    }
    close(pipeEnds[1]);
    std::vector<std::int64_t> told;
    std::int64_t id = 0;
    while (static_cast<int>(told.size()) < commits &&
           read(pipeEnds[0], &id, sizeof id) == sizeof id)
        told.push_back(id);
    usleep(extraMicroseconds);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipeEnds[0], &id, sizeof id) == sizeof id)
        told.push_back(id);
    close(pipeEnds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
    return told;
}

TEST_F(HistoryKillTest, AKilledWriterLosesNoCommittedListenAndLeavesAWholeFile) {
    std::mt19937 random(35);
    std::set<std::int64_t> committed;
    for (int round = 0; round < 12; ++round) {
        const int commits = std::uniform_int_distribution<int>(1, 40)(random);
        const int extra = std::uniform_int_distribution<int>(0, 3000)(random);
        for (std::int64_t id : WriteUntilKilled(path_, commits, extra))
            committed.insert(id);

        const Database db = OpenHistoryForReading(path_);
        Statement check(db, "PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        ASSERT_EQ(check.Text(0), "ok") << "after round " << round;
        std::set<std::int64_t> kept;
        for (const StoredListen& stored : ListensIn(db, Period{}, 1 << 30, 0))
            kept.insert(stored.id);
        for (std::int64_t id : committed)
            ASSERT_EQ(kept.count(id), 1u) << "listen " << id << " lost in round " << round;
        EXPECT_EQ(ReadQueueState(db, Service::LastFm).waiting, std::int64_t(kept.size()));
    }
}

} // namespace
