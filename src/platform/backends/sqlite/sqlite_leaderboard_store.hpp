// The local player profile and the leaderboard, kept in the preferences' SQLite file beside the
// prefs table: profile(id, name) with one row, and
// leaderboard(board, score, player, car, environment, date). Every value goes in as a bound
// parameter. Each call opens its own connection, as the prefs store does.
#pragma once

#include "platform/sdk/game_services_board.hpp"

#include <optional>
#include <string>
#include <vector>

class SqliteLeaderboardStore {
public:
    explicit SqliteLeaderboardStore(std::string path) : m_path(std::move(path)) {}

    // The saved driver name, if there is one. False with `error` when the file cannot be read.
    bool LoadProfileName(std::optional<std::string>& name, std::string& error) const;
    bool SaveProfileName(const std::string& name, std::string& error) const;
    bool AddScore(const std::string& board, const LeaderboardEntry& entry,
                  std::string& error) const;
    // The best `limit` runs of a board, best first; equal scores by date, earliest first.
    bool Top(const std::string& board, int limit, std::vector<LeaderboardEntry>& rows,
             std::string& error) const;

private:
    std::string m_path;
};
