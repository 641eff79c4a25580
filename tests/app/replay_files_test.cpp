// The recorded sessions of tests/data/replays, played back: each must give the summary it
// gave when it was recorded. A difference means the game behaves differently now.
#include "app/command_line.hpp"
#include "app/replay.hpp"
#include "game_flow/device_clock.hpp"
#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "scene/content.hpp"
#include "support/game_state.hpp"
#include "support/run_game.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Ends the failure messages for a changed exit code or summary, so whoever reads them learns what
// to do when the difference is wanted.
const char* kRecordAgain =
    "If the change of behaviour is intended, record the sessions again with `make replays` "
    "and commit tests/data/replays.";

// Starts from the LANERUSH_SOURCE_DIR macro, so the tests read the recordings kept in the source
// tree and need no copies of them next to the test program.
fs::path ReplayDir() {
    return fs::path(LANERUSH_SOURCE_DIR) / "tests" / "data" / "replays";
}

// Binary mode keeps every byte as stored, which matters because summaries are compared whole and
// recordings carry a checksum. A file that cannot be opened gives an empty string, not an error,
// so callers have to check for that themselves.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The "key": value pairs of a one-line summary, in order.
std::vector<std::pair<std::string, std::string>> Fields(std::string json) {
    std::vector<std::pair<std::string, std::string>> out;
    // Trailing newlines and closing braces go first, or they would stick to the last value and
    // show up in its difference.
    while (!json.empty() && (json.back() == '\n' || json.back() == '}'))
        json.pop_back();
    if (!json.empty() && json.front() == '{') json.erase(0, 1);
    std::istringstream in(json);
    // Splitting at each comma takes the summary as flat: a value must not hold a comma, or it
    // would be cut into two items.
    for (std::string item; std::getline(in, item, ',');) {
        const size_t colon = item.find(':');
        std::string key = item.substr(0, colon);
        // Drops the space that follows the comma, up to the opening quote. The quotes stay part of
        // the key.
        key.erase(0, key.find('"'));
        // Skips the colon and the one space after it: `"coins": 12` gives the key `"coins"` and
        // the value 12. At least one character must follow the colon, as substr throws when its
        // start lies past the end.
        out.emplace_back(key, colon == std::string::npos ? "" : item.substr(colon + 2));
    }
    return out;
}

// Each field that differs, as "key: recorded -> now".
std::string Diff(const std::string& recorded, const std::string& now) {
    std::string out;
    const auto a = Fields(recorded), b = Fields(now);
    // Fields are paired by position, not by name, so one inserted field shifts those after it.
    // Recorded a: 1, b: 2 against a: 1, x: 5, b: 2 now gives the lines "b: 2 -> 5" and "b: (none)
    // -> 2". The longer list sets the length, so added and dropped fields at the end are listed
    // too.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string key = i < a.size() ? a[i].first : b[i].first;
        const std::string was = i < a.size() ? a[i].second : "(none)";
        const std::string is = i < b.size() ? b[i].second : "(none)";
        // The names are compared as well, so a renamed field is listed even when its value stayed
        // the same. It then appears under its recorded name.
        if (was != is || (i < a.size() && i < b.size() && a[i].first != b[i].first))
            out += "  " + key + ": " + was + " -> " + is + "\n";
    }
    return out;
}

// Gives each test a reset game state and an empty scratch folder. The process id in the folder's
// name keeps test programs running at the same time out of each other's files.
class ReplayFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        m_dir = fs::temp_directory_path() / ("lanerush-replays-" + std::to_string(::getpid()));
        // A run that died before TearDown may have left a folder under the same process id.
        // Removing a folder that does not exist does nothing.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        ResetGameState();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};
} // namespace

