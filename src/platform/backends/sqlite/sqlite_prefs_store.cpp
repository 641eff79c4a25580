/*
 * Loads and saves typed preferences in one SQLite table, and turns each failure into a status the
 * caller can act on. Load checks the table's shape and the file's integrity before it reads rows,
 * skipping and counting those whose value does not match their declared type. Save repeats the
 * shape check and makes its changes in one transaction, so a failure leaves the earlier contents
 * in place. MoveAside renames a file out of the way, after which Load finds none and Save can
 * create a new one.
 */
#include "platform/backends/sqlite/sqlite_prefs_store.hpp"

#include "platform/backends/sqlite/sqlite_db.hpp"
#include "platform/paths.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using Status = SqlitePrefsStore::Status;
using Result = SqlitePrefsStore::Result;

namespace {

// `value` has no declared type, so SQLite stores what was bound without converting it: an int
// stays INTEGER and a float stays REAL. ReadValue relies on that.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

Result Fail(Status s, std::string reason) {
    return {s, std::move(reason)};
}

// SQLite's check verdict spans lines ("*** in database main ***", then one line per problem,
// sometimes dozens): the first problem and how many more, on one line.
std::string OneLineVerdict(const std::string& verdict) {
    std::vector<std::string> problems;
    size_t start = 0;
    // Cuts the verdict at newlines, dropping empty lines and "***" headings. The last line needs
    // no newline: `end` becomes the size, and `start` then passes it and ends the loop.
    while (start <= verdict.size()) {
        size_t end = verdict.find('\n', start);
        if (end == std::string::npos) end = verdict.size();
        std::string line = verdict.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.rfind("***", 0) != 0) problems.push_back(line);
        start = end + 1;
    }
    if (problems.empty()) return "integrity check failed";
    if (problems.size() == 1) return problems.front();
    // Three problems A, B and C read "A and 2 more problems"; two read "A and 1 more problem".
    return problems.front() + " and " + std::to_string(problems.size() - 1) + " more problem" +
           (problems.size() == 2 ? "" : "s");
}

// What a failed call means for the game.
Result Classify(int rc, const SqliteDb& db, Status otherwise) {
    // Lock and damage codes mean the same whether reading or writing. For the rest `otherwise`
    // decides: Load passes Unreadable and Save passes Unwritable. Call this before using the
    // connection again, as the message describes its latest call.
    switch (rc) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fail(Status::Locked, db.ErrorMessage());
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Fail(Status::Damaged, db.ErrorMessage());
    default:
        return Fail(otherwise, db.ErrorMessage());
    }
}

std::string Folder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name lives in the current folder.
    return parent.empty() ? "." : parent.string();
}

