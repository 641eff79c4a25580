// The ray queries traffic senses the road with: the general tagged query, the forward cone that
// finds the car ahead and the side cones that tell whether a neighbouring lane is free.
#include "game_flow/game_manager.hpp"
#include "platform/physics.hpp"
#include "traffic/traffic_manager.hpp"

#include <cstdlib>

namespace {

constexpr float kNoOffset = 0.0f;

struct ForwardRay {
    Vector3 dir;
    float length;
};

// Straight ahead, then a little to the right and to the left.
const ForwardRay kForwardRays[] = {
    {Vector3(0, 0, 1), 7},
    {Vector3(1 / 4.5f, 0, 1), 5},
    {Vector3(-1 / 4.5f, 0, 1), 5},
};

struct SideRay {
    const char* tag;
    Vector3 dir; // for the right side; the left side mirrors x
    float rightLength;
    float leftLength;
};

// Behind, ahead and straight beside for traffic heading near the car's lane; then straight
// beside and behind for the player's car.
const SideRay kSideRays[] = {
    {"Traffic", Vector3(0.5f, 0, -1), 4.5f, 4.5f}, {"Traffic", Vector3(0.5f, 0, 1), 5, 5},
    {"Traffic", Vector3(1, 0, 0), 3, 4},           {"Player", Vector3(1, 0, 0), 1.8f, 1.8f},
    {"Player", Vector3(0.5f, 0, -1), 3.5f, 3.5f},
};

int LaneIndex(EnumRoadLane lane) {
    return static_cast<int>(lane);
}

} // namespace

RaycastHit TrafficManager::CheckObjectUsingRaycast(const std::string& Tag,
                                                   const GameObject* originObj, Vector3 dir,
                                                   float dist, float VOffset,
                                                   const GameObject* IgnoreSelf) const {
    if (!originObj || glm::length(dir) == 0.0f) return RaycastHit{};
    const Transform* from = originObj->transform();
    const Vector3 origin = from->position() + Vector3(0, VOffset, 0);
    // The length is measured along the unit direction.
    const Vector3 direction = glm::normalize(from->rotation() * dir);
    for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, dist)) {
        if (!hit.gameObject || !hit.gameObject->CompareTag(Tag)) continue;
        if (IgnoreSelf && hit.gameObject == IgnoreSelf) continue;
        return hit; // hits come nearest first
    }
    return RaycastHit{};
}

int TrafficManager::CheckForwardCone(const Car& currCar) const {
    RaycastHit best;
    for (const ForwardRay& ray : kForwardRays) {
        RaycastHit hit = CheckObjectUsingRaycast("Traffic", currCar.m_CarFull, ray.dir, ray.length,
                                                 kNoOffset, currCar.m_CarFull);
        // Equal distances keep the earlier ray.
        if (hit.gameObject && (!best.gameObject || hit.distance < best.distance)) best = hit;
    }
    return best.gameObject ? FindSceneObjectIndexInTraffic(best.gameObject) : -1;
}

bool TrafficManager::SideConeBlocked(const Car& currCar, float side) const {
    const bool right = side > 0;
    for (const SideRay& ray : kSideRays) {
        Vector3 dir(ray.dir.x * side, ray.dir.y, ray.dir.z);
        RaycastHit hit = CheckObjectUsingRaycast(ray.tag, currCar.m_CarFull, dir,
                                                 right ? ray.rightLength : ray.leftLength,
                                                 kNoOffset, currCar.m_CarFull);
        if (!hit.gameObject) continue;
        if (std::string(ray.tag) == "Player") return true;
        // Traffic blocks only when it is a live car heading for this lane or a neighbour.
        int index = FindSceneObjectIndexInTraffic(hit.gameObject);
        if (index == -1) continue;
        int heading = LaneIndex(m_TrafficCarsListLeftGenerated[index]->m_ApprocahingLane);
        if (std::abs(LaneIndex(currCar.m_CurrentLane) - heading) < 2) return true;
    }
    return false;
}

bool TrafficManager::CheckRightCone(const Car& currCar) const {
    return SideConeBlocked(currCar, 1);
}

bool TrafficManager::CheckLeftCone(const Car& currCar) const {
    return SideConeBlocked(currCar, -1);
}

EnumRoadLane TrafficManager::SetApproachingLane(const Car& currCar) const {
    using Lane = EnumRoadLane;
    GameManager* game = GameManager::Instance();
    const bool twoWay = game && game->m_TrafficMode == EnumTrafficMode::TWO_WAY;
    switch (currCar.m_CurrentLane) {
    case Lane::First:
        return !CheckRightCone(currCar) ? Lane::Second : Lane::First;
    case Lane::Second:
        // In two-way traffic the lanes to the right carry oncoming cars.
        if (!twoWay && !CheckRightCone(currCar)) return Lane::Third;
        return !CheckLeftCone(currCar) ? Lane::First : Lane::Second;
    case Lane::Third:
        if (!CheckRightCone(currCar)) return Lane::Fourth;
        return !CheckLeftCone(currCar) ? Lane::Second : Lane::Third;
    case Lane::Fourth:
        return !CheckLeftCone(currCar) ? Lane::Third : Lane::Fourth;
    }
    return currCar.m_CurrentLane;
}
