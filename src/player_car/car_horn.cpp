// The horn: it makes a same-direction car driving straight ahead change lane, sounds while held
// and lights the headlights.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/car_manager.hpp"
#include "player_car/driving_helpers.hpp"
#include "presentation/sounds_manager.hpp"
#include "traffic/traffic_manager.hpp"

namespace {

constexpr float kHornRayLength = 18.0f;
constexpr float kHornRayHeight = 0.2f;
constexpr float kHornRaySideShare = 1.0f / 20.0f;

// The first same-direction car found ahead: straight, then a little left, then a little right.
GameObject* CarAhead(const TrafficManager& traffic, const GameObject* car) {
    const Vector3 rays[] = {
        Vector3(0, 0, 1),
        Vector3(0, 0, 1) + Vector3(-1, 0, 0) * kHornRaySideShare,
        Vector3(0, 0, 1) + Vector3(1, 0, 0) * kHornRaySideShare,
    };
    for (const Vector3& dir : rays) {
        RaycastHit hit = traffic.CheckObjectUsingRaycast("Traffic", car, dir, kHornRayLength,
                                                         kHornRayHeight, nullptr);
        if (hit.gameObject) return hit.gameObject;
    }
    return nullptr;
}

} // namespace

void CarManager::OnBtnHornDown() {
    GameManager* game = GameManager::Instance();
    if (game && game->m_GameState == EnumGameState::PAUSED) return;
    if (!GlobalInfo::g_TutorialHornDone) {
        MenuManager* menu = MenuManager::Instance();
        Ui::ShowChild(menu ? menu->m_BtnHorn : nullptr, {0}, false);
        GlobalInfo::g_TutorialHornDone = true;
        // One key holds both tutorial flags at the next start.
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetPlayerPrefsData(enumPlayerPrefsData::TutorialDone);
    }
    if (!m_selectedCar) return;
    Car& car = *m_selectedCar;

    TrafficManager* traffic = TrafficManager::Instance();
    if (traffic && car.m_CarFull) {
        // A "Traffic" object that is not a live car (only possible with odd content) is ignored.
        int index = traffic->FindSceneObjectIndexInTraffic(CarAhead(*traffic, car.m_CarFull));
        if (index != -1) {
            Car& ahead = *traffic->m_TrafficCarsListLeftGenerated[index];
            // A car already changing lane or slowing down is left alone.
            if (ahead.m_MovementState == EnumTrafficMovementStates::MovingStraight) {
                ahead.m_MovementState = EnumTrafficMovementStates::LaneChanging;
                ahead.m_ApprocahingLane = traffic->SetApproachingLane(ahead);
            }
        }
    }

    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::FROM_PARAMETER, sounds->m_SoundSourceForHornFencecrash,
                          car.m_Horn);
    Ui::Show(car.m_HeadLights, true);
}

void CarManager::OnBtnHornUp() {
    if (m_selectedCar) Ui::Show(m_selectedCar->m_HeadLights, false);
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::NONE, sounds->m_SoundSourceForHornFencecrash);
}
