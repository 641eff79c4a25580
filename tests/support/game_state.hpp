// The process-wide game state tests start from and put back: what a fresh launch holds.
#pragma once

#include <string>

// GlobalInfo at its class-load values, no preferences store open and nothing in memory, the
// default screen size and render settings.
void ResetGameState();

// Every GlobalInfo field with its value, as one line, so a change shows which value moved.
std::string GameStateText();
