/*
 * Starts a drive from given choices through a deferred call, and turns steering and traffic modes
 * into names and back. One table per mode serves both directions, so a name printed for a listed
 * mode is read back as that mode.
 */
#include "app/quick_run_starter.hpp"

#include "app/headless_runner.hpp"
#include "platform/format.hpp"

namespace {
// The steering modes and traffic modes by the names the command line and the summaries use.
constexpr Format::Named<enumSteeringControls> kSteeringNames[] = {
    {enumSteeringControls::ButtonControls, "buttons"},
    {enumSteeringControls::TiltControls, "tilt"},
    {enumSteeringControls::Steering, "wheel"},
};
constexpr Format::Named<EnumTrafficMode> kTrafficNames[] = {
    {EnumTrafficMode::ONE_WAY, "one-way"},
    {EnumTrafficMode::TWO_WAY, "two-way"},
};
} // namespace

QuickRunStarter::QuickRunStarter(QuickRunChoices choices) : m_choices(choices) {
    // Start() calls Begin by this string through Invoke, so the two spellings must match.
    DefineMethod("Begin", &QuickRunStarter::Begin);
}

void QuickRunStarter::Begin() {
    StartQuickRun(m_choices);
}

std::optional<enumSteeringControls> SteeringOption(const std::string& name) {
    return Format::ValueNamed(kSteeringNames, name);
}

std::optional<EnumTrafficMode> TrafficOption(const std::string& name) {
    return Format::ValueNamed(kTrafficNames, name);
}

const char* TrafficModeName(EnumTrafficMode mode) {
    return Format::NameOf(kTrafficNames, mode, "one-way");
}

std::string SteeringName(enumSteeringControls mode) {
    return Format::NameOf(kSteeringNames, mode);
}
