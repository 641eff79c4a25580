#include "support/run_game.hpp"
#include "support/game_state.hpp"

#include "app/lanerush.hpp"
#include "game_flow/global_info.hpp"
#include "platform/render/screen.hpp"

#include <gtest/gtest.h>

GameResult RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), "lanerush");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunLaneRush(static_cast<int>(argv.size()), argv.data());
    GameResult r{code, testing::internal::GetCapturedStdout(),
                 testing::internal::GetCapturedStderr()};
    ResetGameState();
    return r;
}
