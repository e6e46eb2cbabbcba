// The history's queries on 100 000 listens (the newest 50, a period's top artists, tracks and
// albums, a search), and the time from a listen handed to the writer to its commit: medians of
// 20 runs. The web front's and the tray's figures add their own work to these.
//   history_bench.exe
#include "BenchHistory.h"
#include "BenchTiming.h"
#include "HistoryDatabase.h"
#include "HistoryQueries.h"
#include "HistoryWriter.h"

#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

constexpr int kRuns = 20;
constexpr double kQueryGoalMs = 20.0;
// Fixed instead of read from the clock, so the filled rows and the month's bounds are the same in
// each run.
constexpr std::int64_t kNow = 1767225600;

template <typename Work> void Report(const char* what, Work work, double goalMs) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(MillisecondsFor(work));
    // Of 20 sorted times Median takes index 10, the slower of the two middle ones.
    std::printf("%-34s median %7.2f ms (fastest %.2f, slowest %.2f)", what, Median(times),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    // The goal is only printed: a slower median leaves the exit code at 0.
    if (goalMs > 0)
        std::printf("; goal <= %.0f ms", goalMs);
    std::printf("\n");
}

// From Add to the writer's word that the commit is on disk.
void ReportCommitTime(const std::string& path) {
    // Declared before the writer, so that when the function ends the writer is destroyed first,
    // while the objects its callback refers to still exist.
    std::mutex mutex;
    std::condition_variable committed;
    int commits = 0;
    HistoryWriter writer(path, [&](const StoredListen&) {
        std::lock_guard<std::mutex> lock(mutex);
        ++commits;
        committed.notify_all();
    });
    Listen listen;
    listen.texts = {"C:\\Music\\new.mp3", "New", "Artist", "Album", "", 1};
    int added = 0;
    Report(
        "a listen counted to its commit",
        [&] {
            // The rounds give their listens the starts kNow + 1 to kNow + 20, so no two are alike
            // and all lie after the filled ones.
            listen.startedAt = kNow + ++added;
            writer.Add(listen, AllServices());
            std::unique_lock<std::mutex> lock(mutex);
            // The count is checked under the lock, so a commit that finished before this wait
            // began is still seen; its notification alone would have been missed.
            committed.wait(lock, [&] { return commits == added; });
        },
        0);
}

} // namespace

int main() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("qc-history-bench-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "listens.sqlite3").u8string();
    try {
        FillBenchHistory(path, kNow);
        const Database db = OpenHistoryForReading(path);
        // A third of the 90 filled days: with one listen about every 78 seconds, some 33 000 of
        // the 100 000 fall inside.
        const Period month{kNow - 30 * kBenchDay, kNow + 1};
        std::printf("%d listens\n", kBenchListens);
        Report(
            "the newest 50", [&] { ListensIn(db, Period{}, 50, 0); }, kQueryGoalMs);
        Report(
            "the top artists of 30 days", [&] { TopOf(db, Tallied::Artists, month, 10); },
            kQueryGoalMs);
        Report(
            "the top tracks of 30 days", [&] { TopOf(db, Tallied::Tracks, month, 10); }, 0);
        Report(
            "the top albums of 30 days", [&] { TopOf(db, Tallied::Albums, month, 10); }, 0);
        Report(
            "the top artists of all time", [&] { TopOf(db, Tallied::Artists, Period{}, 10); }, 0);
        Report(
            "a search", [&] { SearchListens(db, "Artist 42", 50); }, 0);
        // Runs last because it adds 20 listens; the queries above thus measure exactly the filled
        // history.
        ReportCommitTime(path);
    } catch (const SqlError& failure) {
        std::fprintf(stderr, "history_bench: %s\n", failure.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    // The try block has ended, so the database is closed before its folder is deleted.
    std::filesystem::remove_all(folder);
    return 0;
}
