// The whole program: the command line read, then the session it asks for started (the window,
// the headless runner, or a recording made or played).
#pragma once

// Returns the exit code.
int RunLaneRush(int argc, char** argv);
