/*
 * Stores the player's name and the scores, opening a fresh connection in each operation and
 * closing it on return. Writers create the folder, file and tables as needed. Readers open
 * read-only and create nothing: a file or table that does not exist yet is success with an empty
 * result. Failures return false with SQLite's message in `error`.
 */
#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"

#include "platform/backends/sqlite/sqlite_db.hpp"
#include "platform/paths.hpp"

#include <filesystem>

namespace {
// Runs before every write, so each statement must be harmless when its table exists. The CHECK on
// id limits profile to a single row.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS profile(id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT "
    "NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, "
    "player TEXT NOT NULL, car TEXT NOT NULL, environment TEXT NOT NULL, date TEXT NOT NULL);";

// Opens the file for writing, creating it, its folder and the two tables when missing.
bool OpenForWriting(SqliteDb& db, const std::string& path, std::string& error) {
    // A bare file name has no parent path, and then there is no folder to create.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !Paths::EnsureDir(folder, &error)) return false;
    // The comma expression sets the timeout after a successful open and before the tables are
    // created, since that step may already have to wait for another connection's lock.
    if (db.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK ||
        (db.SetBusyTimeout(300), db.Exec(kCreate)) != SQLITE_OK) {
        error = db.ErrorMessage();
        return false;
    }
    return true;
}

// Opens an existing file for reading; `missing` when there is none yet.
bool OpenForReading(SqliteDb& db, const std::string& path, bool& missing, std::string& error) {
    missing = !std::filesystem::exists(path);
    if (missing) return true;
    if (db.Open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        error = db.ErrorMessage();
        return false;
    }
    db.SetBusyTimeout(300);
    return true;
}

// The file may have been created for other data, without these tables. Preparing a SELECT on an
// absent table would fail, so readers ask here first.
bool TableExists(SqliteDb& db, const char* name) {
    SqliteStatement s =
        db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!s) return false;
    s.Bind(1, std::string_view(name));
    return s.Step() == SQLITE_ROW;
}
} // namespace

bool SqliteLeaderboardStore::LoadProfileName(std::optional<std::string>& name,
                                             std::string& error) const {
    name.reset();
    SqliteDb db;
    bool missing = false;
    if (!OpenForReading(db, m_path, missing, error)) return false;
    if (missing || !TableExists(db, "profile")) return true;
    SqliteStatement s = db.Prepare("SELECT name FROM profile WHERE id = 1");
    if (!s) {
        error = db.ErrorMessage();
        return false;
    }
    const int rc = s.Step();
    if (rc == SQLITE_ROW) name = s.ColumnText(0);
    // SQLITE_DONE here means the table has no row: `name` stays empty and the call still succeeds.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = db.ErrorMessage();
        return false;
    }
    return true;
}

bool SqliteLeaderboardStore::SaveProfileName(const std::string& name, std::string& error) const {
    SqliteDb db;
    if (!OpenForWriting(db, m_path, error)) return false;
    // The fixed id makes a second save replace the first name instead of adding a row.
    SqliteStatement s = db.Prepare("INSERT OR REPLACE INTO profile(id, name) VALUES(1, ?1)");
    if (!s) {
        error = db.ErrorMessage();
        return false;
    }
    s.Bind(1, std::string_view(name));
    if (s.Step() != SQLITE_DONE) {
        error = db.ErrorMessage();
        return false;
    }
    return true;
}

bool SqliteLeaderboardStore::AddScore(const std::string& board, const LeaderboardEntry& e,
                                      std::string& error) const {
    SqliteDb db;
    if (!OpenForWriting(db, m_path, error)) return false;
    SqliteStatement s = db.Prepare("INSERT INTO leaderboard(board, score, player, car, "
                                   "environment, date) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    if (!s) {
        error = db.ErrorMessage();
        return false;
    }
    s.Bind(1, std::string_view(board));
    s.Bind(2, static_cast<sqlite3_int64>(e.score));
    s.Bind(3, std::string_view(e.player));
    s.Bind(4, std::string_view(e.car));
    s.Bind(5, std::string_view(e.environment));
    s.Bind(6, std::string_view(e.date));
    // With no explicit transaction the insert commits by itself, so SQLITE_DONE means the score is
    // stored.
    if (s.Step() != SQLITE_DONE) {
        error = db.ErrorMessage();
        return false;
    }
    return true;
}

bool SqliteLeaderboardStore::Top(const std::string& board, int limit,
                                 std::vector<LeaderboardEntry>& rows, std::string& error) const {
    rows.clear();
    SqliteDb db;
    bool missing = false;
    if (!OpenForReading(db, m_path, missing, error)) return false;
    if (missing || !TableExists(db, "leaderboard")) return true;
    // With scores 500, 900 and 900 and a limit of 2, both 900s come back, the one with the smaller
    // date text first. Dates compare as text, so their format must sort chronologically; rowid
    // settles equal dates by insertion order in normal use.
    SqliteStatement s = db.Prepare("SELECT score, player, car, environment, date FROM leaderboard "
                                   "WHERE board = ?1 ORDER BY score DESC, date ASC, rowid ASC "
                                   "LIMIT ?2");
    if (!s) {
        error = db.ErrorMessage();
        return false;
    }
    s.Bind(1, std::string_view(board));
    s.Bind(2, limit);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        rows.push_back(
            {s.ColumnInt64(0), s.ColumnText(1), s.ColumnText(2), s.ColumnText(3), s.ColumnText(4)});
    // The loop ends on any code but SQLITE_ROW, so a real end must be told from an error. After an
    // error `rows` still holds what was read before it.
    if (rc != SQLITE_DONE) {
        error = db.ErrorMessage();
        return false;
    }
    return true;
}
