// Thin ownership wrappers over an SQLite connection and its prepared statements.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // The result of preparing: SQLITE_OK or the error code.
    int prepareResult() const { return m_prepareRc; }
    explicit operator bool() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1, as SQLite does.
    void Bind(int index, int value);
    void Bind(int index, sqlite3_int64 value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    int Step(); // SQLITE_ROW, SQLITE_DONE or an error code
    void Reset();

    int ColumnType(int column) const;
    sqlite3_int64 ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const; // embedded NULs kept

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepareRc = SQLITE_MISUSE;
};

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb() { Close(); }
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // SQLITE_OPEN_* flags; returns the SQLite result code.
    int Open(const std::string& path, int flags);
    void Close();
    bool isOpen() const { return m_db != nullptr; }

    int Exec(const char* sql);
    SqliteStatement Prepare(const char* sql) { return SqliteStatement(m_db, sql); }
    void SetBusyTimeout(int ms) { sqlite3_busy_timeout(m_db, ms); }
    bool inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }
    std::string ErrorMessage() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    int m_openRc = SQLITE_OK;
};
