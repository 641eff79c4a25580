// The longitudinal model of the player's car: speed from the acceleration state, the body's
// pitch, the brake lights, the automatic gearbox with the engine pitch, and the rev needle.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/car.hpp"
#include "player_car/car_manager.hpp"
#include "player_car/driving_helpers.hpp"
#include "presentation/sounds_manager.hpp"

#include <string>

namespace {

using AccelerationState = CarManager::EnumAccelerationStates;

constexpr float kEnginePitchDivisor = 1.7f;
constexpr float kNeedleSpeed = 0.5f; // of full scale per second
constexpr float kNeedleAngleAtZero = 76.0f;
constexpr float kNeedleAngleAtFull = -76.0f;

float EnginePitchBase(int gear) {
    return gear == 1 ? 0.2f : (gear == 2 ? 0.7f : 1.0f);
}

void ShowGear(int gear) {
    if (MenuManager* menu = MenuManager::Instance())
        Ui::SetText(menu->m_TxtGear, std::to_string(gear));
}

bool MainSourcePlaysEngineOf(const Car& car) {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds || !sounds->m_SoundSource) return false;
    auto engine = sounds->GetCarAccelerateSoundFromType(car.m_CarType);
    return engine && sounds->m_SoundSource->clip() == engine;
}

} // namespace

void CarControls::AccelarationControls() {
    CarManager* manager = CarManager::Instance();
    GameManager* game = GameManager::Instance();
    if (!manager || !manager->m_selectedCar || !game) return;
    Car& car = *manager->m_selectedCar;
    const float dt = Time::deltaTime();
    const bool automatic = GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto;
    float& speed = game->m_GameSpeed;

    switch (manager->m_AccelerationState) {
    case AccelerationState::Nuetral:
        if (speed > m_CarMinSpeed) speed -= m_Deccelaration * dt;
        if (GlobalInfo::g_AccelerationControl == enumAccelerationControls::Manual &&
            m_lerpValueTimePitch > 0)
            m_lerpValueTimePitch -= 2 * m_LerpSpeed * dt;
        CarDriving::StartEngineLoop(car);
        CarDriving::SetBrakeLight(car, Color::black());
        CarAccSound();
        break;

    case AccelerationState::Accelrate:
        CarDriving::StartEngineLoop(car);
        CarDriving::SetBrakeLight(car, Color::black());
        // At top speed nothing moves: speed, engine pitch and gear stay as they are.
        if (speed < m_CarMaxSpeed) {
            if (automatic && PitchDirection > 0 && m_lerpValueTimePitch > 0) {
                // After a brake the dipped nose comes back up before the car speeds up again.
                m_lerpValueTimePitch -= 2 * m_LerpSpeed * dt;
            } else {
                PitchDirection = -1;
                speed += m_Accelaration * (1 - speed / m_CarMaxSpeed) * dt;
                if (m_changingGear) {
                    // The nose settles during an upshift, then lifts again.
                    if (m_lerpValueTimePitch > 0)
                        m_lerpValueTimePitch -= m_LerpSpeed * dt;
                    else
                        m_changingGear = false;
                } else if (m_lerpValueTimePitch < 1) {
                    m_lerpValueTimePitch += 2 * m_LerpSpeed * dt;
                }
            }
            CarAccSound();
        }
        break;

    case AccelerationState::Break:
        if (speed > m_CarMinSpeed) {
            speed -= m_BreakDeccleration * dt;
            if (PitchDirection < 0 && m_lerpValueTimePitch > 0) {
                m_lerpValueTimePitch -= 2 * m_LerpSpeed * dt; // the lifted nose settles first
            } else {
                PitchDirection = 1;
                if (m_lerpValueTimePitch < 1) m_lerpValueTimePitch += 2 * m_LerpSpeed * dt;
            }
            CarDriving::SetBrakeLight(car, Color::red());
            // While the skid one-shot has replaced the engine clip, pitch and gears wait.
            if (MainSourcePlaysEngineOf(car)) CarAccSound();
        } else {
            manager->m_AccelerationState = AccelerationState::Nuetral;
            CarDriving::StartEngineLoop(car);
        }
        break;
    }

    // The pitch is this step's; the lean and yaw were set by the steering step of this frame.
    if (car.m_CarChasis) {
        Transform* chassis = car.m_CarChasis->transform();
        Vector3 e = CarDriving::LocalEuler(chassis);
        Quaternion level = Quat::Euler(0, e.y, e.z);
        Quaternion pitched = Quat::Euler(m_MaxCarPitchAngle * PitchDirection, e.y, e.z);
        chassis->setLocalRotation(
            Quat::Slerp(level, pitched, Mathf::Clamp01(m_lerpValueTimePitch)));
    }
}

void CarControls::CarAccSound() {
    GameManager* game = GameManager::Instance();
    SoundsManager* sounds = SoundsManager::Instance();
    if (!game) return;
    const float band = m_CarMaxSpeed / m_TotalGears;
    const int g = m_CurrentGear;
    if (sounds && sounds->m_SoundSource) {
        float pitch =
            (game->m_GameSpeed - band * (g - 1)) / band / kEnginePitchDivisor + EnginePitchBase(g);
        sounds->m_SoundSource->setPitch(pitch);
    }
    GearShiftSystem();
}

void CarControls::GearShiftSystem() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const float band = m_CarMaxSpeed / m_TotalGears;
    const int g = m_CurrentGear;
    const float speed = game->m_GameSpeed;
    // One shift per call at most: a big jump in speed climbs over several frames.
    if (speed > band * g) {
        if (g < m_TotalGears) {
            m_CurrentGear = g + 1;
            m_changingGear = true;
            ShowGear(m_CurrentGear);
        }
    } else if (g > 1 && speed < band * (g - 1)) {
        m_CurrentGear = g - 1;
        ShowGear(m_CurrentGear);
    }
}

void CarControls::CarRpmRotation() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const float band = m_CarMaxSpeed / m_TotalGears;
    const float target = (game->m_GameSpeed - band * (m_CurrentGear - 1)) / band;
    const float step = kNeedleSpeed * Time::deltaTime();
    if (lerpValForRpm < target) {
        if (lerpValForRpm < 1) lerpValForRpm += step;
    } else if (lerpValForRpm > 0) {
        lerpValForRpm -= step;
    }
    MenuManager* menu = MenuManager::Instance();
    if (menu && menu->m_ImgRpmNeedle) {
        float angle = Mathf::Lerp(kNeedleAngleAtZero, kNeedleAngleAtFull, lerpValForRpm);
        menu->m_ImgRpmNeedle->setRotation(Quat::Euler(0, 0, angle));
    }
}

void CarControls::StopSoundAfterTime() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::NONE, sounds->m_SoundSource);
}
