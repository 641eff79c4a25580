// `lanerush` on the desktop: the game scene in a window, from the loading screen to the start
// menu and on; --quick-run starts the drive at once instead.
#pragma once

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/scene/scene.hpp"
#include "scene/content.hpp"

#include <optional>
#include <string>

struct Options;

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

// Returns the exit code: 0; 1 without a display or GPU; 2 for bad content.
int RunDesktop(const Options& options);

// A headless recording played back in a window: the same session, frame for frame, with the
// same summary, drawn and heard as it goes. The same exit codes.
int ReplayHeadlessInWindow(const Options& options);
