/*
 * Swaps both process-wide locales for ones with a decimal comma and puts the old ones back on
 * destruction. The C++ side needs nothing installed, since its facet is built in code. The C side
 * tries installed locales in turn, compiles a German one as the last resort, and its result alone
 * decides active().
 */
#include "persistence/decimal_comma_locale.hpp"

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace {
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

bool TrySet(const char* name) {
    return std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
}

// Compiles de_DE once per process into a private folder and points glibc at it.
bool BuildGerman() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "lanerush-test-locales";
    if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
        std::filesystem::create_directories(dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // A nonzero exit is not failure by itself, as localedef can return one for mere warnings;
        // the output on disk decides.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8"))
            return false;
    }
    ::setenv("LOCPATH", dir.c_str(), 1);
    return TrySet("de_DE.UTF-8");
}
} // namespace

DecimalCommaLocale::DecimalCommaLocale() {
    // Copied into a string at once, because a later setlocale call may overwrite the text behind
    // the returned pointer.
    m_oldC = std::setlocale(LC_ALL, nullptr);
    m_oldCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    m_active =
        TrySet("de_DE.UTF-8") || TrySet("de_DE.utf8") || TrySet("fr_FR.UTF-8") || BuildGerman();
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, m_oldC.c_str());
    std::locale::global(m_oldCpp);
}
