// A thin hold on SQLite: a connection and its statements closed by their owners, every value
// passed as a bound parameter (never spliced into the SQL), and every failure thrown as a
// SqlError that carries SQLite's own message. The history's public functions turn it into the
// project's `false` and a reason.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class SqlError : public std::runtime_error {
public:
    explicit SqlError(const std::string& what, int code = SQLITE_ERROR)
        : std::runtime_error(what), code_(code) {}
    // Another connection held the file longer than this one would wait.
    bool Busy() const {
        const int primary = code_ & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }

private:
    int code_;
};

class Database {
public:
    enum class Access { ReadOnly, ReadWrite };

    // UTF-8 path; ReadWrite makes the file when it is missing.
    Database(const std::string& path, Access access);

    sqlite3* Get() const { return db_.get(); }
    // Runs SQL that takes no parameters and answers no rows (schema, pragmas).
    void Run(const char* sql);
    std::int64_t LastId() const { return sqlite3_last_insert_rowid(db_.get()); }

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

class Statement {
public:
    Statement(const Database& db, const char* sql);

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, const std::string& text);
    // True while a row is there to read; false when done.
    bool Step();
    void Reset();

    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// Every statement run between its making and its end belongs to one transaction, committed by
// Commit and rolled back when it is left without (an exception).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();

private:
    Database& db_;
    bool open_ = true;
};
