/*
 * Plays one whole-game autopilot session and reports on it. RunSessionCommand turns the options
 * into a seed and a frame count, settles the data folder, opens the preferences and calls
 * RunSession. That sets up a seeded run with its own clock, hands a scene builder and an
 * end-of-run callback to the frame runner, and fills a SessionSummary. The summary then goes out
 * as JSON, as a CSV report, or both. The order matters: the folder must be in place before the
 * preferences open, and the preferences must be open before the session clock is worked out.
 */
#include "app/session_runner.hpp"

#include "app/local_services.hpp"
#include "app/options.hpp"
#include "app/replay.hpp"
#include "game_flow/daily_reward.hpp"
#include "game_flow/global_info.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/format.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "world/environment_manager.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {
using Format::Number;

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    // A quote inside the field is doubled, so a"b comes out as "a""b".
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}
} // namespace

// The menu name goes between its quotes as it stands, so it must hold no quote or backslash.
std::string SessionSummary::ToJson() const {
    return "{\"seed\": " + Number(seed) + ", \"sim_seconds\": " + Number(sim_seconds) +
           ", \"frames\": " + Number(frames) + ", \"menu\": \"" + menu +
           "\", \"runs\": " + Number(tally.runs) + ", \"crashes\": " + Number(tally.crashes) +
           ", \"continues\": " + Number(tally.continues) +
           ", \"total_distance_km\": " + Number(total_distance_km) +
           ", \"high_score\": " + Number(high_score) + ", \"cars_owned\": " + Number(cars_owned) +
           ", \"environments_unlocked\": " + Number(environments_unlocked) +
           ", \"money\": " + Number(money) + ", \"screens\": " + Number(tally.screens) + "}";
}

// Runs are numbered from 1 in the order of the tally's rows. Only the two names pass through
// Field, and a session without runs gives the header line alone.
std::string SessionSummary::ReportCsv() const {
    std::string out = "run,environment,car,distance_km,close_calls,cash_earned,money_after\n";
    int run = 0;
    for (const SessionRun& r : tally.rows)
        out += Number(++run) + "," + Field(r.environment) + "," + Field(r.car) + "," +
               Number(r.distance_km) + "," + Number(r.close_calls) + "," + Number(r.cash_earned) +
               "," + Number(r.money_after) + "\n";
    return out;
}

LocalDateTime SessionStartClock() {
    constexpr LocalDateTime kFirstDay{2026, 6, 1, 9, 0, 0};
    const std::string key = PlayerPrefsKey(enumPlayerPrefsData::DailyRewardTime);
    if (!PlayerPrefs::HasKey(key)) return kFirstDay;
    DateTimeInfo record;
    // Parse leaves 0 for a number it cannot read, so a text without a month or day fails the date
    // check below and falls back to the first day.
    DailyReward::Parse(PlayerPrefs::GetString(key), record);
    using namespace std::chrono;
    const year_month_day date{year{record.m_Year}, month(static_cast<unsigned>(record.m_Month)),
                              day(static_cast<unsigned>(record.m_Day))};
    // A damaged record has no next day: start as a new player would.
    if (!date.ok() || record.m_Year < 1970 || record.m_Hour < 0 || record.m_Hour > 23 ||
        record.m_Mins < 0 || record.m_Mins > 59 || record.m_Secs < 0 || record.m_Secs > 59)
        return kFirstDay;
    // Adding the day to a day count carries over month and year ends: 31 December 2026 becomes 1
    // January 2027.
    const year_month_day next{sys_days{date} + days{1}};
    // With the record's own clock time on the next day, DailyReward::Refresh sees one day gone and
    // the hour reached, so the reward is ready and the streak holds.
    return {static_cast<int>(next.year()),
            static_cast<int>(unsigned(next.month())),
            static_cast<int>(unsigned(next.day())),
            record.m_Hour,
            record.m_Mins,
            record.m_Secs};
}

// Results are gathered in two steps: the atEnd callback reads the scene's managers, and the
// GlobalInfo totals are copied once the frame runner has returned.
SessionSummary RunSession(const GameContent& content, const SessionOptions& options,
                          const FrameRunner& runFrames, int* exitCode) {
    Engine::ResetRunState();
    // Headless, the device is a phone: the autopilot tilts it.
    SessionTape::TellAccelerometer(true);
    Application::SetHeadless(true);
    AudioSystem::Get().SetDevice(nullptr);
    Random::InitState(options.seed);
    // A replay brings the clock it was recorded on; otherwise the session keeps its own.
    struct PutBack {
        // Taken before the session's clock goes in below; the destructor puts it back on every way
        // out, exceptions included.
        std::shared_ptr<const DeviceClock> clock = DeviceClock::InUse();
        ~PutBack() { DeviceClock::Use(clock); }
    } deviceClock;
    if (!SessionTape::Playing()) {
        // Worked out before the first frame, since collecting a reward during the session changes
        // the saved record this reads.
        const LocalDateTime start = SessionStartClock();
        SessionTape::NoteClock(start);
        DeviceClock::Use(std::make_shared<SessionClock>(start));
    }

    SessionSummary summary;
    summary.seed = options.seed;
    summary.frames = options.frames;
    // Also tells the builder whether the session object exists yet: null until the first scene is
    // built.
    SessionPlayer* player = nullptr;
    auto builder = [&](Scene& scene) {
        BuildGameScene(scene, content);
        // The replay button reloads the scene: the player and its tally live through it.
        if (player) return;
        GameObject* session = scene.CreateGameObject("Session");
        scene.DontDestroyOnLoad(session);
        // Seeds of their own, apart from each other and from the game's sequence.
        player = session->AddComponent<SessionPlayer>(options.seed * 2654435761u + 1);
        session->AddComponent<Autopilot>(options.seed);
    };
    SessionFrames run;
    run.frames = options.frames;
    run.atEnd = [&] {
        summary.sim_seconds = SessionTape::SimSeconds(options.frames);
        MenuManager* menu = MenuManager::Instance();
        summary.menu = menu ? MenuName(menu->m_SelectedMenu) : "Start";
        if (player) summary.tally = player->tally();
        // A missing manager leaves its count at 0, and empty slots in the car list are skipped.
        if (CarManager* cars = CarManager::Instance())
            for (const auto& car : cars->m_CarsList)
                summary.cars_owned += car && !car->m_CarLocked ? 1 : 0;
        // Here 1 in m_Locked counts as unlocked, the opposite sense to the cars' m_CarLocked.
        if (EnvironmentManager* env = EnvironmentManager::Instance())
            for (const environment& e : env->m_Environments)
                summary.environments_unlocked += e.m_Locked == 1 ? 1 : 0;
    };
    const int code = runFrames(builder, run);
    if (exitCode) *exitCode = code;
    // Copied before the reset below, so the summary does not depend on what that reset clears.
    summary.total_distance_km = GlobalInfo::g_TotalDistanceCovered;
    summary.high_score = GlobalInfo::g_HighScore;
    summary.money = GlobalInfo::g_Money;
    Engine::ResetRunState();
    return summary;
}

