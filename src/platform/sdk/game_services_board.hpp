// What the local game-services backend asks the game to show: the sign-in panel that asks once
// for a driver name, and the leaderboard screen with its rows. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LeaderboardEntry {
    int64_t score = 0;
    std::string player, car, environment, date;
};

class GameServicesBoard {
public:
    static GameServicesBoard& Get();

    // The sign-in panel.
    bool nameWanted() const { return static_cast<bool>(m_onName); }
    void AskName(std::function<void(std::optional<std::string>)> onName) {
        m_onName = std::move(onName);
    }
    // A name signs in; nothing is the player saying no.
    void AnswerName(std::optional<std::string> name) {
        auto onName = std::move(m_onName);
        m_onName = nullptr;
        if (onName) onName(std::move(name));
    }

    // The leaderboard screen.
    bool leaderboardShown = false;
    std::string player; // who is signed in, to mark their rows
    std::vector<LeaderboardEntry> rows;
    void ShowLeaderboard(std::string who, std::vector<LeaderboardEntry> best) {
        player = std::move(who);
        rows = std::move(best);
        leaderboardShown = true;
    }
    void CloseLeaderboard() { leaderboardShown = false; }

    void Clear() {
        m_onName = nullptr;
        leaderboardShown = false;
        rows.clear();
        player.clear();
    }

private:
    std::function<void(std::optional<std::string>)> m_onName;
};
