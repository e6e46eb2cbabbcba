/*
 * Turns failed SQLite results into a thrown SqlError with the connection's message and extended
 * code. A Database owns the connection, and a Statement keeps a raw pointer to it for error texts,
 * so it must not be used after the Database is gone. A Statement is bound, stepped, and Reset
 * before it is used with new values.
 */
#include "Sqlite.h"

namespace {

// SQLite leaves the handle null when it cannot allocate the connection; there is then no message
// to ask it for.
[[noreturn]] void Throw(sqlite3* db, const char* what) {
    throw SqlError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                   db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
}

void Check(sqlite3* db, int result, const char* what) {
    if (result != SQLITE_OK)
        Throw(db, what);
}

} // namespace

Database::Database(const std::string& path, Access access) {
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Owned before the check: a failed open usually still yields a handle, which has to be closed
    // when Check throws.
    db_.reset(db);
    Check(db, result, ("cannot open " + path).c_str());
    sqlite3_extended_result_codes(db, 1);
    // A writer's commit holds the file for a moment; a reader waits it out rather than fail.
    sqlite3_busy_timeout(db, 5000);
}

void Database::Run(const char* sql) {
    Check(db_.get(), sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), "SQL");
}

Statement::Statement(const Database& db, const char* sql) : db_(db.Get()) {
    sqlite3_stmt* statement = nullptr;
    Check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), "SQL");
    statement_.reset(statement);
}

// Parameters are numbered from 1, the columns read after a Step from 0.
Statement& Statement::Bind(int index, std::int64_t value) {
    Check(db_, sqlite3_bind_int64(statement_.get(), index, value), "binding");
    return *this;
}

Statement& Statement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before Step runs.
    Check(db_,
          sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT),
          "binding");
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(statement_.get());
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        Throw(db_, "SQL");
    return false;
}

void Statement::Reset() {
    // The result is ignored: sqlite3_reset repeats the error of the last step, which Step has
    // already thrown.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::string Statement::Text(int column) const {
    // Text first, then its size: fetching the text may convert the value, and the count must be
    // that of the converted form.
    const auto* text = sqlite3_column_text(statement_.get(), column);
    const int bytes = sqlite3_column_bytes(statement_.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : db_(db) {
    // Takes the write lock at once, so a competing writer is met here and not halfway through.
    db_.Run("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Not through Run, which throws: an exception from a destructor during unwinding would end the
    // program.
    if (open_)
        sqlite3_exec(db_.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Run("COMMIT");
    open_ = false;
}
