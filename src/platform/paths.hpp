// Where the game keeps what it writes (saved preferences and screenshots), and where it finds
// the interface font.
#pragma once

#include <string>

class Paths {
public:
    // The data folder: the --data-dir override, else $XDG_DATA_HOME/lanerush, else
    // ~/.local/share/lanerush. Not created by asking; see EnsureDataDir.
    static std::string DataDir();
    // The --data-dir option; a relative folder is taken from the current one now, so a
    // later change of directory does not move it. Empty clears the override.
    static void SetDataDir(const std::string& dir);
    static std::string PrefsFile(); // DataDir()/prefs.sqlite3
    // The override in force, "" when there is none.
    static std::string DataDirOverride();

    // The rule behind DataDir, on given values (null or empty meaning unset).
    static std::string ResolveDataDir(const char* xdgDataHome, const char* home,
                                      const std::string& overrideDir);

    // Creates the folder with its parents; false with a reason when it cannot be made.
    static bool EnsureDir(const std::string& dir, std::string* error = nullptr);
    static bool EnsureDataDir(std::string* error = nullptr) { return EnsureDir(DataDir(), error); }

    // The full path of a font file in $LANERUSH_FONT_DIR or the usual font folders, or empty.
    static std::string FontFile(const std::string& fileName);
};

// The data folder override for one session run in this process (the game's command line, a
// test): set for the lifetime of the object, then the one found before is put back.
class ScopedDataDir {
public:
    explicit ScopedDataDir(const std::string& dir) : m_previous(Paths::DataDirOverride()) {
        if (!dir.empty()) Paths::SetDataDir(dir);
    }
    ~ScopedDataDir() { Paths::SetDataDir(m_previous); }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

private:
    std::string m_previous;
};

// One game per data folder: two at once would each save over what the other saved. The lock
// is the kernel's (flock on a file in the folder), so it goes with the process however that
// ends, kill -9 included, and never outlives it.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder `dir` (the data folder when empty), creating it. False only when another
    // game holds it, with `error` saying so and what to do; a folder that cannot be made or
    // written is left to the saves to report, and the game plays on.
    bool Take(std::string& error, const std::string& dir = "");
    bool held() const { return m_fd >= 0; }

    static constexpr const char* kFileName = "lanerush.lock";

private:
    int m_fd = -1;
};
