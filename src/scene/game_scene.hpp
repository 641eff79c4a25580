// Builds the game scene from the content: the controllers, the camera and light, the three
// audio sources with the sound tables, the driving screen, the player's cars and the keyframe
// animations. An animation whose object the scene lacks throws ContentError.
#pragma once

#include "scene/content.hpp"

class Scene;
class SoundsManager;

void BuildGameScene(Scene& scene, const GameContent& content);

// Pieces of the game scene, shared with the test scene.
// Three sources under "Audio": "MusicSource", "SoundSource" and "HornFenceSource".
void BuildAudioSources(Scene& scene, SoundsManager& sounds);
// Fills both tables with the generated clips the content names.
void FillSoundTables(SoundsManager& sounds, const SoundContent& content);
