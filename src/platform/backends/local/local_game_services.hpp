// The game-services backend the game ships: a local driver profile and leaderboard in the
// preferences' SQLite file, with no network. The first sign-in asks, through the game's own
// panel, for a driver name; saying no leaves the player signed out. Scores reach the table only
// while signed in, and the leaderboard screen is the game's own.
#pragma once

#include "platform/sdk/game_services_sdk.hpp"

#include <functional>
#include <string>

class LocalGameServices final : public GameServicesSdk, public GameServicesPlatform {
public:
    // `file` names the SQLite file when asked (the preferences' file of the session). Without
    // `mayAsk` no sign-in asks for a name: a saved profile still signs in, anything else is
    // cancelled (a picture of a screen must show that screen, not the sign-in panel).
    explicit LocalGameServices(std::function<std::string()> file, bool mayAsk = true);
    ~LocalGameServices() override;

    void InitializeInstance(const GameServicesConfig& config) override;
    void SetDebugLogEnabled(bool enabled) override { m_debug = enabled; }
    GameServicesPlatform* Activate() override { return this; }

    void Authenticate(SignInInteractivity interactivity,
                      std::function<void(SignInStatus)> onResult) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, const ScoreDetails& details,
                     std::function<void(bool)> onDone) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;

    // How many rows the leaderboard screen lists.
    static constexpr int kRowsShown = 10;
    bool signedIn() const { return !m_player.empty(); }
    int initialisations() const { return m_initialisations; }

private:
    // One line on stderr per kind of trouble, as the preferences do.
    void Say(const std::string& what, const std::string& error);

    std::function<std::string()> m_file;
    std::string m_player;
    bool m_mayAsk = true;
    bool m_debug = false;
    bool m_said = false;
    int m_initialisations = 0;
};
