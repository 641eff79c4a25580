// One game per data folder: a second game on a folder in use is refused before it touches the
// saves, and a game that died, however it died, leaves nothing that keeps the folder taken.
#include "platform/paths.hpp"
#include "support/run_game.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; posix_spawn below passes it on as the
// child's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders. A
        // folder left by an earlier process with the same id is cleared first.
        m_dir = fs::temp_directory_path() / ("lanerush-lock-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // SetUp does not create this folder, so whoever uses it first has to.
    std::string Data() const { return (m_dir / "data").string(); }

    // A refusal is exit code 2, nothing on standard output and a single line of error that names
    // the folder and the option to choose another.
    void ExpectRefused(const GameResult& r) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("another Lane Rush game is playing on the data folder " + Data()),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }

    fs::path m_dir;
};

// The game as its own process, killed with SIGKILL when the test ends, whatever happened.
class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> args) {
        // The game is expected beside the test's own executable, which Linux shows under
        // /proc/self/exe, so the working directory does not matter.
        const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "lanerush";
        args.insert(args.begin(), game.string());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        // After a failed spawn the id's value is unspecified. With -1 in its place, Kill and
        // running see that there is no child.
        if (posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~GameProcess() { Kill(); }
    // Two copies would both kill and reap the same process id.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return m_pid > 0; }
    bool running() {
        if (m_pid <= 0) return false;
        int status = 0;
        // WNOHANG returns 0 while the child lives. Any other result ends the watch: a reaped id
        // may be given to another process, so it is forgotten at once and Kill cannot hit a
        // stranger.
        if (::waitpid(m_pid, &status, WNOHANG) == 0) return true;
        m_pid = -1;
        return false;
    }
    void Kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        // Waiting reaps the child, so the process is gone when Kill returns and the next game can
        // start straight away.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};
} // namespace

TEST_F(DataFolderLockTest, EveryKindOfGameOnAFolderInUseIsRefusedBeforeItSaves) {
    // Lets the case that asks for a window run on a machine without a display.
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    const std::string replay = (m_dir / "run.replay").string();
    // The recording is made on another folder, so the one under test is still untouched when the
    // lock is taken.
    ASSERT_EQ(RunGame({"--headless", "--quick-run", "--frames", "5", "--data-dir",
                       (m_dir / "other").string(), "--record", replay})
                  .code,
              0);
    {
        // The test itself plays the first game by holding the lock until the end of this block.
        DataFolderLock first;
        std::string error;
        ASSERT_TRUE(first.Take(error, Data())) << error;
        ASSERT_TRUE(first.held());
        const std::vector<std::string> games[] = {
            {"--headless", "--quick-run", "--frames", "5"},
            {"--headless", "--autopilot", "--frames", "5"},
            {"--headless", "--frames", "5"},
            {"--quick-run", "--frames", "1"}, // a window: refused before one opens
            {"--headless", "--quick-run", "--frames", "5", "--record",
             (m_dir / "second.replay").string()},
        };
        // Copied by value, because the folder option is appended to each list.
        for (std::vector<std::string> args : games) {
            SCOPED_TRACE(args[0] + " " + args[1]);
            args.insert(args.end(), {"--data-dir", Data()});
            ExpectRefused(RunGame(args));
        }
        EXPECT_FALSE(fs::exists(m_dir / "data" / "prefs.sqlite3"));
        EXPECT_FALSE(fs::exists(m_dir / "second.replay"));

        // A replay plays on memory only: it may watch beside the game that owns the folder.
        const GameResult watched =
            RunGame({"--replay", replay, "--headless", "--data-dir", Data()});
        EXPECT_EQ(watched.code, 0) << watched.err;
    }
    const GameResult after =
        RunGame({"--headless", "--quick-run", "--frames", "5", "--data-dir", Data()});
    EXPECT_EQ(after.code, 0) << after.err;
    // The same file was absent after the refusals, so this also shows that the earlier check
    // looked for the right name.
    EXPECT_TRUE(fs::exists(m_dir / "data" / "prefs.sqlite3"));
}

TEST_F(DataFolderLockTest, ASecondGameIsRefusedAndAKilledOneLeavesNoStaleLock) {
    // A million simulated seconds keep this game busy far longer than the test needs it.
    GameProcess first(
        {"--headless", "--autopilot", "--sim-seconds", "1000000", "--data-dir", Data()});
    ASSERT_TRUE(first.started());
    // The store is opened after the lock is taken: once it is there, the folder is held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Ends when the store appears, when the game exits or after two minutes, whichever comes
    // first. The two assertions below tell these endings apart.
    while (!fs::exists(m_dir / "data" / "prefs.sqlite3") && first.running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(first.running()) << "the first game ended by itself";
    ASSERT_TRUE(fs::exists(m_dir / "data" / "prefs.sqlite3")) << "the first game never started";

    ExpectRefused(RunGame({"--headless", "--quick-run", "--frames", "5", "--data-dir", Data()}));

    first.Kill();
    // The lock file outlives the killed game, so its mere presence must not count as a folder in
    // use: the next game has to start beside it.
    EXPECT_TRUE(fs::exists(m_dir / "data" / DataFolderLock::kFileName));
    const GameResult next = RunGame(
        {"--headless", "--quick-run", "--frames", "5", "--summary", "json", "--data-dir", Data()});
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err, "") << "the killed game's store opened with a notice";
}
