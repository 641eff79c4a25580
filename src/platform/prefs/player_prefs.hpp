// The persistent key-value store: values live in memory, Save writes them all to disk.
// Nothing here throws or stops the game: a store that cannot be read or written leaves the
// game on the values in memory, and each kind of trouble is said once per opened store.
#pragma once

#include "platform/prefs/pref_value.hpp"
#include "platform/prefs/prefs_store.hpp"

#include <functional>
#include <string>

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // A key that is absent, or holds a value of another type, reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the whole memory state in one transaction. False when nothing was written: no
    // store is open, or it failed (the values stay in memory; the next Save tries again).
    static bool Save();

    // What keeps the values on disk; chosen once by the program before the first Open.
    static void UseStore(PrefsStoreMaker maker);
    // Loads the whole file into memory, replacing what is there. A missing file is an empty
    // store; its folder is created.
    static void Open(const std::string& path);
    static void Open(); // Paths::PrefsFile()
    // Forgets the store and the values in memory, without saving (another launch, in tests).
    static void Close();
    static bool isOpen();
    // Every value in memory now, by key (recordings keep what a session started from).
    static PrefMap Entries();
    static std::string path();

    // Where the once-only messages go; stderr when unset (tests capture them).
    using MessageSink = std::function<void(const std::string&)>;
    static void SetMessageSink(MessageSink sink);
};
