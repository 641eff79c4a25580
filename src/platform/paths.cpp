/*
 * Settles where the game reads and writes, and holds the lock that keeps a second game off the
 * same data folder. Nothing is cached: a path is worked out on request from g_override and the
 * environment, so SetDataDir affects only later calls. The lock likewise picks its folder when
 * Take runs, and lasts while its descriptor stays open.
 */
#include "platform/paths.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string g_override;

bool IsSet(const char* s) {
    return s && *s;
}

// $HOME, or the account's home when HOME is unset (as under some service managers).
std::string HomeDir(const char* home) {
    if (IsSet(home)) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && IsSet(pw->pw_dir)) return pw->pw_dir;
    return ".";
}
} // namespace

std::string Paths::ResolveDataDir(const char* xdgDataHome, const char* home,
                                  const std::string& overrideDir) {
    // The override is used as given, with no subfolder: /tmp/a stays /tmp/a, while an
    // XDG_DATA_HOME of /tmp/a gives /tmp/a/lanerush.
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/')
        return (fs::path(xdgDataHome) / "lanerush").string();
    return (fs::path(HomeDir(home)) / ".local" / "share" / "lanerush").string();
}

std::string Paths::DataDir() {
    return ResolveDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), g_override);
}

void Paths::SetDataDir(const std::string& dir) {
    if (dir.empty()) {
        g_override.clear();
        return;
    }
    std::error_code ec;
    // The folder need not exist yet. Dots are folded as text only: from /home/u, "../x/./y"
    // becomes /home/x/y.
    fs::path abs = fs::absolute(dir, ec);
    g_override = ec ? dir : abs.lexically_normal().string();
}

std::string Paths::DataDirOverride() {
    return g_override;
}

std::string Paths::PrefsFile() {
    return (fs::path(DataDir()) / "prefs.sqlite3").string();
}

bool Paths::EnsureDir(const std::string& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // The second look runs only when creation gave no error, so ec still holds the reason for the
    // message below.
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = "cannot create folder " + dir + ": " + (ec ? ec.message() : "not a folder");
    return false;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

bool DataFolderLock::Take(std::string& error, const std::string& dir) {
    const std::string folder = dir.empty() ? Paths::DataDir() : dir;
    // An object that already holds a lock keeps its first folder, whatever dir says. True means
    // the game may go on, not that it has the lock; held() tells that.
    if (m_fd >= 0 || !Paths::EnsureDir(folder)) return true;
    const std::string file = (fs::path(folder) / kFileName).string();
    // The file stays behind afterwards; only the flock counts, not its presence. O_CLOEXEC stops a
    // program started from the game from inheriting the descriptor and keeping the lock alive.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_fd = fd;
        return true;
    }
    // Saved first, since close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why != EWOULDBLOCK) return true; // a file system without locks: nothing to go by
    error = "another Lane Rush game is playing on the data folder " + folder +
            ": close it first, or give this one a folder of its own with --data-dir DIR";
    return false;
}

std::string Paths::FontFile(const std::string& fileName) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("LANERUSH_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                             "/usr/share/fonts/TTF", "/usr/local/share/fonts"});
    if (const char* home = std::getenv("HOME"); home && *home)
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    // The first folder with a file that opens wins, so LANERUSH_FONT_DIR overrides the system
    // fonts.
    for (const auto& dir : dirs) {
        std::string path = dir + "/" + fileName;
        if (std::ifstream(path, std::ios::binary)) return path;
    }
    return {};
}
