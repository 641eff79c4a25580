// The start menu's 3D set: a short stretch of road under its own camera, on the menu car's
// layer and far from the road world, with its lights, floor and backdrop; the banner that
// scrolls across the start screen; and the StartMenuAnims that keeps it all moving.
#pragma once

#include <memory>
#include <vector>

class Scene;
class GameObject;
class Camera;
class EnvironmentManager;
class StartMenuAnims;
class TextMesh;
class Car;

struct StartMenuSet {
    GameObject* root = nullptr; // m_StartingMEnuEnvir: hidden until the start menu shows it
    Camera* camera = nullptr;   // draws the menu car's layer only
    StartMenuAnims* anims = nullptr;
    TextMesh* carStatistics = nullptr; // the menu car's records, on a board beside it
};

// Builds the set under a root stored as `environments.m_StartingMEnuEnvir`, with the banner
// on `startScreen` (may be null: no banner). The paint sweep's range covers the longest of
// `cars`.
StartMenuSet BuildStartMenuSet(Scene& scene, EnvironmentManager& environments,
                               GameObject* startScreen,
                               const std::vector<std::shared_ptr<Car>>& cars);
