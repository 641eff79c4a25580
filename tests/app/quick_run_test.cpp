// The headless command line: the quick run's and the autopilot session's summaries and report,
// bad options and bad content.
#include "app/command_line.hpp"
#include "app/headless_loop.hpp"
#include "app/headless_runner.hpp"
#include "app/replay.hpp"
#include "app/session_runner.hpp"
#include "app/version.hpp"
#include "game_flow/device_clock.hpp"
#include "game_flow/global_info.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "scene/content.hpp"
#include "support/content_errors.hpp"
#include "support/game_state.hpp"
#include "support/run_game.hpp"
#include "support/scoped_env.hpp"
#include "world/environment_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder for saves, reports and changed content, and resets the game state
// on both sides, so tests do not see each other's leftovers.
class QuickRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        m_dir = fs::temp_directory_path() / ("lanerush-quickrun-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The content override is dropped before the folder it points into is deleted.
        m_contentDir.reset();
        ResetGameState();
        fs::remove_all(m_dir);
    }

    // Always with a data folder of its own, so no test writes the player's saves.
    GameResult Run(std::vector<std::string> args) {
        // A test that passes --data-dir itself gives the option twice through this helper, so
        // tests that need another folder, or none, call RunGame directly.
        args.insert(args.end(), {"--data-dir", (m_dir / "data").string()});
        return RunGame(std::move(args));
    }

    // A copy of the shipped content with one line of one file replaced; returns that line.
    int BreakContent(const std::string& file, const std::string& from, const std::string& to) {
        m_contentDir.reset(); // copy from the shipped content
        fs::path content = m_dir / "content";
        fs::create_directories(content);
        // Overwriting undoes the change of an earlier call, so a test can break one file after
        // another without the changes adding up.
        for (const auto& entry : fs::directory_iterator(DefaultContentDir()))
            fs::copy_file(entry.path(), content / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        std::ifstream in(content / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Only the first match is replaced, so the text searched for must be specific enough to
        // hit the intended line.
        size_t at = text.find(from);
        // 0 stands for text that was not found. The override is not set in that case, and callers
        // have to check for it.
        if (at == std::string::npos) return 0;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a game reads it.
        std::ofstream(content / file) << text;
        m_contentDir.emplace("LANERUSH_CONTENT_DIR", content.string().c_str());
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    }

    fs::path m_dir;
    std::optional<ScopedEnv> m_contentDir;
};

TEST_F(QuickRunTest, PrintsOneJsonSummaryAndIsReproducible) {
    const std::vector<std::string> args = {
        "--headless", "--quick-run", "--autopilot", "--sim-seconds", "5",
        "--seed",     "9",           "--summary",   "json"};
    GameResult first = Run(args);
    ASSERT_EQ(first.code, 0) << first.err;
    // Five seconds at 60 frames a second make the 300 frames. A find result of 0 means that the
    // output begins with this text.
    EXPECT_EQ(first.out.find("{\"seed\": 9, \"sim_seconds\": 5, \"frames\": 300, \"state\": "
                             "\"PLAYING\", \"menu\": \"Playing\", \"distance_km\": "),
              0u)
        << first.out;
    for (const char* key :
         {"\"top_speed_kmh\": ", "\"time_above_100_s\": ", "\"gear\": ", "\"money\": ",
          "\"close_calls\": ", "\"crashed\": false", "\"traffic_mode\": \"one-way\"",
          "\"density\": 6", "\"traffic_spawned\": "})
        EXPECT_NE(first.out.find(key), std::string::npos) << key;
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
    // The second run starts on the saves the first one left, and still has to print the same text
    // to the letter.
    EXPECT_EQ(Run(args).out, first.out);
}

// Without --quick-run the game starts as a player sees it: the loading screen, then the start
// menu, and a screen asked for by --menu (in any case) once the start menu is up.
TEST_F(QuickRunTest, WithoutAQuickRunTheStartUpReachesTheStartMenuAndTheScreenAskedFor) {
    // 60 frames are one second, in which the loading screen is still up; after six seconds the
    // start menu or the requested screen has replaced it. The requests are spelled in other cases
    // than the summary's names, which shows that case is ignored.
    const struct {
        std::vector<std::string> args;
        const char* state;
        const char* menu;
    } cases[] = {
        {{"--headless", "--frames", "60", "--summary", "json"}, "STARTING", "Loading"},
        {{"--headless", "--sim-seconds", "6", "--summary", "json"}, "STARTING", "Start"},
        {{"--headless", "--sim-seconds", "6", "--menu", "settings", "--summary", "json"},
         "STARTING",
         "Settings"},
        {{"--headless", "--sim-seconds", "6", "--menu", "TRAFFICSELECTION", "--summary", "json"},
         "STARTING",
         "TrafficSelection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.args[3]);
        GameResult r = Run(c.args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("\"state\": \"") + c.state + "\""), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string("\"menu\": \"") + c.menu + "\""), std::string::npos)
            << r.out;
    }
}