namespace {
// A session spends, buys and collects rewards as a player does. Without a chosen folder
// (--data-dir) it plays in a fresh one of its own, removed afterwards, so the player's own saves
// are never touched.
class SessionFolder {
public:
    explicit SessionFolder(const std::string& chosen) : m_dir(chosen) {
        // The chosen folder comes first, then the override already set in Paths; a temporary
        // folder is made only when both are empty.
        if (m_dir.empty()) m_dir = Paths::DataDirOverride();
        if (!m_dir.empty()) return;
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "lanerush-session-XXXXXX").string();
        // On an error the path above comes back empty and the pattern would be relative to the
        // working directory, hence the fixed folder.
        if (ec) pattern = "/tmp/lanerush-session-XXXXXX";
        // mkdtemp writes the real name over the X's in place. Only a folder made here is noted in
        // m_temporary, which is all the destructor removes; on failure both names stay empty.
        if (mkdtemp(pattern.data())) m_dir = m_temporary = pattern;
    }
    ~SessionFolder() {
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        if (!m_temporary.empty()) std::filesystem::remove_all(m_temporary, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the first is still playing
    // in it.
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

    // The folder to play in; empty when no folder of its own could be made.
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir, m_temporary;
};
} // namespace

int RunSessionCommand(const Options& opts, const FrameRunner& runFrames) {
    auto fail = [](const std::string& message, int code) {
        // Messages go to stderr, which leaves stdout to the JSON summary.
        std::fprintf(stderr, "lanerush: %s\n", message.c_str());
        return code;
    };
    if (!opts.simSeconds && !opts.frames)
        return fail("--autopilot needs --sim-seconds S or --frames N", 2);

    SessionOptions session;
    session.seed = opts.seed.value_or(1);
    // A frame count wins over seconds. Seconds are taken at 60 frames each and give at least one
    // frame: 2.5 becomes 150, and 0.001 rounds to 0 and is raised to 1.
    session.frames = opts.frames
                         ? *opts.frames
                         : static_cast<int>(std::max(1ll, std::llround(*opts.simSeconds * 60.0)));

    GameContent content;
    try {
        content = LoadGameContent(DefaultContentDir());
    } catch (const ContentError& e) {
        return fail(e.what(), 2);
    }
    // Declared before the data directory and the lock, so it is destroyed after them and a
    // temporary folder goes last.
    SessionFolder folder(opts.dataDir);
    if (folder.Dir().empty())
        return fail("no folder for the session could be made in the temporary folder: give it "
                    "one with --data-dir DIR",
                    1);
    ScopedDataDir dataDir(folder.Dir());
    DataFolderLock lock;
    // A replay takes no lock; any other session stops here if the folder's lock cannot be had.
    if (std::string error; !SessionTape::Playing() && !lock.Take(error)) return fail(error, 2);
    SessionTape::OpenPrefs();
    SessionSummary summary;
    int code = 0;
    // The services live inside this block, so they are gone before the preferences close, whether
    // the run ends normally or with a content error.
    try {
        // The driver signed in on an earlier launch is signed in here too, and its new high
        // scores reach the leaderboard; no adverts without a screen, unless LANERUSH_ADS asks.
        LocalServices services({AdsModeFromEnvironment(AdsMode::Off), session.seed, false});
        summary = RunSession(content, session, runFrames, &code);
    } catch (const ContentError& e) {
        PlayerPrefs::Close();
        return fail(e.what(), 2);
    }
    PlayerPrefs::Close();
    // A failure code from the frame runner is passed on as it is, with no summary printed and no
    // report written.
    if (code != 0) return code;

    if (opts.summary == "json") std::printf("%s\n", summary.ToJson().c_str());
    if (!opts.report.empty()) {
        std::ofstream out(opts.report, std::ios::binary | std::ios::trunc);
        out << summary.ReportCsv();
        // Closed before the check, so that a write failing only at the final flush is caught too.
        out.close();
        if (!out) return fail("cannot write the report " + opts.report + ": check the folder", 1);
    }
    return 0;
}