// Checks that a prefs table, if there is one, is the one this store writes.
Result CheckSchema(SqliteDb& db, Status otherwise, bool* present = nullptr) {
    // The query does not filter by type, so a view or index called prefs is found as well and
    // refused below.
    SqliteStatement kind = db.Prepare("SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!kind) return Classify(kind.prepareResult(), db, otherwise);
    int rc = kind.Step();
    if (present) *present = rc == SQLITE_ROW;
    // No such table is a good result: Save creates it, and Load learns of it through `present`.
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return Classify(rc, db, otherwise);
    if (std::string type = kind.ColumnText(0); type != "table")
        return Fail(Status::Damaged, "'prefs' is a " + type + ", not a table");

    SqliteStatement info = db.Prepare("PRAGMA table_info(prefs)");
    if (!info) return Classify(info.prepareResult(), db, otherwise);
    bool key = false, type = false, value = false, otherKey = false, blocksInsert = false;
    // Columns of table_info used here: 1 is the name, 3 the NOT NULL flag, 4 the default, 5 the
    // position in the primary key, 0 when not part of it. An extra nullable column is accepted,
    // but one that is NOT NULL without a default would make Save's INSERT fail. Another column in
    // the primary key would let one key have several rows, so that is refused too.
    while ((rc = info.Step()) == SQLITE_ROW) {
        std::string name = info.ColumnText(1);
        bool notNull = info.ColumnInt64(3) != 0;
        bool hasDefault = info.ColumnType(4) != SQLITE_NULL;
        bool pk = info.ColumnInt64(5) != 0;
        if (name == "key") {
            key = pk;
        } else {
            otherKey |= pk;
            if (name == "type")
                type = true;
            else if (name == "value")
                value = true;
            else
                blocksInsert |= notNull && !hasDefault;
        }
    }
    if (rc != SQLITE_DONE) return Classify(rc, db, otherwise);
    if (!key || !type || !value || otherKey || blocksInsert)
        return Fail(Status::Damaged, "the prefs table has the wrong columns");
    return {};
}

// A row's value when it has the SQLite type its declared type promises.
bool ReadValue(const SqliteStatement& row, PrefValue& out) {
    if (row.ColumnType(1) != SQLITE_TEXT) return false;
    std::string type = row.ColumnText(1);
    int kind = row.ColumnType(2);
    if (type == "int" && kind == SQLITE_INTEGER) {
        sqlite3_int64 v = row.ColumnInt64(2);
        // Checked before the cast, which would otherwise change the number: 3000000000 does not
        // fit an int, so the row is ignored.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    if (type == "float" && kind == SQLITE_FLOAT) {
        double v = row.ColumnDouble(2);
        // Converting a finite double beyond float's range is undefined, so 1e39 is refused. An
        // infinity does convert and is let through.
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(v);
        return true;
    }
    if (type == "string" && kind == SQLITE_TEXT) {
        out = row.ColumnText(2);
        return true;
    }
    return false;
}

} // namespace

