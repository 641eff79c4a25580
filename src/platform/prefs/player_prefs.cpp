/*
 * Keeps the saved preferences in one in-memory map that getters and setters work on, while a
 * replaceable store moves them to and from disk. UseStore must come before Open, which clears the
 * old state, makes a store for the path and loads it; Save then hands the store the whole map with
 * the pending deletions. Load and save failures become a message and a flag or a false return, so
 * the game carries on with what is in memory.
 */
#include "platform/prefs/player_prefs.hpp"

#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/prefs/pref_value.hpp"
#include "platform/prefs/prefs_store.hpp"

#include <cstdio>
#include <exception>
#include <memory>
#include <set>

namespace {

using Status = PrefsStore::Status;

enum class Notice { Damaged, Locked, Unwritable, Unreadable, Ignored };

// Shared by everything below. Close resets all of it except makeStore and sink, which outlive any
// one opened store.
struct State {
    PrefMap values;
    std::set<std::string> deleted; // since the last successful save
    bool wipe = false;
    std::unique_ptr<PrefsStore> store;
    PrefsStoreMaker makeStore;
    // The file holds data we could not read or keep safe: never write over it.
    bool keepOffDisk = false;
    std::set<Notice> said;
    PlayerPrefs::MessageSink sink;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
State& S() {
    static State state;
    return state;
}

void Say(Notice kind, const std::string& text) {
    State& s = S();
    // The kind is what counts, not the text: if the folder is unwritable at load and five saves
    // then fail, one Unwritable line comes out. Close empties the set, so the next opened store
    // may speak again.
    if (!s.said.insert(kind).second) return;
    std::string line = "lanerush: " + text;
    // One notice, one line, whatever a reason or a path holds.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (s.sink)
        s.sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Needs an open store, since it dereferences the pointer; callers run only once Open has set it.
std::string At() {
    return "saved preferences at " + S().store->path();
}

template <class T> T Get(const std::string& key, T fallback) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // No conversion between types: a key holding the int 3 read through GetFloat gives the
    // fallback, not 3.0.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}

// A damaged file is moved aside, never written over; true when a fresh store can take over.
bool MoveDamagedAside(const std::string& reason) {
    State& s = S();
    std::string error;
    std::string aside = s.store->MoveAside(error);
    if (aside.empty()) {
        s.keepOffDisk = true;
        Say(Notice::Damaged, At() + " are damaged (" + reason + ") and could not be moved aside (" +
                                 error + "); playing on defaults, they will not be saved over");
        return false;
    }
    Say(Notice::Damaged,
        At() + " are damaged (" + reason + "); kept them as " + aside + " and started afresh");
    return true;
}

// Relies on Open having emptied the values: every early return leaves the map empty, so getters
// give their defaults.
void Load() {
    State& s = S();
    PrefsStore::LoadResult r = s.store->Load();
    const std::string& why = r.result.reason;
    switch (r.result.status) {
    case Status::Ok:
        break;
    case Status::Damaged:
        MoveDamagedAside(why);
        return;
    case Status::Locked:
        // Saving over a file we could not read would replace progress with defaults.
        s.keepOffDisk = true;
        Say(Notice::Locked, At() + " are locked by another program (" + why +
                                "); playing on defaults, they will not be saved over");
        return;
    case Status::Unreadable:
        s.keepOffDisk = true;
        Say(Notice::Unreadable, "cannot read " + At() + " (" + why +
                                    "); playing on defaults, they will not be saved over");
        return;
    // Unlike the locked and unreadable cases, keepOffDisk stays false here, so later saves still
    // try the disk.
    case Status::Unwritable:
        Say(Notice::Unwritable, "cannot save preferences at " + s.store->path() + " (" + why +
                                    "); playing on the values in memory");
        return;
    }
    s.values = std::move(r.entries);
    if (r.ignored > 0)
        Say(Notice::Ignored, At() + ": ignored " + std::to_string(r.ignored) +
                                 (r.ignored == 1 ? " entry" : " entries") +
                                 " of an unknown type or with a value of the wrong type (first: '" +
                                 r.firstIgnoredKey + "')");
}

bool Write() {
    State& s = S();
    // The second round exists only for a damaged file that was moved aside; every other outcome
    // returns in the first. Damage met again in round two gives up rather than moving files in a
    // loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PrefsStore::Result r = s.store->Save(s.values, s.deleted, s.wipe);
        switch (r.status) {
        case Status::Ok:
            // Cleared only on success, so a failed save keeps its deletions and wipe pending for
            // the next one.
            s.deleted.clear();
            s.wipe = false;
            return true;
        case Status::Damaged:
            // Damaged while running: keep it aside and write the memory state afresh.
            if (attempt == 0 && MoveDamagedAside(r.reason)) continue;
            return false;
        case Status::Locked:
            Say(Notice::Locked, At() + " are locked by another program; keeping the changes "
                                       "in memory and trying again at the next save");
            return false;
        case Status::Unwritable:
        case Status::Unreadable:
            Say(Notice::Unwritable, "cannot save preferences at " + s.store->path() + " (" +
                                        r.reason + "); playing on the values in memory");
            return false;
        }
    }
    return false;
}

} // namespace

// Replaces whatever the key held, its type included.
void PlayerPrefs::SetInt(const std::string& key, int value) {
    S().values[key] = value;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    S().values[key] = value;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    S().values[key] = value;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    State& s = S();
    s.values.erase(key);
    // Remembered even when the key was not in memory, so an entry the load ignored can still be
    // removed from disk. Setting the key again needs no undo here: the store deletes first and
    // writes the entries after.
    s.deleted.insert(key);
}

void PlayerPrefs::DeleteAll() {
    State& s = S();
    s.values.clear();
    // The wipe covers single deletions; values set afterwards are written after it and survive.
    s.deleted.clear();
    s.wipe = true;
}

bool PlayerPrefs::Save() {
    State& s = S();
    if (!s.store || s.keepOffDisk) return false;
    try {
        return Write();
    } catch (const std::exception& e) {
        Say(Notice::Unwritable, "cannot save preferences at " + s.store->path() + " (" + e.what() +
                                    "); playing on the values in memory");
        return false;
    }
}

void PlayerPrefs::Open(const std::string& path) {
    Close();
    State& s = S();
    if (!s.makeStore) return Debug::WiringFault("PlayerPrefs::Open before a store was chosen");
    s.store = s.makeStore(path);
    try {
        Load();
    } catch (const std::exception& e) {
        // After an exception the state of the file is unknown, so it is treated like an unreadable
        // one.
        s.keepOffDisk = true;
        Say(Notice::Unreadable, "cannot read " + At() + " (" + e.what() +
                                    "); playing on defaults, they will not be saved over");
    }
}

void PlayerPrefs::Open() {
    Open(Paths::PrefsFile());
}

void PlayerPrefs::Close() {
    State& s = S();
    s.values.clear();
    s.deleted.clear();
    s.wipe = false;
    s.store.reset();
    s.keepOffDisk = false;
    s.said.clear();
}

PrefMap PlayerPrefs::Entries() {
    return S().values;
}

bool PlayerPrefs::isOpen() {
    return S().store != nullptr;
}
std::string PlayerPrefs::path() {
    return S().store ? S().store->path() : std::string();
}
void PlayerPrefs::SetMessageSink(MessageSink sink) {
    S().sink = std::move(sink);
}
void PlayerPrefs::UseStore(PrefsStoreMaker maker) {
    S().makeStore = std::move(maker);
}