TEST_F(ReplayFilesTest, EveryRecordedSessionGivesItsSummaryAgain) {
    // Counted so that a folder without recordings fails at the end instead of passing with nothing
    // played.
    int replays = 0;
    for (const auto& entry : fs::directory_iterator(ReplayDir())) {
        if (entry.path().extension() != ".replay") continue;
        ++replays;
        const fs::path file = entry.path();
        SCOPED_TRACE(file.filename().string());
        const std::string recorded = ReadText(fs::path(file).replace_extension(".json"));
        // An ASSERT leaves the whole test, so recordings that come later in the directory are not
        // played after this one or the exit code check fails.
        ASSERT_FALSE(recorded.empty()) << "no summary next to the recording";
        const GameResult r = RunGame({"--replay", file.string(), "--headless", "--summary", "json",
                                      "--data-dir", (m_dir / "data").string()});
        ASSERT_EQ(r.code, 0) << r.err << kRecordAgain;
        // The output must match byte for byte. Diff only words the message and has no say in
        // whether the check passes.
        EXPECT_EQ(r.out, recorded) << "the summary changed:\n"
                                   << Diff(recorded, r.out) << kRecordAgain;
        // A replay plays on memory only: the player's saves are never written.
        EXPECT_FALSE(fs::exists(m_dir / "data" / "prefs.sqlite3"));
    }
    EXPECT_GT(replays, 0) << "no recordings in " << ReplayDir();
}