SqlitePrefsStore::LoadResult SqlitePrefsStore::Load() const {
    LoadResult out;
    std::error_code ec;
    fs::file_status st = fs::status(m_path, ec);
    // Must come before the `ec` test, because a missing file may set `ec` as well. Creating the
    // folder now reports an unusable location at load instead of at the first save.
    if (st.type() == fs::file_type::not_found) {
        std::string err;
        if (!Paths::EnsureDir(Folder(m_path), &err)) out.result = Fail(Status::Unwritable, err);
        return out;
    }
    if (ec) {
        out.result = Fail(Status::Unreadable, ec.message());
        return out;
    }
    if (st.type() == fs::file_type::directory) {
        out.result = Fail(Status::Unreadable, "it is a folder");
        return out;
    }

    // Read-write, so that a transaction an earlier crash left behind is rolled back first.
    SqliteDb db;
    if (db.Open(m_path, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        out.result = Fail(Status::Unreadable, db.ErrorMessage());
        return out;
    }
    db.SetBusyTimeout(kBusyTimeoutMs);
    // One read transaction, so the checks and the rows see the same file.
    if (int rc = db.Exec("BEGIN"); rc != SQLITE_OK) {
        out.result = Classify(rc, db, Status::Unreadable);
        return out;
    }
    bool present = false;
    // BEGIN takes no lock by itself; the first read, made in here, does. A busy file can therefore
    // show up at this point.
    out.result = CheckSchema(db, Status::Unreadable, &present);
    if (!out.result.ok()) return out;

    // Runs even when there is no prefs table, so damage elsewhere in the file is still reported. A
    // sound file gives the single row "ok".
    SqliteStatement check = db.Prepare("PRAGMA quick_check");
    int rc = check ? check.Step() : check.prepareResult();
    if (rc != SQLITE_ROW) {
        out.result = Classify(rc, db, Status::Unreadable);
        return out;
    }
    if (std::string verdict = check.ColumnText(0); verdict != "ok") {
        out.result = Fail(Status::Damaged, OneLineVerdict(verdict));
        return out;
    }

    if (!present) return out; // e.g. a file other data was kept in first

    SqliteStatement rows = db.Prepare("SELECT key, type, value FROM prefs");
    if (!rows) {
        out.result = Classify(rows.prepareResult(), db, Status::Unreadable);
        return out;
    }
    while ((rc = rows.Step()) == SQLITE_ROW) {
        PrefValue value;
        // SQLite lets a TEXT primary key hold NULL or a blob, so the key's type is checked too.
        // The post-increment records the key of the first ignored row alone.
        if (rows.ColumnType(0) == SQLITE_TEXT && ReadValue(rows, value)) {
            out.entries[rows.ColumnText(0)] = std::move(value);
        } else if (out.ignored++ == 0) {
            out.firstIgnoredKey = rows.ColumnText(0);
        }
    }
    if (rc != SQLITE_DONE) {
        // Half the rows must not pass for the whole store, so an error midway drops them.
        out.entries.clear();
        out.ignored = 0;
        out.result = Classify(rc, db, Status::Unreadable);
    }
    return out;
}

Result SqlitePrefsStore::Save(const PrefMap& entries, const std::set<std::string>& deleted,
                              bool wipe) const {
    std::string err;
    if (!Paths::EnsureDir(Folder(m_path), &err)) return Fail(Status::Unwritable, err);
    SqliteDb db;
    if (db.Open(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        return Fail(Status::Unwritable, db.ErrorMessage());
    db.SetBusyTimeout(kBusyTimeoutMs);
    // IMMEDIATE takes the write lock at once, waiting up to the busy timeout. No other writer can
    // then change the table between the check and the commit.
    if (int rc = db.Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return Classify(rc, db, Status::Unwritable);

    // Every early return below leaves the transaction open; closing the connection rolls it back.
    if (Result r = CheckSchema(db, Status::Unwritable); !r.ok()) return r;
    if (int rc = db.Exec(kCreateTable); rc != SQLITE_OK)
        return Classify(rc, db, Status::Unwritable);
    if (wipe)
        if (int rc = db.Exec("DELETE FROM prefs"); rc != SQLITE_OK)
            return Classify(rc, db, Status::Unwritable);

    // Prepared after the table is created, since in a new file they would fail to compile earlier.
    // Declared after `db`, they are finalized before the connection closes.
    SqliteStatement del = db.Prepare("DELETE FROM prefs WHERE key = ?1");
    SqliteStatement put =
        db.Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    if (!del) return Classify(del.prepareResult(), db, Status::Unwritable);
    if (!put) return Classify(put.prepareResult(), db, Status::Unwritable);
    for (const std::string& key : deleted) {
        del.Bind(1, key);
        int rc = del.Step();
        // A statement must be reset before it is bound again, so the result is kept in `rc` first.
        del.Reset();
        if (rc != SQLITE_DONE) return Classify(rc, db, Status::Unwritable);
    }
    // Written after the deletions, so a key in both `deleted` and `entries` ends up stored.
    for (const auto& [key, value] : entries) {
        put.Bind(1, key);
        put.Bind(2, std::string_view(PrefTypeName(value)));
        // The Bind overload chosen here sets the stored type, which must agree with the type name
        // for ReadValue to accept the row. Widening a float to double is exact, so it reads back
        // unchanged.
        if (auto* i = std::get_if<int>(&value))
            put.Bind(3, *i);
        else if (auto* f = std::get_if<float>(&value))
            put.Bind(3, static_cast<double>(*f));
        else
            put.Bind(3, std::string_view(std::get<std::string>(value)));
        int rc = put.Step();
        put.Reset();
        if (rc != SQLITE_DONE) return Classify(rc, db, Status::Unwritable);
    }
    if (int rc = db.Exec("COMMIT"); rc != SQLITE_OK) return Classify(rc, db, Status::Unwritable);
    return {};
}

std::string SqlitePrefsStore::MoveAside(std::string& error) const {
    std::error_code ec;
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = m_path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        // symlink_status does not follow links, so a dangling link also counts as a taken name and
        // is not overwritten by the rename.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) {
            aside = candidate;
            break;
        }
    }
    if (aside.empty()) {
        error = "no free name to keep it under";
        return "";
    }
    // The main file goes first: if it cannot be renamed, its journals stay beside it.
    fs::rename(m_path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A journal left beside the fresh file would be played into it; it belongs to the old one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string side = m_path + suffix;
        if (fs::symlink_status(side, ec).type() != fs::file_type::not_found)
            fs::rename(side, aside + suffix, ec);
    }
    return aside;
}
