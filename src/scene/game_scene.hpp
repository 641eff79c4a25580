// Builds the game scene from the content: the controllers, the camera and light, the three
// audio sources with the sound tables, the driving screen, the player's cars and the keyframe
// animations. An animation whose object the scene lacks throws ContentError.
#pragma once

#include "game_flow/quick_run.hpp"
#include "menus/menu_manager.hpp"
#include "platform/scene/scene.hpp"
#include "scene/content.hpp"

#include <optional>

class Scene;
class SoundsManager;

void BuildGameScene(Scene& scene, const GameContent& content);

// Pieces of the game scene, shared with the test scene.
// Three sources under "Audio": "MusicSource", "SoundSource" and "HornFenceSource".
void BuildAudioSources(Scene& scene, SoundsManager& sounds);
// Fills both tables with the generated clips the content names.
void FillSoundTables(SoundsManager& sounds, const SoundContent& content);

// The game scene from its start-up, with the keyboard on the driving controls; `menu` opens
// that screen once the start menu is up (the first time only, not after a replay). The content
// must outlive the builder.
SceneBuilder GameSceneBuilder(const GameContent& content,
                              std::optional<EnumMenus> menu = std::nullopt);

// The game scene with a drive started as soon as everything has started, with this run's
// `choices`; `autopilot` lets the game drive.
SceneBuilder DriveSceneBuilder(const GameContent& content, const QuickRunChoices& choices = {},
                               bool autopilot = false);
