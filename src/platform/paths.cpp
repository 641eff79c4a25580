/*
 * Chooses the game's data folder afresh on each call from the process-wide override and the
 * environment, so a later SetDataDir also changes what PrefsFile returns.
 */
#include "platform/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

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
    // Last resort: the data folder then lies under the current directory.
    return ".";
}
} // namespace

std::string Paths::ResolveDataDir(const char* xdgDataHome, const char* home,
                                  const std::string& overrideDir) {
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
    fs::path abs = fs::absolute(dir, ec);
    // Normalizing works on the text alone, so the folder need not exist: /a/b/../c becomes /a/c.
    // If no absolute path can be formed, the folder is kept as given.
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
    // The folder itself decides, as create_directories also returns false, without an error, when
    // the folder already exists, perhaps made by another process since the first check.
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = "cannot create folder " + dir + ": " + (ec ? ec.message() : "not a folder");
    return false;
}
