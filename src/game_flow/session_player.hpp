// A player going through the whole game for the autopilot sessions: it reads the screen it is
// on and presses that screen's buttons, as a player progressing would: claims the daily reward,
// buys a better car when it can afford one (and now and then an upgrade or tyres with cash to
// spare), picks a traffic mode and the best environment it
// has unlocked, lets the autopilot drive until a crash, continues now and then when it has the
// cash, otherwise plays again or goes back to the garage, and changes a setting now and then.
// It keeps the tally of the session: runs, crashes, continues, menu changes and one row per run.
#pragma once

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// One finished run, as a row of the session report.
struct SessionRun {
    std::string environment;
    std::string car;
    float distance_km = 0;
    int close_calls = 0;
    int cash_earned = 0;
    int money_after = 0;
};

struct SessionTally {
    int runs = 0;
    int crashes = 0;
    int continues = 0;
    int screens = 0; // menu changes
    std::vector<SessionRun> rows;
};

class SessionPlayer : public ComponentOf<SessionPlayer> {
public:
    explicit SessionPlayer(uint32_t seed = 1) : m_random(seed) {}

    void Update() override;

    const SessionTally& tally() const { return m_tally; }

private:
    // What changed since the last frame: menu changes, crashes, finished runs.
    void Watch(MenuManager& menu);
    // One decision on the screen shown; false when there was nothing to press.
    bool Act(MenuManager& menu);
    bool ActOnStart(MenuManager& menu);
    bool ActOnSettings(MenuManager& menu);
    bool ActOnGarage(MenuManager& menu);
    bool ActOnCustomize(MenuManager& menu);
    bool ActOnEnvironments(MenuManager& menu);
    bool ActOnGameOver(MenuManager& menu);
    bool ActOnDailyReward(MenuManager& menu);
    // Clicks the active, interactable button named `name` at or below `root`.
    bool Press(GameObject* root, const std::string& name);

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(m_random);
    }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    std::mt19937 m_random;
    SessionTally m_tally;
    bool m_watching = false;
    EnumMenus m_lastMenu = EnumMenus::NONE;
    bool m_wasPlaying = false;
    int m_lastMoney = 0;
    // The way out of the last game over the player pressed: a continue is not a new run.
    bool m_continued = false;
    // A player takes a moment to read a screen before pressing anything.
    float m_untilAct = 0.0f;
    int m_settingsChanges = 0;
    // This garage visit, the player means to spend on its car (an upgrade or tyres) and has not
    // yet.
    bool m_shopping = false;
    // A tyre it lacks is shown: the buy button comes next.
    bool m_buyingTyre = false;
};
