// Spawning: a copy of a random template in a random lane, placed behind the farthest car of its
// direction, with its own controls and its own paint, brake-light and indicator materials.
#include "game_flow/game_manager.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "traffic/traffic_manager.hpp"

namespace {

// The parts of a traffic car, by child position.
constexpr int kBodyChild = 0;
constexpr int kBrakeLightChild = 2;
constexpr int kLeftIndicatorChild = 4;
constexpr int kRightIndicatorChild = 5;

// Cruising speeds of cars our way, m/s (61 to 83 km/h).
constexpr float kCruiseMin = 17.0f;
constexpr float kCruiseMax = 23.0f;

float GameSpeed() {
    GameManager* game = GameManager::Instance();
    return game ? game->m_GameSpeed : 0.0f;
}

bool TwoWay() {
    GameManager* game = GameManager::Instance();
    return game && game->m_TrafficMode == EnumTrafficMode::TWO_WAY;
}

// This car's own instance of `original`, on the first slot of the renderer of `child`.
std::shared_ptr<Material> OwnMaterial(GameObject* copy, int child,
                                      const std::shared_ptr<Material>& original) {
    if (!original) return nullptr;
    auto own = Material::Instantiate(original);
    Transform* t = copy->transform();
    if (child < t->childCount())
        if (auto* renderer = t->GetChild(child)->gameObject()->GetComponent<MeshRenderer>())
            renderer->setSharedMaterial(own);
    return own;
}

} // namespace

std::shared_ptr<Car> TrafficManager::MakeCopy(const Car& original, EnumRoadLane lane) {
    auto car = std::make_shared<Car>();
    car->m_CarType = original.m_CarType;
    car->m_CurrentLane = lane;
    car->m_CarFull = Instantiate(original.m_CarFull);
    return car;
}

void TrafficManager::GenerateSameWayTraffic() {
    if (m_TrafficCarsListLeft.empty() ||
        static_cast<int>(m_TrafficCarsListLeftGenerated.size()) >= SameWayCap())
        return;
    const Car& original = *m_TrafficCarsListLeft[static_cast<size_t>(
        Random::Range(0, static_cast<int>(m_TrafficCarsListLeft.size())))];
    const auto lane = static_cast<EnumRoadLane>(Random::Range(0, TwoWay() ? 2 : 4));
    CarControls controls = original.m_Controls.CopyClass();
    controls.m_CarMaxSpeed = Random::Range(kCruiseMin, kCruiseMax);
    // The fastest this car can drive in its first frame: it may speed up once, never slow down.
    const float dt = Time::deltaTime();
    float fastest = controls.m_TurnSpeed;
    if (fastest < controls.m_CarMaxSpeed) fastest += controls.m_Accelaration * dt;
    if (Doomed(original, lane, (fastest - GameSpeed()) * dt, m_TrafficCarsListLeftGenerated,
               m_RoadLane[0].z + kSameWayAheadMargin))
        return;
    auto car = MakeCopy(original, lane);
    car->m_ApprocahingLane = lane;
    car->m_CarFull->SetActive(true);
    car->m_Controls = controls;
    Dress(*car, original, m_TrafficCarsListLeftGenerated);
    m_TrafficCarsListLeftGenerated.push_back(car);
}

void TrafficManager::GenerateOppositeWayTraffic() {
    if (!TwoWay() || m_TrafficCarsListRight.empty() ||
        static_cast<int>(m_TrafficCarsListRightGenerated.size()) >= OppositeWayCap())
        return;
    const Car& original = *m_TrafficCarsListRight[static_cast<size_t>(
        Random::Range(0, static_cast<int>(m_TrafficCarsListRight.size())))];
    const auto lane = static_cast<EnumRoadLane>(Random::Range(2, 4));
    const float dt = Time::deltaTime();
    if (Doomed(original, lane, -(GameSpeed() + original.m_Controls.m_CarMaxSpeed) * dt,
               m_TrafficCarsListRightGenerated, m_RoadLane[0].z + kOppositeWayAheadMargin))
        return;
    auto car = MakeCopy(original, lane);
    car->m_CarFull->setTag("OppositeTraffic");
    // Facing the player.
    car->m_CarFull->transform()->setEulerAngles(Vector3(0, 180, 0));
    car->m_CarFull->SetActive(true);
    car->m_Controls = original.m_Controls.CopyClass();
    Dress(*car, original, m_TrafficCarsListRightGenerated);
    m_TrafficCarsListRightGenerated.push_back(car);
}

bool TrafficManager::Doomed(const Car& original, EnumRoadLane lane, float firstStep,
                            const std::vector<std::shared_ptr<Car>>& live, float aheadLimit) {
    const float z = SpawnPosition(lane, 0, live).z;
    if (z + firstStep <= aheadLimit) return false;
    // The copy would be removed again in this frame, before anyone sees it: it is not made,
    // but it takes its colour from the random sequence as a made copy would.
    if (original.m_BodyColor && !original.m_TrafficColors.empty())
        Random::Range(0, static_cast<int>(original.m_TrafficColors.size()));
    return true;
}

void TrafficManager::Dress(Car& car, const Car& original,
                           const std::vector<std::shared_ptr<Car>>& live) {
    GameObject* copy = car.m_CarFull;
    const float height = original.m_CarFull->transform()->position().y;
    copy->transform()->setPosition(SpawnPosition(car.m_CurrentLane, height, live));
    copy->setName(original.m_CarFull->name() + std::to_string(live.size()));

    car.m_BodyColor = OwnMaterial(copy, kBodyChild, original.m_BodyColor);
    // Content always gives a colour; a template without one keeps its own paint.
    if (car.m_BodyColor && !original.m_TrafficColors.empty())
        car.m_BodyColor->SetColor(
            "_Color", original.m_TrafficColors[static_cast<size_t>(
                          Random::Range(0, static_cast<int>(original.m_TrafficColors.size())))]);
    car.m_BrakeLight = OwnMaterial(copy, kBrakeLightChild, original.m_BrakeLight);
    if (car.m_BrakeLight) car.m_BrakeLight->SetColor("_EmissionColor", Color::black());
    car.m_leftIndicator = OwnMaterial(copy, kLeftIndicatorChild, original.m_leftIndicator);
    car.m_rightIndicator = OwnMaterial(copy, kRightIndicatorChild, original.m_rightIndicator);
    for (const auto& indicator : {car.m_leftIndicator, car.m_rightIndicator})
        if (indicator) indicator->DisableKeyword("_EMISSION");
}
