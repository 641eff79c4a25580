// The command line's own refusals: values that are empty and options given twice.
#include "app/command_line.hpp"
#include "support/run_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {
// Takes the arguments by value and puts the program name first, where argv[0] belongs. The name
// goes in before any pointer is taken, since an insertion may move the strings. The array has no
// closing null, so the count is its only end mark.
std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "lanerush");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// Each option that takes a value, with a value it accepts.
const std::vector<std::pair<std::string, std::string>>& ValueOptions() {
    // Both tests below walk this table, so an option added here is checked for empty and for
    // repeated values.
    static const std::vector<std::pair<std::string, std::string>> kOptions = {
        {"--seed", "3"},          {"--sim-seconds", "5"},   {"--frames", "10"},
        {"--size", "640x360"},    {"--data-dir", "saves"},  {"--screenshot", "shot.png"},
        {"--summary", "json"},    {"--report", "runs.csv"}, {"--steering", "tilt"},
        {"--menu", "Settings"},   {"--traffic", "two-way"}, {"--density", "8"},
        {"--record", "a.replay"}, {"--replay", "a.replay"}, {"--environment", "CITY"},
    };
    return kOptions;
}
} // namespace

TEST(CommandLine, AnEmptyValueIsRefusedNamingTheOption) {
    for (const auto& [option, good] : ValueOptions()) {
        SCOPED_TRACE(option);
        std::string error;
        // The good value has to pass first; the refusal that follows can then only come from the
        // empty one.
        ASSERT_TRUE(Parse({option, good}, error)) << error;
        EXPECT_FALSE(Parse({option, ""}, error));
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
    // Refused before anything runs: no picture would be written, yet it exited as if saved.
    const GameResult r = RunGame({"--quick-run", "--screenshot", ""});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lanerush: --screenshot needs a file name, not an empty one\n");
}

TEST(CommandLine, AnOptionGivenTwiceIsRefusedWhateverItsValues) {
    std::vector<std::vector<std::string>> cases;
    for (const auto& [option, good] : ValueOptions()) {
        // The repeat is tried side by side and with another option in between, and with equal
        // values, so even a harmless repeat is refused.
        cases.push_back({option, good, option, good});
        cases.push_back({option, good, "--headless", option, good});
    }
    for (const char* flag :
         {"--headless", "--quick-run", "--autopilot", "--fullscreen", "--verbose", "--version"})
        cases.push_back({flag, flag});
    // Two spellings of one option count as a repeat. The message then names the second spelling,
    // which is why the check below looks for -h.
    cases.push_back({"--help", "-h"});
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + " ... " + args.back());
        std::string error;
        EXPECT_FALSE(Parse(args, error));
        EXPECT_NE(error.find(args.front() == "--help" ? "-h" : args.front()), std::string::npos)
            << error;
        EXPECT_NE(error.find("twice"), std::string::npos) << error;
    }
    // The same rule through the whole game, this time with two different values.
    const GameResult r = RunGame({"--headless", "--seed", "1", "--seed", "2"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
