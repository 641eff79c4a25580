/*
 * Keeps a local player name and that player's scores in an SQLite store, and hands name questions
 * and score tables to the shared GameServicesBoard. Authenticate fills m_player from the saved
 * name or from the board's answer; ReportScore and ShowLeaderboardUI do their work only while
 * m_player is not empty, so a sign-in has to come first. Each store access builds a new store from
 * m_file(), so a changed path takes effect at the next call.
 */
#include "platform/backends/local/local_game_services.hpp"

#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"
#include "platform/sdk/game_services_board.hpp"

#include <chrono>
#include <cstdio>

namespace {
std::string TodayUtc() {
    // Flooring to days drops the time of day, and system_clock counts in UTC, so the player's time
    // zone has no effect. The zero padding (month 3 prints as 03) makes the text sort in date
    // order.
    const std::chrono::year_month_day day{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The table lives in the preferences' file, whichever that is when asked.
SqliteLeaderboardStore Store(const std::function<std::string()>& file) {
    return SqliteLeaderboardStore(file());
}
} // namespace

LocalGameServices::LocalGameServices(std::function<std::string()> file, bool mayAsk)
    : m_file(std::move(file)), m_mayAsk(mayAsk) {}

LocalGameServices::~LocalGameServices() {
    // The callback given to AskName holds this, and the board is shared, so the board is cleared
    // before this object goes.
    GameServicesBoard::Get().Clear();
}

void LocalGameServices::InitializeInstance(const GameServicesConfig&) {
    ++m_initialisations;
}

void LocalGameServices::Say(const std::string& what, const std::string& error) {
    if (m_said) return;
    m_said = true;
    std::fprintf(stderr, "lanerush: %s (%s); the game plays on without it\n", what.c_str(),
                 error.c_str());
}

void LocalGameServices::Authenticate(SignInInteractivity interactivity,
                                     std::function<void(SignInStatus)> onResult) {
    if (signedIn()) return onResult(SignInStatus::Success);
    std::optional<std::string> saved;
    std::string error;
    if (!Store(m_file).LoadProfileName(saved, error))
        Say("the driver profile cannot be read", error);
    if (saved && !saved->empty()) {
        m_player = *saved;
        return onResult(SignInStatus::Success);
    }
    GameServicesBoard& board = GameServicesBoard::Get();
    // A question already on the board is not replaced: the second caller gets Canceled at once.
    if (!m_mayAsk || interactivity == SignInInteractivity::NoPrompt || board.nameWanted())
        return onResult(SignInStatus::Canceled);
    // onResult is captured by value because the answer may come after Authenticate has returned.
    board.AskName([this, onResult](std::optional<std::string> name) {
        if (!name || name->empty()) return onResult(SignInStatus::Canceled);
        std::string error;
        // A name that cannot be saved still signs the player in for this run, since m_player is
        // set either way.
        if (!Store(m_file).SaveProfileName(*name, error))
            Say("the driver name cannot be saved", error);
        m_player = *name;
        onResult(SignInStatus::Success);
    });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    const ScoreDetails& details, std::function<void(bool)> onDone) {
    // Stays false while signed out, so onDone still hears that nothing was stored.
    bool ok = false;
    if (signedIn()) {
        std::string error;
        ok = Store(m_file).AddScore(
            leaderboardId, {score, m_player, details.car, details.environment, TodayUtc()}, error);
        if (!ok) Say("the score cannot be saved to the leaderboard", error);
    }
    if (onDone) onDone(ok);
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    if (!signedIn()) return;
    std::vector<LeaderboardEntry> rows;
    std::string error;
    if (!Store(m_file).Top(leaderboardId, kRowsShown, rows, error))
        Say("the leaderboard cannot be read", error);
    GameServicesBoard::Get().ShowLeaderboard(m_player, std::move(rows));
}
