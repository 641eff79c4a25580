/*
 * Starts a drive from inside the scene, and translates steering and traffic modes to and from
 * their option names. Start invokes Begin by name, so the constructor has to register that name
 * first. Begin then passes the stored choices to StartQuickRun.
 */
#include "app/quick_run_starter.hpp"

#include "app/headless_runner.hpp"

QuickRunStarter::QuickRunStarter(QuickRunChoices choices) : m_choices(choices) {
    DefineMethod("Begin", &QuickRunStarter::Begin);
}

void QuickRunStarter::Begin() {
    StartQuickRun(m_choices);
}

std::optional<enumSteeringControls> SteeringOption(const std::string& name) {
    if (name == "buttons") return enumSteeringControls::ButtonControls;
    if (name == "tilt") return enumSteeringControls::TiltControls;
    if (name == "wheel") return enumSteeringControls::Steering;
    return std::nullopt;
}

std::optional<EnumTrafficMode> TrafficOption(const std::string& name) {
    if (name == "one-way") return EnumTrafficMode::ONE_WAY;
    if (name == "two-way") return EnumTrafficMode::TWO_WAY;
    return std::nullopt;
}

const char* TrafficModeName(EnumTrafficMode mode) {
    return mode == EnumTrafficMode::TWO_WAY ? "two-way" : "one-way";
}

// None gives an empty string, which SteeringOption reads back as no choice at all.
std::string SteeringName(enumSteeringControls mode) {
    switch (mode) {
    case enumSteeringControls::ButtonControls:
        return "buttons";
    case enumSteeringControls::TiltControls:
        return "tilt";
    case enumSteeringControls::Steering:
        return "wheel";
    case enumSteeringControls::None:
        break;
    }
    return "";
}