TEST_F(QuickRunTest, ACrashShowsTheAccidentThenEndsTheRunInGameOver) {
    // Dense two-way traffic: within a few seeds this autopilot crashes inside the minute.
    GameResult r;
    // The empty result lets the first round run, and the first seed that crashes ends the search.
    // If none of the twelve crashes, the expectations after the loop fail on the last summary.
    for (int seed = 1; seed <= 12 && r.out.find("\"crashed\": true") == std::string::npos; ++seed) {
        r = Run({"--headless", "--quick-run", "--autopilot", "--traffic", "two-way", "--density",
                 "12", "--sim-seconds", "60", "--seed", std::to_string(seed), "--summary", "json"});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // The full minute would be 3600 frames, so a summary without that count shows that the run was
    // cut short.
    for (const char* says : {"\"state\": \"GAMEOVER\"", "\"crashed\": true",
                             "\"traffic_mode\": \"two-way\"", "\"density\": 12"})
        EXPECT_NE(r.out.find(says), std::string::npos) << says << " in " << r.out;
    // The run stops at game over, which comes two seconds after the crash.
    EXPECT_EQ(r.out.find("\"frames\": 3600"), std::string::npos) << r.out;
    // Neither override was saved.
    GameResult again =
        Run({"--headless", "--quick-run", "--sim-seconds", "1", "--summary", "json"});
    // This run shares the data folder with the ones above, so a saved traffic mode or density
    // would turn up here.
    EXPECT_NE(again.out.find("\"traffic_mode\": \"one-way\", \"density\": 6"), std::string::npos)
        << again.out;
}

// A recording of a quick run on a fresh folder in which the player presses Esc after three
// seconds: the drive pauses. A sign-in panel over the drive would take the key instead.
TEST_F(QuickRunTest, AQuickRunNeverAsksForADriverName) {
    Replay replay;
    // Version and content hash come from this very build, so the hand-made recording matches the
    // game that plays it.
    replay.version = LaneRushVersion();
    replay.content = ContentHash(DefaultContentDir());
    replay.seed = 3;
    replay.session = "headless";
    replay.options = {"--quick-run", "--autopilot"};
    replay.clock = {2026, 6, 1, 9, 0, 0};
    const float frame = 1.0f / 60.0f;
    ReplayEvent screen;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.width = 1920;
    screen.height = 1080;
    replay.frames.push_back({frame, {screen}});
    // Resizing counts the screen frame already there: 179 plain frames are added to make 180,
    // which is three seconds.
    replay.frames.resize(180, ReplayFrame{frame, {}});
    // Key down and key up go into frames of their own, as frames 181 and 182.
    for (bool down : {true, false}) {
        ReplayEvent esc;
        esc.input = {FedInput::Kind::Key, static_cast<int>(KeyCode::Escape), {}, down};
        replay.frames.push_back({frame, {esc}});
    }
    // Fills up to 240 frames, leaving the game 58 frames after the key to settle into the pause.
    replay.frames.resize(240, ReplayFrame{frame, {}});
    const std::string file = (m_dir / "esc.replay").string();
    std::ofstream(file) << WriteReplay(replay);

    const GameResult r = Run({"--replay", file, "--headless", "--summary", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"state\": \"PAUSED\""), std::string::npos) << r.out;
}

// A window's quick run recorded with --environment drives there again when played headless.
TEST_F(QuickRunTest, AWindowsRecordingPlaysHeadlessInTheEnvironmentItWasRecordedIn) {
    Replay r;
    r.version = LaneRushVersion();
    r.content = ContentHash(DefaultContentDir());
    r.seed = 3;
    // The recording says window while the options below ask for a headless run; playing across the
    // two is the point of this test.
    r.session = "window";
    r.options = {"--quick-run", "--environment", "snowy"};
    r.clock = {2026, 6, 1, 12, 0, 0};
    r.frames.assign(60, ReplayFrame{1.0f / 60.0f, {}});
    const std::string data = (m_dir / "data").string();
    const char* argv[] = {"lanerush", "--headless", "--quick-run", "--environment", "snowy",
                          "--frames", "60",         "--data-dir",  data.c_str()};
    std::string error;
    // The cast only satisfies the parameter type. The strings include literals, so this relies on
    // ParseOptions not writing into its arguments.
    std::optional<Options> opts =
        ParseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
    ASSERT_TRUE(opts) << error;

    // Stays empty if no environment is ever seen, so the check at the end can tell that from a
    // wrong environment.
    std::optional<EnumEnvironment> drove;
    {
        SessionTape tape(&r, nullptr);
        const int code = RunHeadlessSession(*opts, [&](SceneBuilder build, SessionFrames frames) {
            // The capture copies the old hook before the assignment replaces it, so the wrapper
            // calls the old hook and not itself. Its answer is passed on, and a missing hook
            // counts as false.
            frames.afterFrame = [&drove, inner = frames.afterFrame] {
                // Read after each frame, while the scene still exists; the last environment seen
                // is the one that counts.
                if (EnvironmentManager* world = EnvironmentManager::Instance())
                    if (world->m_SelectedEnvironment)
                        drove = world->m_SelectedEnvironment->environmentType;
                return inner && inner();
            };
            // The frames still go through the normal headless loop, with nothing but the hook
            // changed.
            return RunFramesHeadless(std::move(build), frames);
        });
        ASSERT_EQ(code, 0);
    }
    ASSERT_TRUE(drove);
    EXPECT_EQ(EnvironmentName(*drove), std::string("SNOWY"));
}

TEST_F(QuickRunTest, BadOptionsExitWithTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        // A fragment of the expected message: the option's name where that is enough, more words
        // where several refusals could name the same option.
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--quick-run", "--sim-seconds", "soon"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--steering", "joystick"},
         "--steering"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--summary", "xml"}, "json"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--environment", "moon"},
         "--environment is CITY, DESERT, GREEN_VILLAGE, JUNGLE or SNOWY, not 'moon'"},
        {{"--headless", "--frames", "10", "--menu", "Playing"}, "--menu is one of"},
        {{"--headless", "--frames", "10", "--menu", ""}, "--menu is one of"},
        {{"--headless", "--quick-run", "--frames", "10", "--menu", "settings"},
         "--quick-run skips"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--traffic", "both"}, "--traffic"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--density", "41"}, "--density"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--density", "-1"}, "--density"},
        {{"--headless", "--quick-run", "--sim-seconds", "5", "--density", "lots"}, "--density"},
        {{"--headless", "--quick-run"}, "--sim-seconds"},
        {{"--headless", "--autopilot"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--autopilot", "--sim-seconds", "5", "--report", "r.csv"},
         "--report needs an autopilot session"},
        {{"--headless", "--autopilot", "--sim-seconds", "5", "--report", ""},
         "--report needs a file"},
        // Numbers that parse loosely would run zero frames or another count than asked.
        {{"--headless", "--quick-run", "--sim-seconds", "nan"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--sim-seconds", "inf"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--sim-seconds", "0"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--sim-seconds", "0x10"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--sim-seconds", " 5"}, "--sim-seconds"},
        {{"--headless", "--quick-run", "--frames", "0x10"}, "--frames"},
        {{"--headless", "--quick-run", "--frames", "10", "--seed", "0x1f"}, "--seed"},
        {{"--headless", "--quick-run", "--frames", "10", "--seed", "-1"}, "--seed"},
        // Not the player's own save folder by accident.
        {{"--headless", "--quick-run", "--frames", "10", "--data-dir", ""}, "--data-dir"},
        {{"--headless", "--quick-run", "--frames", "10", "--screenshot", "f.png"},
         "run without --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        GameResult r = Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One line break means one message, with no usage text or second complaint after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(QuickRunTest, BadContentExitsWithTwoNamingTheFileLineAndKey) {
    struct Case {
        const char* file;
        // Has to occur in the shipped file as written here. Some replacements end in a # so that
        // the old value left on the line becomes a TOML comment.
        const char* from;
        const char* to;
        const char* says; // after "file:line: "
    } cases[] = {
        {"cars.toml", "max_speed = ", "max_speed = \"fast\" #", "max_speed: expected a number"},
        {"sounds.toml", "CAR_SKIT = \"skid\"", "CAR_SKIT = \"screech\"",
         "sounds.CAR_SKIT: unknown clip \"screech\""},
        {"sounds.toml", "[music]", "[musik]", "musik: unknown key"},
        {"traffic.toml", "start_speed = 16.0", "start_speed = \"slow\"",
         "start_speed: expected a number"},
        {"traffic.toml", "cruise_speed = 19.0", "cruise_speed = 0.0",
         "cruise_speed: must be greater than 0"},
        {"animations.toml", "speed = 1.2", "speed = -1.2",
         "speed: must be greater than 0 and at most 100"},
        // Found only once the scene is built, and still one message.
        {"animations.toml", "object = \"Canvas/Pause/TxtTitle\"",
         "object = \"Canvas/Pause/TxtTitel\"",
         "object: the scene has no object \"Canvas/Pause/TxtTitel\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        int line = BreakContent(c.file, c.from, c.to);
        // A 0 here means that the shipped content no longer has the text, so the case needs a new
        // line to break.
        ASSERT_GT(line, 0);
        // The line number is worked out from the file and not written down, so edits elsewhere in
        // the content do not upset the cases.
        const std::string says = std::string(c.file) + ":" + std::to_string(line) + ": " + c.says;
        GameResult r =
            Run({"--headless", "--quick-run", "--sim-seconds", "1", "--summary", "json"});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(QuickRunTest, AReportThatCannotBeWrittenSaysSoAfterTheSummary) {
    // The parent folders do not exist, so opening the file fails whatever rights the user running
    // the test has.
    const std::string report = (m_dir / "no" / "such" / "folder" / "runs.csv").string();
    GameResult r = Run({"--headless", "--autopilot", "--sim-seconds", "1", "--summary", "json",
                        "--report", report});
    // Code 1 sets a failure after play apart from the 2 for refused options and content. The
    // summary still has to come out, so the session's result is not lost with the report.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.find("{\"seed\": 1, "), 0u) << r.out;
    EXPECT_EQ(r.err, "lanerush: cannot write the report " + report + ": check the folder\n");
}

TEST_F(QuickRunTest, ASessionWithoutADataFolderLeavesThePlayersSavesAlone) {
    // It spends and collects rewards like a player: in the player's folder that would cost
    // them money and their reward streak.
    const fs::path home = m_dir / "home";
    // Moves the player's default folder into the test's own, so even a session that did write
    // there would not reach real saves.
    ScopedEnv xdg("XDG_DATA_HOME", home.c_str());
    // Calls RunGame directly, since the fixture's Run would add the data folder that has to be
    // missing here.
    GameResult r =
        RunGame({"--headless", "--autopilot", "--sim-seconds", "2", "--summary", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("{\"seed\": 1, "), 0u) << r.out;
    EXPECT_FALSE(fs::exists(home / "lanerush")) << "the session wrote into the player's folder";
}

// A number field of a one-line JSON summary.
double JsonNumber(const std::string& json, const std::string& key) {
    // The 4 covers two quotes, the colon and the space: for the key runs the number begins 8
    // characters on. Reading stops at the first character that cannot belong to a number. A
    // missing key gives -1, which fails a check for a positive value.
    const size_t at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 4));
}

std::string ReadText(const fs::path& file) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(QuickRunTest, TheAutopilotGetsThroughDenseTwoWayTrafficWhileItPaysAttention) {
    // Its first lapse of attention comes after 25 s; until then it must neither rear-end a car,
    // nor be cut up by one changing lane, nor meet an oncoming car.
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The 20 seconds stay clear of the lapse at 25, so a crash here cannot be blamed on
        // inattention.
        GameResult r =
            Run({"--headless", "--quick-run", "--autopilot", "--traffic", "two-way", "--density",
                 "12", "--sim-seconds", "20", "--seed", std::to_string(seed), "--summary", "json"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("\"crashed\": false"), std::string::npos) << r.out;
        // More than 50 cars must have appeared, so an empty road cannot pass for good driving.
        EXPECT_GT(JsonNumber(r.out, "traffic_spawned"), 50) << r.out;
    }
}

TEST_F(QuickRunTest, AnAutopilotSessionPlaysRunAfterRunThroughTheScreens) {
    const std::string report = (m_dir / "runs.csv").string();
    const std::vector<std::string> args = {"--headless", "--autopilot", "--sim-seconds", "300",
                                           "--seed",     "4",           "--summary",     "json",
                                           "--report",   report};
    GameResult first = Run(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string csv = ReadText(report);
    const double runs = JsonNumber(first.out, "runs");
    const double crashes = JsonNumber(first.out, "crashes");
    const double continues = JsonNumber(first.out, "continues");
    EXPECT_GE(runs, 2) << first.out;
    // Every run or continued run but the last has ended in a crash and a game over.
    EXPECT_GE(crashes, runs + continues - 1) << first.out;
    EXPECT_GT(JsonNumber(first.out, "screens"), 4 * runs) << first.out;
    EXPECT_GT(JsonNumber(first.out, "total_distance_km"), 0) << first.out;
    EXPECT_GE(JsonNumber(first.out, "cars_owned"), 1) << first.out;
    EXPECT_GE(JsonNumber(first.out, "environments_unlocked"), 1) << first.out;
    // The header is a line too, so it is taken off the count.
    const auto rows = std::count(csv.begin(), csv.end(), '\n') - 1;
    // With five crashes, four or five rows pass: at most one crash may be without its row.
    EXPECT_GE(rows, crashes - 1) << csv;
    EXPECT_LE(rows, crashes) << csv;
    // The text ends in the number of the first row, so this checks both the header and that the
    // count starts at 1.
    EXPECT_EQ(csv.find("run,environment,car,distance_km,close_calls,cash_earned,money_after\n1,"),
              0u)
        << csv;

    // The same seed on a fresh data folder plays the same session.
    fs::remove_all(m_dir / "data");
    GameResult again = Run(args);
    EXPECT_EQ(again.out, first.out);
    // The second session writes to the same path, so equal text also means that it replaced the
    // old report and did not append to it.
    EXPECT_EQ(ReadText(report), csv);

    // On the saves the last session left, the player carries on where it stopped.
    GameResult next = Run(args);
    ASSERT_EQ(next.code, 0) << next.err;
    // The total has to pass the first session's, which it can only do by counting on from the
    // saved distance.
    EXPECT_GT(JsonNumber(next.out, "total_distance_km"), JsonNumber(first.out, "total_distance_km"))
        << next.out;
}

TEST_F(QuickRunTest, ASessionPlaysTheSameOnAnyDayAndComesBackTheNextDay) {
    const std::vector<std::string> args = {"--headless", "--autopilot", "--sim-seconds", "90",
                                           "--seed",     "3",           "--summary",     "json"};
    // Whatever the device says, sessions on the same saves play alike: the first one on a new
    // folder, then the next one on what it saved.
    const LocalDateTime deviceDays[] = {{2026, 12, 24, 15, 0, 0}, {2031, 3, 1, 23, 59, 50}};
    std::vector<std::string> firsts, nexts, records;
    for (const LocalDateTime& today : deviceDays) {
        SCOPED_TRACE(today.year);
        // Each device day starts from a new folder, so the device's date is the only thing that
        // differs between the two rounds.
        fs::remove_all(m_dir / "data");
        DeviceClock::Use(std::make_shared<ManualClock>(today));
        const GameResult first = Run(args);
        const GameResult next = Run(args);
        // Taken away before the assertions, because a failed one leaves the test at once and would
        // leave the manual clock in place for later tests.
        DeviceClock::Use(nullptr);
        ASSERT_EQ(first.code, 0) << first.err;
        ASSERT_EQ(next.code, 0) << next.err;
        firsts.push_back(first.out);
        nexts.push_back(next.out);
        // Points the preferences at the folder the sessions used, to read the record they saved.
        // The store is closed again before the next round deletes that folder.
        ScopedDataDir data((m_dir / "data").string());
        PlayerPrefs::Open();
        records.push_back(PlayerPrefs::GetString("DailyRewardTime"));
        PlayerPrefs::Close();
    }
    // Index 0 holds the results of the first device day and index 1 those of the second.
    EXPECT_EQ(firsts[0], firsts[1]);
    EXPECT_EQ(nexts[0], nexts[1]);
    EXPECT_EQ(records[0], records[1]);
    // The new player started on the first day; coming back the next day, it took day 0's
    // reward, which keeps the clock time of the first launch.
    EXPECT_EQ(records[0], "2:6:2026,9:0:0,1");
}

TEST(SessionStartClockTest, TheDayAfterTheSavedRecordOrTheFirstDay) {
    const LocalDateTime firstDay{2026, 6, 1, 9, 0, 0};
    // A valid record starts the session one day later at the same time of day. The cases cross a
    // year's end, where 31 December 2026 becomes 1 January 2027, and a leap day, where 28 February
    // 2028 is followed by the 29th. A date or hour that does not exist falls back to the first
    // day, as does plain text.
    struct Case {
        const char* record; // null: none saved
        LocalDateTime start;
    } cases[] = {
        {nullptr, firstDay},
        {"3:3:2027,10:20:30,2", {2027, 3, 4, 10, 20, 30}},
        {"31:12:2026,23:59:59,6", {2027, 1, 1, 23, 59, 59}},
        {"28:2:2028,7:0:0,0", {2028, 2, 29, 7, 0, 0}},
        // Damaged records: no date to come back after.
        {"31:2:2026,9:0:0,1", firstDay},
        {"3:3:2027,25:0:0,1", firstDay},
        {"nonsense", firstDay},
    };
    // Closes a store that an earlier test may have left open before DeleteAll runs.
    PlayerPrefs::Close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record ? c.record : "none");
        // Clears the previous case's record, so the case without one really finds none.
        PlayerPrefs::DeleteAll();
        if (c.record) PlayerPrefs::SetString("DailyRewardTime", c.record);
        const LocalDateTime start = SessionStartClock();
        // Tying the fields compares all six in one expectation.
        EXPECT_EQ(
            std::tie(start.year, start.month, start.day, start.hour, start.minute, start.second),
            std::tie(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
                     c.start.second));
    }
    // The last case's damaged record must not reach the tests that follow.
    PlayerPrefs::DeleteAll();
}

TEST(SessionReportTest, OneRowPerRunWithNamesQuotedWhereCsvNeedsIt) {
    SessionSummary summary;
    // The second car's name holds both quotes and a comma: the field is put in quotes and the
    // quotes inside are doubled, while plain names stay bare. The distances 1.25 and 0.5 are exact
    // in binary, so no rounding shows in the text.
    summary.tally.rows = {{"CITY", "Comet", 1.25f, 3, 410, 660},
                          {"DESERT", "Dune \"Rover\", 4x4", 0.5f, 0, 90, 750}};
    // The rows carry no run number of their own; the report numbers them from 1 in their order.
    EXPECT_EQ(summary.ReportCsv(),
              "run,environment,car,distance_km,close_calls,cash_earned,money_after\n"
              "1,CITY,Comet,1.25,3,410,660\n"
              "2,DESERT,\"Dune \"\"Rover\"\", 4x4\",0.5,0,90,750\n");
}

TEST(SoundsContentTest, RejectsWhatTheTablesCannotHold) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[sounds]\nBUTTON = 3\n", "x.toml:2: sounds.BUTTON: expected a clip name"},
        {"[sounds]\nNONE = \"click\"\n", "x.toml:2: sounds.NONE: unknown sound name"},
        {"[music]\n\nTITLE = \"music_menu\"\n", "x.toml:3: music.TITLE: unknown music name"},
        {"sounds = 1\n", "x.toml:1: sounds: expected a table"},
        {"[sounds\n", "x.toml:1: (syntax):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRefusedWith([&] { ParseSoundsContent(c.text, "x.toml"); }, c.says);
    }
}

TEST(SoundsContentTest, ShippedContentLoads) {
    GameContent content = LoadGameContent(DefaultContentDir());
    // A lower bound, so cars can be added freely. The music and sound counts below are exact and
    // have to be raised along with the content.
    EXPECT_GE(content.cars.size(), 5u);
    EXPECT_EQ(content.sounds.musics.size(), 2u);
    // Every body type has its engine and horn.
    EXPECT_EQ(content.sounds.sounds.size(), 22u);
}

} // namespace
