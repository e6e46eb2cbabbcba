#include "ListensShown.h"

#include "AnsiText.h"
#include "HistoryDatabase.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"

#include <windows.h>

namespace {

// A menu waits for no writer: a busy moment reads as nothing to show this time.
constexpr int kBusyWaitMs = 100;

bool Exists(const std::string& path) {
    return !path.empty() && GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Database OpenForMenu(const std::string& path) {
    Database db = OpenHistoryForReading(path);
    sqlite3_busy_timeout(db.Get(), kBusyWaitMs);
    return db;
}

} // namespace

std::vector<std::wstring> RecentListenLines(const std::string& historyPath, int limit) {
    std::vector<std::wstring> lines;
    if (!Exists(historyPath))
        return lines;
    try {
        for (const StoredListen& stored : RecentListens(OpenForMenu(historyPath), limit)) {
            const TrackTexts& texts = stored.listen.texts;
            lines.push_back(Utf8ToWide(
                texts.artist.empty() ? texts.title : texts.artist + " \u2013 " + texts.title));
        }
    } catch (const SqlError&) {
        lines.clear();
    }
    return lines;
}

std::int64_t WaitingFor(const std::string& historyPath, Service service) {
    if (!Exists(historyPath))
        return 0;
    try {
        return ReadQueueState(OpenForMenu(historyPath), service).waiting;
    } catch (const SqlError&) {
        return -1;
    }
}
