// The saved preferences as an SQLite file: table prefs(key TEXT PRIMARY KEY, type TEXT NOT
// NULL, value) with type 'int', 'float' or 'string'. Each call opens its own connection, so
// a file moved aside or a folder made writable later is simply picked up.
#pragma once

#include "platform/prefs/prefs_store.hpp"

#include <memory>
#include <set>
#include <string>

class SqlitePrefsStore final : public PrefsStore {
public:
    // Long enough to ride out another instance's save, short enough not to stall a frame badly.
    static constexpr int kBusyTimeoutMs = 300;

    explicit SqlitePrefsStore(std::string path) : m_path(std::move(path)) {}
    static std::unique_ptr<PrefsStore> Make(const std::string& path) {
        return std::make_unique<SqlitePrefsStore>(path);
    }
    const std::string& path() const override { return m_path; }

    LoadResult Load() const override;
    // One transaction.
    Result Save(const PrefMap& entries, const std::set<std::string>& deleted,
                bool wipe) const override;
    // Moves any journal beside the file too.
    std::string MoveAside(std::string& error) const override;

private:
    std::string m_path;
};
