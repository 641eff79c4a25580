// Builds the five environment records from the content: each with its own scenery root under
// the road world (its look, its plant strips and its three building parents with their kinds),
// its ground, road and sky pictures, and its unlock distance.
#pragma once

#include "scene/environment_content.hpp"

#include <vector>

class Scene;
class GameObject;
class Camera;
class EnvironmentManager;

// Fills `manager`: the environments, the road world's two ground strips and road (found under
// `world`, as BuildWorld names them) and the road world itself as the gameplay scenery root.
void BuildEnvironments(Scene& scene, EnvironmentManager& manager,
                       const std::vector<EnvironmentContent>& environments, GameObject* world,
                       Camera* camera);
