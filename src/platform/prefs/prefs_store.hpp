// Where the saved preferences live between launches. PlayerPrefs keeps the values and the rules
// for trouble; a store only reads and writes them. Which store is the program's choice (app/, the
// test harness): PlayerPrefs::UseStore.
#pragma once

#include "platform/prefs/pref_value.hpp"

#include <functional>
#include <memory>
#include <set>
#include <string>

class PrefsStore {
public:
    enum class Status {
        Ok,
        Damaged,    // not a store of ours, or not one at all
        Locked,     // another program holds it past the wait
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
        int ignored = 0; // entries of an unknown type or with a value not of their type
        std::string firstIgnoredKey;
    };

    virtual ~PrefsStore() = default;
    virtual const std::string& path() const = 0;
    // Reads every entry; a missing file is an empty store (its folder is created).
    virtual LoadResult Load() const = 0;
    // At once: wipe (all entries), then the deleted keys, then every entry written over.
    // Entries the game does not know are left alone unless wiped or deleted.
    virtual Result Save(const PrefMap& entries, const std::set<std::string>& deleted,
                        bool wipe) const = 0;
    // Renames the file to <name>.damaged, or .damaged-2, -3, ... so nothing is lost. Returns
    // the new path, or "" with `error` set.
    virtual std::string MoveAside(std::string& error) const = 0;
};

// Makes the store for a file path.
using PrefsStoreMaker = std::function<std::unique_ptr<PrefsStore>(const std::string& path)>;
