/*
 * Repeats the current test in a child process without root's rights and judges it by exit status
 * and output. RerunUnprivileged copies the test program to a temporary folder when OthersCanRun
 * finds it out of reach, then hands Run a shell command built with Quoted. In the child the
 * effective user is no longer root, so the same call returns false and the test body runs.
 */
#include "support/unprivileged.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* kUser = "65534"; // nobody
constexpr const char* kGroup = "65534";

// Makes one shell word: a'b becomes 'a'\''b', which closes the quotes, adds an escaped quote and
// opens them again.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Whether any user can reach and run `exe`: every folder above it searchable, the file
// readable and executable by others.
bool OthersCanRun(const fs::path& exe) {
    struct stat st {};
    if (stat(exe.c_str(), &st) != 0 || (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (stat(dir.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
        // The parent of / is / itself, so without this stop the loop would never end.
        if (dir == dir.root_path()) break;
    }
    return true;
}

// Runs `command`, returning its exit status and what it printed.
int Run(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

bool RerunUnprivileged() {
    if (geteuid() != 0) return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();

    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    EXPECT_FALSE(ec) << "cannot find the test program: " << ec.message();
    if (ec) return true;
    // A build folder the unprivileged user cannot reach: run a copy from a temporary folder.
    fs::path copyDir;
    if (!OthersCanRun(exe)) {
        char tmpl[] = "/tmp/lanerush-unprivileged-XXXXXX";
        EXPECT_NE(mkdtemp(tmpl), nullptr);
        copyDir = tmpl;
        // mkdtemp makes the folder for its owner alone; others need these rights to run the copy.
        fs::permissions(copyDir, fs::perms::owner_all | fs::perms::group_exec |
                                     fs::perms::group_read | fs::perms::others_exec |
                                     fs::perms::others_read);
        fs::copy_file(exe, copyDir / exe.filename(), ec);
        EXPECT_FALSE(ec) << "cannot copy the test program: " << ec.message();
        exe = copyDir / exe.filename();
    }

    // The child starts in / because the other user may be unable to enter the current folder.
    // Clearing the groups drops root's group rights.
    const std::string command = "cd / && setpriv --reuid=" + std::string(kUser) +
                                " --regid=" + kGroup + " --clear-groups " + Quoted(exe.string()) +
                                " " + Quoted("--gtest_filter=" + name);
    std::string output;
    const int code = Run(command, output);
    if (!copyDir.empty()) fs::remove_all(copyDir, ec);

    EXPECT_EQ(code, 0) << "as an unprivileged user:\n" << command << "\n" << output;
    // Exit status 0 is not enough: a filter that matches no test, or a test that skips, gives 0
    // too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos)
        << "did not run as an unprivileged user:\n"
        << output;
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos)
        << "skipped as an unprivileged user:\n"
        << output;
    return true;
}
