// The saved preferences as an SQLite file: table prefs(key TEXT PRIMARY KEY, type TEXT NOT
// NULL, value) with type 'int', 'float' or 'string'. Each call opens its own connection, so
// a file moved aside or a folder made writable later is simply picked up.
#pragma once

#include "platform/prefs/pref_value.hpp"

#include <set>
#include <string>

class SqlitePrefsStore {
public:
    enum class Status {
        Ok,
        Damaged,    // not a database, or the prefs table is not ours
        Locked,     // another connection holds the lock past the busy timeout
        Unwritable, // the folder or the file cannot be written
        Unreadable, // the file is there but cannot be read
    };
    struct Result {
        Status status = Status::Ok;
        std::string reason;
        bool ok() const { return status == Status::Ok; }
    };
    struct LoadResult {
        Result result;
        PrefMap entries;
        int ignored = 0; // rows of an unknown type or with a value not of their type
        std::string firstIgnoredKey;
    };

    // Long enough to ride out another instance's save, short enough not to stall a frame badly.
    static constexpr int kBusyTimeoutMs = 300;

    explicit SqlitePrefsStore(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }

    // Reads every row; a missing file is an empty store (its folder is created).
    LoadResult Load() const;
    // One transaction: wipe (all rows), then the deleted keys, then every entry written over.
    // Rows the game does not know are left alone unless wiped or deleted.
    Result Save(const PrefMap& entries, const std::set<std::string>& deleted, bool wipe) const;
    // Renames the file (and any journal beside it) to <name>.damaged, or .damaged-2, -3, ...
    // so nothing is lost. Returns the new path, or "" with `error` set.
    std::string MoveAside(std::string& error) const;

private:
    std::string m_path;
};
