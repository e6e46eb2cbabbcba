/*
 * Gives each test its own temporary folder and a database path inside it, with no file there yet,
 * deletes the folder afterwards, and builds listens whose remaining fields get fixed values.
 */
#include "HistoryFixture.h"

#include <filesystem>

#include <stdlib.h>

void HistoryFile::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qc-history-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern names the real folder only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/listens.sqlite3";
}

void HistoryFile::TearDown() {
    std::filesystem::remove_all(folder_);
}

Listen MakeListen(const std::string& artist, const std::string& title, std::int64_t startedAt,
                  const std::string& album) {
    Listen listen;
    listen.texts = {"C:\\Music\\" + title + ".mp3", title, artist, album, "", 3};
    listen.lengthMs = 200000;
    listen.playedMs = 100000;
    listen.startedAt = startedAt;
    return listen;
}
