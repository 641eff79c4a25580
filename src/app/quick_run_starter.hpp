// Starting a drive at once, without the menus: shared by the headless runner and the window.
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

// "buttons", "tilt" or "wheel"; nothing for any other name.
std::optional<enumSteeringControls> SteeringOption(const std::string& name);
// "one-way" or "two-way"; nothing for any other name.
std::optional<EnumTrafficMode> TrafficOption(const std::string& name);
const char* TrafficModeName(EnumTrafficMode mode);
// The name SteeringOption reads for `mode`.
std::string SteeringName(enumSteeringControls mode);
