// A session played in a window with real input (SDL key events) and recorded replays headless
// to the same summary. One window per process: a second SDL start-up after SDL_Quit leaves the
// GL driver's blocks to the leak checker as an unknown module.
#include "app/command_line.hpp"
#include "app/replay.hpp"
#include "app/version.hpp"
#include "game_flow/global_info.hpp"
#include "platform/backends/openal/open_audio.hpp"
#include "platform/render/screen.hpp"
#include "scene/content.hpp"
#include "support/run_game.hpp"
#include "support/scoped_env.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Key presses waiting in SDL's queue, taken by the window's first poll.
void PressKeys(std::initializer_list<SDL_Scancode> keys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (SDL_Scancode key : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}
} // namespace

TEST(ReplayWindowTest, AWindowSessionWithKeysReplaysHeadlessToTheSameSummary) {
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    const bool noticeGiven = NoAudioNoticeGiven(); // the window says once it plays silently
    GlobalInfo::ResetToClassLoadValues();
    const fs::path dir =
        fs::temp_directory_path() / ("lanerush-replay-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "drive.replay").string(), data = (dir / "data").string();

    // Steering left with the keys from the first frame on, sounding the horn.
    PressKeys({SDL_SCANCODE_LEFT, SDL_SCANCODE_H});
    const GameResult played =
        RunGame({"--steering", "buttons", "--frames", "90", "--seed", "4", "--size", "640x360",
                 "--summary", "json", "--data-dir", data, "--record", file});
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_NE(played.out.find("\"frames\": 90"), std::string::npos) << played.out;

    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("session window"), std::string::npos);
    EXPECT_NE(text.find("screen 640 360"), std::string::npos);
    EXPECT_NE(text.find("key " + std::to_string(static_cast<int>(KeyCode::LeftArrow)) + " 1"),
              std::string::npos)
        << "the held key is not in the recording";

    const GameResult headless =
        RunGame({"--replay", file, "--headless", "--summary", "json", "--data-dir", data});
    ASSERT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(headless.out, played.out);

    fs::remove_all(dir);
    SetNoAudioNoticeGiven(noticeGiven);
}

TEST(ReplayWindowTest, AHeadlessSessionReplaysInAWindowToTheSameSummary) {
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    const bool noticeGiven = NoAudioNoticeGiven();
    GlobalInfo::ResetToClassLoadValues();
    const fs::path dir =
        fs::temp_directory_path() / ("lanerush-replay-headless-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "session.replay").string(), data = (dir / "data").string();
    const std::string shot = (dir / "last.png").string();

    // Through the start-up and the menus into the drive.
    const GameResult recorded =
        RunGame({"--headless", "--autopilot", "--sim-seconds", "20", "--seed", "9", "--summary",
                 "json", "--data-dir", data, "--record", file});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ASSERT_NE(recorded.out.find("\"runs\": 1"), std::string::npos) << recorded.out;

    const GameResult shown = RunGame({"--replay", file, "--size", "640x360", "--summary", "json",
                                      "--screenshot", shot, "--data-dir", data});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, recorded.out);
    // The road drawn, not a blank window: a frame of one colour packs into a few hundred bytes.
    std::error_code ec;
    EXPECT_GT(fs::file_size(shot, ec), 20000u) << ec.message();

    fs::remove_all(dir);
    SetNoAudioNoticeGiven(noticeGiven);
}

// A window's frames come at the pace of the screen and the machine, no two alike, and the
// window runs until the player closes it, through the accident and the game over.
TEST(ReplayWindowTest, AWindowRecordingPastTheCrashReplaysHeadlessToTheWindowsSummary) {
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    const bool noticeGiven = NoAudioNoticeGiven();
    GlobalInfo::ResetToClassLoadValues();
    const fs::path dir =
        fs::temp_directory_path() / ("lanerush-replay-pace-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "window.replay").string(), data = (dir / "data").string();

    Replay r;
    r.version = LaneRushVersion();
    r.content = ContentHash(DefaultContentDir());
    r.seed = 3;
    r.session = "window";
    // Nobody steers: the car drives into the dense oncoming traffic within a few seconds.
    r.options = {"--quick-run", "--traffic", "two-way", "--density", "20"};
    r.clock = {2026, 6, 1, 12, 0, 0};
    const float paces[] = {1.0f / 60, 0.031f, 0.0172f, 0.052f, 0.0121f, 0.0167f, 0.024f};
    double seconds = 0;
    for (int i = 0; i < 300; ++i) {
        r.frames.push_back({paces[i % std::size(paces)], {}});
        seconds += r.frames.back().seconds;
    }
    ReplayEvent screen;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.width = 640;
    screen.height = 360;
    r.frames.front().events.push_back(screen);
    std::ofstream(file) << WriteReplay(r);

    const GameResult window = RunGame({"--replay", file, "--summary", "json", "--data-dir", data});
    ASSERT_EQ(window.code, 0) << window.err;
    ASSERT_NE(window.out.find("\"crashed\": true"), std::string::npos) << window.out;
    EXPECT_NE(window.out.find("\"frames\": 300,"), std::string::npos) << window.out;
    EXPECT_NE(window.out.find("\"sim_seconds\": " + std::to_string(seconds).substr(0, 5)),
              std::string::npos)
        << window.out;

    const GameResult headless =
        RunGame({"--replay", file, "--headless", "--summary", "json", "--data-dir", data});
    ASSERT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(headless.out, window.out);

    fs::remove_all(dir);
    SetNoAudioNoticeGiven(noticeGiven);
}
