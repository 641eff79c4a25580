// Ray queries against the colliders of the active scene.
#pragma once

#include "platform/math.hpp"

#include <cmath>
#include <vector>

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Transform* transform = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    float distance = 0;
    Vector3 point{};
    Vector3 normal{};
};

namespace Physics {
// Every collider along the ray within maxDistance, nearest first. The direction need not be unit
// length; a zero direction hits nothing. layerMask selects by GameObject::layer() (bit n for layer
// n). Only enabled colliders on active objects count, where their transforms put them right now; a
// collider that holds the origin is not hit.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = INFINITY, int layerMask = -1);
// The nearest of those hits; false (and an empty hit) when there is none.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = INFINITY, int layerMask = -1);
} // namespace Physics
