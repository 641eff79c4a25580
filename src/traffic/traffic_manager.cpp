// The frame step, the caps, the spawn position, the oncoming pass, removal and the lookups.
#include "traffic/traffic_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/time.hpp"

#include <algorithm>

namespace {

bool TwoWay() {
    GameManager* game = GameManager::Instance();
    return game && game->m_TrafficMode == EnumTrafficMode::TWO_WAY;
}

bool StillLive(const std::vector<std::shared_ptr<Car>>& live, const std::shared_ptr<Car>& car) {
    return car && std::find(live.begin(), live.end(), car) != live.end();
}

// Beyond this, a later car of a direction enters a fixed distance behind the farthest one;
// otherwise at a fixed line.
constexpr float kColumnFrom = 50.0f;
constexpr float kColumnTo = 120.0f;
constexpr float kColumnStep = 8.0f;
constexpr float kRestartLine = 58.0f;
constexpr float kFarthestFloor = -2.0f;

} // namespace

// Spawning comes before the two passes, so a new car takes its first step in the frame it is made;
// Doomed predicts that same step, so the order must stay.
void TrafficManager::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || (game->m_GameState != EnumGameState::PLAYING &&
                  game->m_GameState != EnumGameState::ACCIDENT))
        return;
    // Each generator adds one car at most, so a list that outgrew its size here has the new car at
    // its back.
    const size_t sameBefore = m_TrafficCarsListLeftGenerated.size();
    const size_t oppositeBefore = m_TrafficCarsListRightGenerated.size();
    if (game->m_GameSpeed > kSameWaySpawnSpeed) GenerateSameWayTraffic();
    GenerateOppositeWayTraffic();
    // The copies made this frame are last in their lists until the passes below test them.
    std::shared_ptr<Car> newSame = m_TrafficCarsListLeftGenerated.size() > sameBefore
                                       ? m_TrafficCarsListLeftGenerated.back()
                                       : nullptr;
    std::shared_ptr<Car> newOpposite = m_TrafficCarsListRightGenerated.size() > oppositeBefore
                                           ? m_TrafficCarsListRightGenerated.back()
                                           : nullptr;
    CarMovementSameSide();
    CarMovementOppositeSide();
    // Each call adds 1 or 0. The held pointers keep a removed Car from being freed before the
    // comparison.
    m_TrafficSpawned += StillLive(m_TrafficCarsListLeftGenerated, newSame) +
                        StillLive(m_TrafficCarsListRightGenerated, newOpposite);
}

// Zero is a real override, not a request for the saved value: both caps become 0 and nothing
// spawns.
int TrafficManager::Density() const {
    return m_RunDensity >= 0 ? m_RunDensity : GlobalInfo::g_TrafficDensity;
}

// Integer halves: a density of 7 allows 3 cars each way in two-way traffic, and 7 our way
// otherwise.
int TrafficManager::SameWayCap() const {
    return TwoWay() ? Density() / 2 : Density();
}

int TrafficManager::OppositeWayCap() const {
    return TwoWay() ? Density() / 2 : 0;
}

// With the farthest live car at z 60 the new one enters at 68; at 30 or 130 it enters at 58, and
// on an empty road at the lane's own line, 50. The farthest car is sought across all lanes of the
// direction, not just this one.
Vector3 TrafficManager::SpawnPosition(EnumRoadLane lane, float height,
                                      const std::vector<std::shared_ptr<Car>>& live) const {
    const Vector3& row = m_RoadLane[static_cast<int>(lane)];
    if (live.empty()) return Vector3(row.x, height, row.z);
    float far = kFarthestFloor;
    for (const auto& car : live)
        if (car && car->m_CarFull) far = std::max(far, car->m_CarFull->transform()->position().z);
    const float z = (far < kColumnFrom || far > kColumnTo) ? kRestartLine : far + kColumnStep;
    return Vector3(row.x, height, z);
}

void TrafficManager::CarMovementOppositeSide() {
    if (!TwoWay()) return;
    GameManager* game = GameManager::Instance();
    const float gameSpeed = game ? game->m_GameSpeed : 0.0f;
    const float dt = Time::deltaTime();
    // Removal shifts the next car into slot i, so i advances only when the car stayed; `car` must
    // not be used after the call that may erase it.
    for (int i = 0; i < static_cast<int>(m_TrafficCarsListRightGenerated.size());) {
        Car& car = *m_TrafficCarsListRightGenerated[static_cast<size_t>(i)];
        // Facing the player, so its own forward brings it closer.
        car.m_CarFull->transform()->Translate(
            Vector3(0, 0, (gameSpeed + car.m_Controls.m_CarMaxSpeed) * dt));
        if (!TrafficDestroyOppositeWay(i)) ++i;
    }
}

namespace {
bool RemoveIfOff(std::vector<std::shared_ptr<Car>>& list, int index, float aheadLimit) {
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    // A copy of the pointer, not a reference into the list: the Car must outlive the erase for its
    // object to be destroyed afterwards.
    const std::shared_ptr<Car> car = list[static_cast<size_t>(index)];
    const float z = car->m_CarFull ? car->m_CarFull->transform()->position().z : 0.0f;
    // Both limits are inclusive: with the lane table's z of 50, a same-direction car stays from
    // -2.5 through 60, an oncoming one through 70.
    if (z <= aheadLimit && z >= TrafficManager::kRemoveBehindZ) return false;
    list.erase(list.begin() + index);
    if (car->m_CarFull) Destroy(car->m_CarFull);
    return true;
}
} // namespace

bool TrafficManager::TrafficDestroySameWay(int index) {
    return RemoveIfOff(m_TrafficCarsListLeftGenerated, index,
                       m_RoadLane[0].z + kSameWayAheadMargin);
}

bool TrafficManager::TrafficDestroyOppositeWay(int index) {
    return RemoveIfOff(m_TrafficCarsListRightGenerated, index,
                       m_RoadLane[0].z + kOppositeWayAheadMargin);
}

void TrafficManager::ResetTraffic() {
    for (auto* list : {&m_TrafficCarsListLeftGenerated, &m_TrafficCarsListRightGenerated}) {
        for (const auto& car : *list)
            if (car && car->m_CarFull) Destroy(car->m_CarFull);
        list->clear();
    }
}

int TrafficManager::FindSceneObjectIndexInTraffic(const GameObject* object) const {
    // Without this, a live car that has no object would match a null argument.
    if (!object) return -1;
    for (size_t i = 0; i < m_TrafficCarsListLeftGenerated.size(); ++i)
        if (m_TrafficCarsListLeftGenerated[i] &&
            m_TrafficCarsListLeftGenerated[i]->m_CarFull == object)
            return static_cast<int>(i);
    return -1;
}

// Dress names a copy after its template plus the number of cars then live, so a name can come up
// again after a removal; the earliest spawned match wins.
int TrafficManager::FindSceneObjectIndexInOppositeTraffic(const std::string& name) const {
    for (size_t i = 0; i < m_TrafficCarsListRightGenerated.size(); ++i) {
        const auto& car = m_TrafficCarsListRightGenerated[i];
        if (car && car->m_CarFull && car->m_CarFull->name() == name) return static_cast<int>(i);
    }
    return -1;
}
