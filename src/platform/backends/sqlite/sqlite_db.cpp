/*
 * Owns SQLite handles for the stores: a connection object prepares statements, and each statement
 * finalizes itself when it goes out of scope. SQLite's result codes are passed back unchanged, so
 * callers decide what counts as failure. Use runs prepare, bind, step, read columns, then reset
 * before binding again.
 */
#include "platform/backends/sqlite/sqlite_db.hpp"

#include <utility>

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    m_prepareRc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    if (m_prepareRc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_prepareRc(other.m_prepareRc) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_prepareRc = other.m_prepareRc;
    }
    return *this;
}

void SqliteStatement::Bind(int index, int value) {
    sqlite3_bind_int(m_stmt, index, value);
}

void SqliteStatement::Bind(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(m_stmt, index, value);
}
void SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
}
void SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before Step.
    sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::Step() {
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

void SqliteStatement::Reset() {
    // A reset alone keeps the old bindings, so they are cleared too; an unbound parameter then
    // reads as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(m_stmt, column);
}
sqlite3_int64 SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}
std::string SqliteStatement::ColumnText(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count. SQL NULL gives a null pointer and so an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    int bytes = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

int SqliteDb::Open(const std::string& path, int flags) {
    Close();
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    m_openRc = rc;
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a connection that must be closed. m_openRc keeps the
        // reason for ErrorMessage.
        sqlite3_close(m_db);
        m_db = nullptr;
    } else {
        sqlite3_extended_result_codes(m_db, 0);
    }
    return rc;
}

void SqliteDb::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

int SqliteDb::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

std::string SqliteDb::ErrorMessage() const {
    return m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_openRc);
}
