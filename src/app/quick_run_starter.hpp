// Starting a drive at once, without the menus: shared by the headless runner and the window.
#pragma once

#include "platform/scene.hpp"
#include "player_car/car.hpp"

#include <optional>
#include <string>

// Starts the run once every component has started (the saved state is loaded by then).
class QuickRunStarter : public ComponentOf<QuickRunStarter> {
public:
    explicit QuickRunStarter(std::optional<enumSteeringControls> steering = std::nullopt);
    void Start() override { Invoke("Begin", 0.0f); }
    void Begin();

private:
    std::optional<enumSteeringControls> m_steering;
};

// "buttons", "tilt" or "wheel"; nothing for any other name.
std::optional<enumSteeringControls> SteeringOption(const std::string& name);
