#include "app/quick_run_starter.hpp"

#include "app/headless_runner.hpp"

QuickRunStarter::QuickRunStarter(std::optional<enumSteeringControls> steering)
    : m_steering(steering) {
    DefineMethod("Begin", &QuickRunStarter::Begin);
}

void QuickRunStarter::Begin() {
    StartQuickRun(m_steering);
}

std::optional<enumSteeringControls> SteeringOption(const std::string& name) {
    if (name == "buttons") return enumSteeringControls::ButtonControls;
    if (name == "tilt") return enumSteeringControls::TiltControls;
    if (name == "wheel") return enumSteeringControls::Steering;
    return std::nullopt;
}
