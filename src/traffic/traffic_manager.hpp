// The road's traffic: the lane table, the template cars, the live cars of both directions with
// their lookups, the frame step that spawns, moves and removes them, the behaviour of cars
// driving our way, and the ray queries the cars and the player's horn sense the road with.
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

    enum class enumTurn : int { Left = 0, Right = 1 };

    // Where a car leaves the road around the player: behind it, and ahead of the spawn line of
    // lane First by this much (same direction, oncoming).
    static constexpr float kRemoveBehindZ = -2.5f;
    static constexpr float kSameWayAheadMargin = 10.0f;
    static constexpr float kOppositeWayAheadMargin = 20.0f;
    // Traffic our way spawns only above this game speed.
    static constexpr float kSameWaySpawnSpeed = 14.0f;

    std::vector<std::shared_ptr<Car>> m_TrafficCarsListLeft;  // same-direction templates
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListRight; // oncoming templates
    // Per lane: x is the lane centre, z the spawn line of an empty road; y is unused.
    std::array<Vector3, 4> m_RoadLane{Vector3(-3.3f, 0, 50), Vector3(-1.1f, 0, 50),
                                      Vector3(1.1f, 0, 50), Vector3(3.3f, 0, 50)};
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListLeftGenerated;  // live, spawn order
    std::vector<std::shared_ptr<Car>> m_TrafficCarsListRightGenerated; // live, spawn order
    float TimerIndicator = 0;
    float MinTimeBetweenLAneChange = 5;

    // Cars that made it onto the road since the scene started: a copy removed in the frame it
    // was made (placed beyond the removal line) is not counted.
    int m_TrafficSpawned = 0;
    // The densest traffic the road is made for: twenty live cars each way in two-way traffic.
    // The settings slider stays well inside it; a run's override and a saved value may reach it.
    static constexpr int kMostDensity = 40;
    // A density for this run only (a quick run's override), never saved; -1 for the saved one.
    int m_RunDensity = -1;

    // Spawns, moves and removes traffic while driving or crashed; everything stands still in
    // the other states.
    void Update() override;

    // Destroys every live car's object and empties both live lists.
    void ResetTraffic();

    // Index of the first live same-direction car whose object is `object`, or -1.
    int FindSceneObjectIndexInTraffic(const GameObject* object) const;
    // Index of the first live oncoming car whose object is named exactly `name`, or -1.
    int FindSceneObjectIndexInOppositeTraffic(const std::string& name) const;

    // Each spawns at most one car, while its direction is below its cap.
    void GenerateSameWayTraffic();
    void GenerateOppositeWayTraffic();
    // The density in force, and the live cars it allows each way in the traffic mode.
    int Density() const;
    int SameWayCap() const;
    int OppositeWayCap() const;
    // Where a new car of `lane` enters, given the live cars of its direction.
    Vector3 SpawnPosition(EnumRoadLane lane, float height,
                          const std::vector<std::shared_ptr<Car>>& live) const;

    // The per-frame passes over the live cars of each direction.
    void CarMovementSameSide();
    void CarMovementOppositeSide();
    // Remove the car at `index` if it has left the road around the player; true when removed.
    bool TrafficDestroySameWay(int index);
    bool TrafficDestroyOppositeWay(int index);

    // One frame of sideways movement with the indicator of that side blinking.
    void Turn(Car& CurrCar, enumTurn EnumTurn);
    void SEtIndicatorsOff(Car& CurrCar);

    // The nearest hit tagged `Tag` along a ray from `originObj` (raised by VOffset in world y),
    // `dir` given in originObj's frame, skipping IgnoreSelf. An empty hit when none qualifies.
    RaycastHit CheckObjectUsingRaycast(const std::string& Tag, const GameObject* originObj,
                                       Vector3 dir, float dist, float VOffset,
                                       const GameObject* IgnoreSelf) const;

    // Index of the nearest live same-direction car ahead of `currCar`, or -1.
    int CheckForwardCone(const Car& currCar) const;
    // Whether the space beside a same-direction car is taken by traffic heading near its lane
    // or by the player's car.
    bool CheckRightCone(const Car& currCar) const;
    bool CheckLeftCone(const Car& currCar) const;
    // The lane a car should head for when it starts a lane change.
    EnumRoadLane SetApproachingLane(const Car& currCar) const;

private:
    bool SideConeBlocked(const Car& currCar, float side) const;
    void StepMovingStraight(Car& car);
    void StepDecreaseSpeed(Car& car);
    void StepLaneChanging(Car& car);
    // The first row of the lane table that applies to a lane-changing car.
    void LaneChangeRow(Car& car);
    void Arrive(Car& car, EnumRoadLane lane, bool alsoHeading);
    void StartBraking(Car& car, const Car& ahead, EnumTrafficMovementStates from, bool lightBrakes);
    void RearGuard(Car& car, float gameSpeed) const;
    // A new car in `lane` with a copy of the template's object; Dress places, names and
    // paints it.
    std::shared_ptr<Car> MakeCopy(const Car& original, EnumRoadLane lane);
    void Dress(Car& car, const Car& original, const std::vector<std::shared_ptr<Car>>& live);
    // Whether a copy entering `lane` and moving `firstStep` along z in its first frame would be
    // beyond `aheadLimit` and so removed in the frame it is made.
    bool Doomed(const Car& original, EnumRoadLane lane, float firstStep,
                const std::vector<std::shared_ptr<Car>>& live, float aheadLimit);
    float LaneX(EnumRoadLane lane) const { return m_RoadLane[static_cast<int>(lane)].x; }
};