TEST_F(ReplayFilesTest, ARecordingOfAnotherVersionOrOtherContentIsRefused) {
    const fs::path original = ReplayDir() / "quick_run_saved.replay";
    std::string error;
    std::optional<Replay> replay = ParseReplay(ReadText(original), error);
    ASSERT_TRUE(replay) << error;

    replay->version = "0.0.1";
    // WriteReplay computes a new checksum, so the version is the reason for the refusal and not a
    // damaged file. The unnamed stream is closed at the end of the statement, before the game
    // opens the file.
    std::ofstream(m_dir / "old.replay") << WriteReplay(*replay);
    GameResult r = RunGame({"--replay", (m_dir / "old.replay").string(), "--headless"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("recorded with lanerush 0.0.1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("record the session again"), std::string::npos) << r.err;

    // The same file under content with one value changed.
    const fs::path content = m_dir / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(DefaultContentDir()))
        fs::copy_file(entry.path(), content / entry.path().filename());
    std::string cars = ReadText(content / "cars.toml");
    // 11 is the length of "price = 500". If cars.toml no longer holds that text, find returns npos
    // and replace throws, so the test cannot go on with unchanged content.
    cars.replace(cars.find("price = 500"), 11, "price = 501");
    std::ofstream(content / "cars.toml", std::ios::trunc) << cars;
    // Set only after the copy is made and the first run is over, so neither of them sees the
    // altered folder.
    ScopedEnv contentDir("LANERUSH_CONTENT_DIR", content.c_str());
    r = RunGame({"--replay", original.string(), "--headless"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("other content"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(ReplayFilesTest, BadRecordingsAndOptionsExitWithTwoAndOneLine) {
    std::ofstream(m_dir / "garbage.replay") << std::string("\x01\x02lanerush\n", 11);
    // The first 200 bytes keep the opening of a real recording but not its end line, so this file
    // gets further than the garbage one and is refused for another reason.
    std::ofstream(m_dir / "cut.replay")
        << ReadText(ReplayDir() / "quick_run_saved.replay").substr(0, 200);
    fs::create_directories(m_dir / "folder.replay");
    const std::string good = (m_dir / "good.replay").string();
    // The option cases need a recording that is itself valid, otherwise the message about the file
    // could hide the one about the options.
    ASSERT_EQ(RunGame({"--headless", "--quick-run", "--frames", "5", "--data-dir",
                       (m_dir / "data").string(), "--record", good})
                  .code,
              0);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--replay", (m_dir / "garbage.replay").string(), "--headless"}, "not a Lane Rush"},
        {{"--replay", (m_dir / "cut.replay").string(), "--headless"}, "cut short"},
        {{"--replay", (m_dir / "missing.replay").string(), "--headless"}, "cannot read"},
        {{"--replay", (m_dir / "folder.replay").string(), "--headless"}, "folder"},
        {{"--replay", good, "--headless", "--seed", "3"}, "leave out --seed"},
        {{"--replay", good, "--headless", "--steering", "tilt"}, "leave out --steering"},
        {{"--replay", good, "--record", (m_dir / "x").string()}, "do not go together"},
        {{"--replay", ""}, "--replay needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const GameResult r = RunGame(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Counting newlines checks that the message is exactly one finished line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ReplayFilesTest, ARecordedRunReplaysToItsSummaryAndTheRecordingIsWhole) {
    const std::string data = (m_dir / "data").string(), file = (m_dir / "run.replay").string();
    const GameResult first =
        RunGame({"--headless", "--quick-run", "--autopilot", "--steering", "wheel", "--frames",
                 "240", "--seed", "12", "--summary", "json", "--data-dir", data, "--record", file});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_FALSE(fs::exists(file + ".part"));
    // Seed, steering and number of frames are not given again. The two summaries can only agree if
    // the replay takes them from the recording.
    const GameResult again =
        RunGame({"--replay", file, "--headless", "--summary", "json", "--data-dir", data});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, first.out) << Diff(first.out, again.out);
}

// A recording that cannot be written says why in one line, exits with 1 and leaves neither the
// file nor its part behind.
TEST_F(ReplayFilesTest, ARecordingThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    const std::string data = (m_dir / "data").string();
    const fs::path full = m_dir / "full.replay", folder = m_dir / "taken.replay";
    // Whatever is written to the part goes to a device that is always full.
    fs::create_symlink("/dev/full", full.string() + ".part");
    fs::create_directories(folder);
    // Three different obstacles: writing runs out of space, the parent folder is missing, and the
    // wanted name already belongs to a folder.
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {full, "the disk is full"},
        {m_dir / "no" / "such" / "folder" / "r.replay", "the folder does not exist"},
        {folder, "a folder has that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const GameResult r = RunGame({"--headless", "--quick-run", "--frames", "10", "--data-dir",
                                      data, "--record", c.file.string()});
        EXPECT_EQ(r.code, 1);
        const std::string says =
            "lanerush: cannot write the recording " + c.file.string() + ": " + c.says;
        // rfind from position 0 tests only the start of the message, so more text may follow the
        // reason on the same line.
        EXPECT_EQ(r.err.rfind(says, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        std::error_code ec;
        // symlink_status looks at the link itself and not at the device behind it, so a link left
        // in place is noticed. The error code keeps a failed lookup from throwing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.file.string() + ".part", ec)))
            << "a part was left behind";
    }
    EXPECT_FALSE(fs::exists(full));
    // The folder that was in the way must survive the failed recording.
    EXPECT_TRUE(fs::is_directory(folder));
}

// The clock a recording starts from is the one its session played on: an autopilot session
// keeps a clock of its own (the day after the saved daily record), a quick run the device's.
TEST_F(ReplayFilesTest, ARecordingKeepsTheClockItsSessionPlayedOn) {
    const std::string data = (m_dir / "data").string(), file = (m_dir / "s.replay").string();
    // The save is planted straight into the game's own file and closed again before the session
    // opens it.
    PlayerPrefs::Open((m_dir / "data" / "prefs.sqlite3").string());
    PlayerPrefs::SetString("DailyRewardTime", "5:3:2026,7:8:9,2");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const GameResult session = RunGame({"--headless", "--autopilot", "--frames", "30", "--summary",
                                        "json", "--data-dir", data, "--record", file});
    ASSERT_EQ(session.code, 0) << session.err;
    std::string error;
    std::optional<Replay> replay = ParseReplay(ReadText(file), error);
    ASSERT_TRUE(replay) << error;
    const LocalDateTime& c = replay->clock;
    // The saved text reads day, month, year, so 5 March 2026 becomes 6 March, with the time 7:8:9
    // kept. Month and day differ, so swapping them would show.
    EXPECT_EQ(std::vector<int>({c.year, c.month, c.day, c.hour, c.minute, c.second}),
              std::vector<int>({2026, 3, 6, 7, 8, 9}));

    // The start of the quick run is not known exactly, so readings of the device clock before and
    // after it enclose the recorded one. The data folder is the same as before, yet its saved date
    // must not set this clock.
    const LocalDateTime before = DeviceClock::LocalNow();
    ASSERT_EQ(RunGame({"--headless", "--quick-run", "--frames", "5", "--data-dir", data, "--record",
                       file})
                  .code,
              0);
    const LocalDateTime after = DeviceClock::LocalNow();
    replay = ParseReplay(ReadText(file), error);
    ASSERT_TRUE(replay) << error;
    // Vectors compare element by element from the front, so listing the year first and the second
    // last makes their order the order in time.
    auto key = [](const LocalDateTime& t) {
        return std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second});
    };
    EXPECT_LE(key(before), key(replay->clock));
    EXPECT_LE(key(replay->clock), key(after));
}
