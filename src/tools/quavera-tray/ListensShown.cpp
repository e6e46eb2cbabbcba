/*
 * Reads the history for display and formats times. Both readers first check that the file exists,
 * then open a connection for that one call with a short busy timeout, and turn an SqlError into a
 * plain result instead of letting it reach the caller.
 */
#include "ListensShown.h"

#include "AnsiText.h"
#include "HistoryDatabase.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"

#include <windows.h>

#include <ctime>

namespace {

// A menu waits for no writer: a busy moment reads as nothing to show this time.
constexpr int kBusyWaitMs = 100;

bool Exists(const std::string& path) {
    // An empty path counts as a missing file.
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
        // Lines gathered before the error are dropped, so no partial list is returned.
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
        // Kept apart from 0, which means an empty queue or no history file yet.
        return -1;
    }
}

std::wstring WhenText(std::int64_t utcSeconds) {
    const std::time_t when = (std::time_t)utcSeconds;
    const std::time_t now = std::time(nullptr);
    std::tm local = {}, today = {};
    localtime_s(&local, &when);
    localtime_s(&today, &now);
    wchar_t text[40] = L"";
    // The day of the year repeats annually, so the year must match too. A listen from yesterday at
    // 23:59 already gets its date at 00:01.
    const bool sameDay = local.tm_year == today.tm_year && local.tm_yday == today.tm_yday;
    wcsftime(text, 40, sameDay ? L"at %H:%M" : L"on %Y-%m-%d at %H:%M", &local);
    return text;
}
