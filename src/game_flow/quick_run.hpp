// Starting a drive at once, without the menus (--quick-run): what choosing a car, the traffic
// and an environment does, with this run's own choices. Shared by every way the game runs.
#pragma once

#include "game_flow/game_manager.hpp"
#include "platform/scene.hpp"
#include "player_car/car.hpp"
#include "world/environment_manager.hpp"

#include <optional>
#include <string>

// What one quick run does differently from the saved settings; nothing of it is saved.
struct QuickRunChoices {
    std::optional<enumSteeringControls> steering;
    std::optional<EnumTrafficMode> traffic;
    std::optional<int> density;
    // Any environment, locked or not; the first available one otherwise.
    std::optional<EnumEnvironment> environment;
};

// Starts the run once every component has started (the saved state is loaded by then).
class QuickRunStarter : public ComponentOf<QuickRunStarter> {
public:
    explicit QuickRunStarter(QuickRunChoices choices = {});
    void Start() override { Invoke("Begin", 0.0f); }
    void Begin();

private:
    QuickRunChoices m_choices;
};

// Picks the last selected car, applies the control modes and the run's traffic, prepares the
// car, saves its record and the last selected car, and opens the driving screen: what choosing
// the traffic and an environment does.
void StartQuickRun(const QuickRunChoices& choices = {});
inline void StartQuickRun(std::optional<enumSteeringControls> steering) {
    StartQuickRun(QuickRunChoices{steering, std::nullopt, std::nullopt, std::nullopt});
}

// The environment a quick run drives in: `wanted`, or the first available one (the first of
// all when none is), marked available in memory so that choosing it works.
EnumEnvironment PreviewEnvironment(EnvironmentManager& world,
                                   std::optional<EnumEnvironment> wanted);

// "buttons", "tilt" or "wheel"; nothing for any other name.
std::optional<enumSteeringControls> SteeringOption(const std::string& name);
// "one-way" or "two-way"; nothing for any other name.
std::optional<EnumTrafficMode> TrafficOption(const std::string& name);
const char* TrafficModeName(EnumTrafficMode mode);
// The name SteeringOption reads for `mode`.
std::string SteeringName(enumSteeringControls mode);
// Every name SteeringOption or TrafficOption reads, as a message lists them.
std::string SteeringNames();
std::string TrafficNames();
