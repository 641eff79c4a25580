// The game's command line run in the test process, with what it printed.
#pragma once

#include <string>
#include <vector>

struct GameResult {
    int code = 0;
    std::string out, err;
};

// Runs `lanerush args...` and puts the process-wide state (the game's statics, the screen)
// back as a fresh process has it, so the next run starts as a new launch would.
GameResult RunGame(std::vector<std::string> args);
