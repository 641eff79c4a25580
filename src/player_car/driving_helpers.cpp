/*
 * Stateless steps for driving code that look the managers up again at each call. With no manager,
 * GameSpeed gives 0, SteerLimit falls back to a divisor of 120 and StartEngineLoop does nothing.
 */
#include "player_car/driving_helpers.hpp"

#include "game_flow/game_manager.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "player_car/car.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"

#include <cmath>
#include <cstdio>

namespace CarDriving {

float GameSpeed() {
    GameManager* game = GameManager::Instance();
    return game ? game->m_GameSpeed : 0.0f;
}

void StartEngineLoop(const Car& car) {
    // FROM_PARAMETER makes PlaySound return early when this clip is already on the source, so
    // repeated calls do not restart the loop.
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::FROM_PARAMETER, sounds->m_SoundSource,
                          car.m_SoundAccelearate);
}

void SetBrakeLight(const Car& car, const Color& emission) {
    if (car.m_BrakeLight) car.m_BrakeLight->SetColor("_EmissionColor", emission);
}

float SteerLimit(const CarControls& controls, float speed, float speedCap) {
    CarManager* manager = CarManager::Instance();
    float divisor = manager ? manager->TmpLimtvalue : 120.0f;
    // The cap applies before squaring: speed 60 with a cap of 40 and divisor 120 adds 1600 / 120,
    // about 13.3, to TurnLimit.
    float capped = std::min(speed, speedCap);
    return controls.TurnLimit + capped * capped / divisor;
}

Vector3 LocalEuler(const Transform* t) {
    return Quat::EulerAngles(t->localRotation());
}

} // namespace CarDriving
