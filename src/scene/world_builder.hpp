// The road world of a drive: the scrolling road and ground, the sky, and the roadside strips
// (guard rails with their "Fence" colliders, lamps, marker posts, trees and bushes) that recycle
// their pieces; and the camera and sun that look at it.
#pragma once

#include <string>
#include <vector>

class Scene;
class GameObject;
class Camera;
class Transform;
namespace Assets {
struct ModelPiece;
}

// An object drawing a generated piece (its mesh, materials and shadow setting).
GameObject* ShowPiece(Scene& scene, const std::string& name, const Assets::ModelPiece& piece,
                      Transform* parent);

// Everything under one object, "RoadWorld", which it returns: "Road", "GroundLeft",
// "GroundRight", "Sky" and the strips shared by every environment.
GameObject* BuildWorld(Scene& scene);
// Scenery strips of plants under `parent`, for an environment's own scenery: "trees",
// "bushes", "palms", "cacti", "pines".
void BuildPlantStrips(Scene& scene, const std::vector<std::string>& kinds, Transform* parent);

// "GamePlayCamera" tagged "MainCamera" behind and above the car's place, the fog that hides
// where traffic and scenery appear, the ambient light and the "Sun".
// Returns the camera.
Camera* BuildCameraAndLight(Scene& scene);
