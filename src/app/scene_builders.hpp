// The game scene as the desktop and the web page load it: from the start-up, or with a drive
// started at once.
#pragma once

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/scene/scene.hpp"
#include "scene/content.hpp"

#include <optional>
#include <string>

// The game scene with the drive started as soon as everything has started; `steering` is
// "buttons", "tilt", "wheel" or empty for the saved mode; `traffic` and `density` override the
// traffic for this drive; `environment` names one (any case), or empty for the first
// available one; `autopilot` lets the game drive. The content must outlive the builder.
SceneBuilder DriveSceneBuilder(const GameContent& content, const std::string& steering = "",
                               std::optional<EnumTrafficMode> traffic = std::nullopt,
                               std::optional<int> density = std::nullopt,
                               const std::string& environment = "", bool autopilot = false);

// The game scene from its start-up, with the keyboard on the driving controls; `menu` opens
// that screen once the start menu is up (the first time only, not after a replay).
SceneBuilder GameSceneBuilder(const GameContent& content,
                              std::optional<EnumMenus> menu = std::nullopt);
