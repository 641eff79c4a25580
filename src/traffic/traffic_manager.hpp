// The road's traffic: the lane table, the live cars of both directions with their lookups, and
// the ray queries the cars and the player's horn sense the road with.
#pragma once

#include "platform/scene.hpp"
#include "player_car/car.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct RaycastHit;

class TrafficManager : public ComponentOf<TrafficManager> {
public:
    static TrafficManager* Instance() { return FindInstance<TrafficManager>(); }

    std::vector<std::shared_ptr<Car>> m_TrafficCarsListLeft;  // same-direction templates
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListRight; // oncoming templates
    // Per lane: x is the lane centre, z the spawn line of an empty road; y is unused.
    std::array<Vector3, 4> m_RoadLane{Vector3(-3.3f, 0, 50), Vector3(-1.1f, 0, 50),
                                      Vector3(1.1f, 0, 50), Vector3(3.3f, 0, 50)};
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListLeftGenerated;  // live, spawn order
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListRightGenerated; // live, spawn order
    float TimerIndicator = 0;
    float MinTimeBetweenLAneChange = 5;

    // Destroys every live car's object and empties both live lists.
    void ResetTraffic();

    // Index of the first live same-direction car whose object is `object`, or -1.
    int FindSceneObjectIndexInTraffic(const GameObject* object) const;
    // Index of the first live oncoming car whose object is named exactly `name`, or -1.
    int FindSceneObjectIndexInOppositeTraffic(const std::string& name) const;

    // The nearest hit tagged `Tag` along a ray from `originObj` (raised by VOffset in world y),
    // `dir` given in originObj's frame, skipping IgnoreSelf. An empty hit when none qualifies.
    RaycastHit CheckObjectUsingRaycast(const std::string& Tag, const GameObject* originObj,
                                       Vector3 dir, float dist, float VOffset,
                                       const GameObject* IgnoreSelf) const;

    // Whether the space beside a same-direction car is taken by traffic heading near its lane
    // or by the player's car.
    bool CheckRightCone(const Car& currCar) const;
    bool CheckLeftCone(const Car& currCar) const;
    // The lane a car should head for when it starts a lane change.
    EnumRoadLane SetApproachingLane(const Car& currCar) const;

private:
    bool SideConeBlocked(const Car& currCar, float side) const;
};
