// history-fixture: the web suites' hand on a listening history, as the tray would write it.
//   history-fixture.exe fill DB LISTENS.json   makes DB (the current schema) and adds the
//                                               listens of the JSON array in one commit
//   history-fixture.exe hold DB MS              holds DB locked against every reader for MS
//                                               milliseconds; prints "held" once it does
//   history-fixture.exe remove DB               deletes DB as a user would; exits 1 when
//                                               another program holds it open
// A listen: {"listened_at":S,"artist":…,"title":…,"album":…,"album_artist":…,
// "track_number":N,"length_ms":N,"played_ms":N,"file":…}; every member but the first three
// may be left out.
#include "HistoryStore.h"

#include <nlohmann/json.hpp>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

int Fill(const std::string& path, const char* listensFile) {
    std::ifstream file(listensFile, std::ios::binary);
    const nlohmann::json listens = nlohmann::json::parse(file);
    { HistoryStore made(path); }
    Database db(path, Database::Access::ReadWrite);
    Transaction transaction(db);
    Statement insert(db, "INSERT INTO listens (listened_at, artist, title, album, album_artist, "
                         "track_number, length_ms, played_ms, file) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (const auto& listen : listens) {
        insert.Bind(1, listen.at("listened_at").get<std::int64_t>())
            .Bind(2, listen.at("artist").get<std::string>())
            .Bind(3, listen.at("title").get<std::string>())
            .Bind(4, listen.value("album", std::string()))
            .Bind(5, listen.value("album_artist", std::string()))
            .Bind(6, listen.value("track_number", std::int64_t{0}))
            .Bind(7, listen.value("length_ms", std::int64_t{200000}))
            .Bind(8, listen.value("played_ms", std::int64_t{120000}))
            .Bind(9, listen.value("file", std::string("C:\\Music\\a.mp3")))
            .Step();
        insert.Reset();
    }
    transaction.Commit();
    return 0;
}

// In exclusive locking mode the connection keeps its lock on the file itself, so that no
// reader gets in beside it, as an old writer or a copying tool might.
int Hold(const std::string& path, const char* milliseconds) {
    Database db(path, Database::Access::ReadWrite);
    db.Run("PRAGMA locking_mode = EXCLUSIVE");
    db.Run("BEGIN EXCLUSIVE");
    db.Run("UPDATE listens SET played_ms = played_ms WHERE id = 0");
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(milliseconds, nullptr, 10)));
    db.Run("ROLLBACK");
    return 0;
}

int Remove(const char* path) {
    if (DeleteFileA(path))
        return 0;
    std::fprintf(stderr, "history-fixture: cannot delete %s (error %lu)\n", path, GetLastError());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "remove")
        return Remove(argv[2]);
    const std::string command = argc == 4 ? argv[1] : "";
    try {
        if (command == "fill")
            return Fill(argv[2], argv[3]);
        if (command == "hold")
            return Hold(argv[2], argv[3]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "history-fixture: %s\n", failure.what());
        return 1;
    }
    std::fprintf(stderr, "usage: history-fixture fill DB LISTENS.json | hold DB MS | remove DB\n");
    return 2;
}
