// The game-services SDK as the game uses it: a platform set up from a default configuration,
// player sign-in, score reports to a leaderboard and the leaderboard screen. Callbacks may
// arrive on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct GameServicesConfig {}; // the default configuration, no options

enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };
enum class SignInStatus { Success, Canceled, Failed, NotConfigured };

// What a score report carries besides the score: the run it came from.
struct ScoreDetails {
    std::string car;
    std::string environment;
};

class GameServicesPlatform {
public:
    virtual ~GameServicesPlatform() = default;
    virtual void Authenticate(SignInInteractivity interactivity,
                              std::function<void(SignInStatus)> onResult) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             const ScoreDetails& details, std::function<void(bool)> onDone) = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
};

class GameServicesSdk {
public:
    virtual ~GameServicesSdk() = default;
    virtual void InitializeInstance(const GameServicesConfig& config) = 0;
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    // Makes this platform the active one; the game keeps what it returns.
    virtual GameServicesPlatform* Activate() = 0;
    virtual void Tick(float /*seconds*/) {}
};
