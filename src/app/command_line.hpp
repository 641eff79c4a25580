// The command line of `lanerush`: each option read once into Options, or one line saying why not.
#pragma once

#include "app/options.hpp"

#include <optional>
#include <string>

// Parses argv; on a bad option returns nullopt and sets `error` to one clear line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();
