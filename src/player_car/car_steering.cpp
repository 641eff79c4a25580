// Button and tilt steering: sideways movement within the road edges, the body's lean and yaw,
// the wheel group following the body, and the short squeal on hard turns.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/car.hpp"
#include "player_car/car_manager.hpp"
#include "player_car/driving_helpers.hpp"
#include "presentation/sounds_manager.hpp"

namespace {

using SteerState = CarManager::EnumSteerStates;

// Measured on the body's world x, so the road is taken to be centred on x = 0.
constexpr float kRoadEdge = 4.0f;
constexpr float kButtonSpeedCap = 38.0f;
constexpr float kTiltSpeedCap = 34.0f;
constexpr float kButtonSquealSpeed = 27.777779f; // 100 km/h
constexpr float kTiltSquealSpeed = 22.222223f;   // 80 km/h
constexpr float kTiltSquealInput = 0.15f;
constexpr float kButtonReapplyDelay = 0.1f;
constexpr float kLeanReferenceSpeed = 20.0f;
constexpr float kMaxLeanLeft = 9.0f;
constexpr float kMaxLeanRight = 7.0f;

// Button mode stops at the edge; a car past it may only come back.
bool ButtonEdgeAllows(float x, float sideways) {
    return (sideways < 0 && x > -kRoadEdge) || (sideways > 0 && x < kRoadEdge);
}

// Tilt and wheel modes: exactly on an edge the car does not move at all.
bool TiltEdgeAllows(float x, float sideways) {
    bool leftOk = x > -kRoadEdge || (x < -kRoadEdge && sideways > 0);
    bool rightOk = x < kRoadEdge || (x > kRoadEdge && sideways < 0);
    return leftOk && rightOk;
}

// The wheel group turns with the body's yaw, keeping its own spin about the sideways axis.
void FollowBody(const Car& car) {
    if (!car.m_TyresParent || !car.m_CarChasis) return;
    Transform* tyres = car.m_TyresParent->transform();
    float spin = CarDriving::LocalEuler(tyres).x;
    float yaw = CarDriving::LocalEuler(car.m_CarChasis->transform()).y;
    tyres->setLocalEulerAngles(Vector3(spin, yaw, 0));
}

void PlayShortSqueal() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::CAR_SKITShort, sounds->m_SoundSourceForHornFencecrash);
}

} // namespace

// Runs each frame in button mode. A press only changes tmpSteerState; this method notices that it
// differs from m_SteerState and has ApplySteeringControls take it over. The blend
// m_lerpValueTimeRoll then climbs from 0 to 1, scaling both the sideways speed and the lean, so
// the car eases into the turn.
void CarControls::TurnControls() {
    CarManager* manager = CarManager::Instance();
    if (!manager || !manager->m_selectedCar) return;
    Car& car = *manager->m_selectedCar;
    if (!car.m_CarFull || !car.m_CarChasis) return;
    const float dt = Time::deltaTime();

    // Counts out the delay before a waiting state is applied. With frames of 0.03 s the count goes
    // 0.03, 0.06, 0.09, 0.12, and the fourth frame applies it.
    if (invokeSteerControls) {
        timeCount += dt;
        if (timeCount > kButtonReapplyDelay) {
            ApplySteeringControls();
            invokeSteerControls = false;
            timeCount = 0;
        }
    }

    Transform* body = car.m_CarFull->transform();
    if (turn != 0 && ButtonEdgeAllows(body->position().x, turn)) {
        // Unwinding can leave the blend just below 0, and a negative factor would push the car
        // against its turn.
        if (m_lerpValueTimeRoll >= 0)
            body->Translate(Vector3(m_lerpValueTimeRoll * turn * dt, 0, 0));
        if (m_lerpValueTimeRoll < 1)
            m_lerpValueTimeRoll += m_LerpSpeed * dt;
        else if (manager->tmpSteerState != manager->m_SteerState)
            invokeSteerControls = true; // a new state waits for the lean, then a moment more
    } else {
        // Reached with no turn set or with the edge blocking it, so holding a button against the
        // edge also straightens the body. A new state is taken only once the blend has run down to
        // 0.
        if (m_lerpValueTimeRoll > 0)
            m_lerpValueTimeRoll -= 1.5f * m_LerpSpeed * dt;
        else if (manager->tmpSteerState != manager->m_SteerState)
            ApplySteeringControls();
    }

    Transform* chassis = car.m_CarChasis->transform();
    float cx = CarDriving::LocalEuler(chassis).x;
    // While steering, the blend starts from the roll the body had when the state was applied, so
    // changing sides does not snap the roll upright first. In neutral it starts from level.
    float r0 = manager->m_SteerState != SteerState::Nuetral ? m_MinRollValue : 0;
    chassis->setLocalRotation(Quat::Slerp(Quat::Euler(cx, 0, r0),
                                          Quat::Euler(cx, TurnDirection * 0.5f, TurnDirection),
                                          Mathf::Clamp01(m_lerpValueTimeRoll)));
    FollowBody(car);
}

// Takes over the requested state and fixes the sideways speed and lean from the current game
// speed. TurnControls reuses these values on later frames instead of working them out again.
void CarControls::ApplySteeringControls() {
    CarManager* manager = CarManager::Instance();
    if (!manager || !manager->m_selectedCar) return;
    Car& car = *manager->m_selectedCar;
    const float v = CarDriving::GameSpeed();
    const float limit = CarDriving::SteerLimit(*this, v, kButtonSpeedCap);
    // With a maximum roll of 5, the lean is 5 degrees at speed 20 and 10 at speed 40, which is
    // then cut to 9 on the left or 7 on the right.
    const float lean = m_MaxCarRollAngle * v / kLeanReferenceSpeed;

    manager->m_SteerState = manager->tmpSteerState;
    // The roll must be read before TurnControls writes the chassis rotation again.
    if (car.m_CarChasis) m_MinRollValue = CarDriving::LocalEuler(car.m_CarChasis->transform()).z;

    switch (manager->m_SteerState) {
    case SteerState::Left:
        m_lerpValueTimeRoll = 0;
        turn = -m_TurnSpeed * v;
        if (turn < -limit) turn = -limit;
        TurnDirection = lean > kMaxLeanLeft ? -kMaxLeanLeft : -lean;
        break;
    case SteerState::Right:
        m_lerpValueTimeRoll = 0;
        turn = m_TurnSpeed * v;
        if (turn > limit) turn = limit;
        TurnDirection = lean > kMaxLeanRight ? kMaxLeanRight : lean;
        break;
    case SteerState::Nuetral:
        // The lean unwinds as TurnControls lowers the blend.
        m_MinRollValue = 0;
        // A zero turn sends TurnControls into its unwinding branch. TurnDirection keeps the last
        // lean, because that is the end the falling blend moves away from.
        turn = 0;
        break;
    }
}

// Serves both the tilt and wheel modes; the wheel passes values from -0.5 to 0.5. Only an input of
// exactly 0 counts as neutral.
void CarControls::OnTiltSteeringControls(float CustomInputAccX, bool IsCustomInputX) {
    CarManager* manager = CarManager::Instance();
    if (!manager || !manager->m_selectedCar) return;
    Car& car = *manager->m_selectedCar;
    if (!car.m_CarFull || !car.m_CarChasis) return;
    const float dt = Time::deltaTime();
    const float v = CarDriving::GameSpeed();
    const float input = IsCustomInputX ? CustomInputAccX : Input::acceleration().x;
    Transform* chassis = car.m_CarChasis->transform();
    float baseRoll = 0;

    if (input != 0) {
        SteerState side = input > 0 ? SteerState::Right : SteerState::Left;
        if (manager->m_SteerState != side) {
            manager->m_SteerState = side;
            // Holds the present roll just for the frame in which the side changes; on later frames
            // the blend starts from 0.
            baseRoll = CarDriving::LocalEuler(chassis).z;
        }
        if (v > kTiltSquealSpeed && std::fabs(input) > kTiltSquealInput && tiltStraight) {
            PlayShortSqueal();
            tiltStraight = false; // re-armed only once the input is exactly 0 again
        }
        // The blend is not restarted on a change of side, unlike in button mode; the smoothing of
        // TurnVal carries the car across.
        if (m_lerpValueTimeRoll < 1) m_lerpValueTimeRoll += m_LerpSpeed * dt;
    } else {
        if (manager->m_SteerState != SteerState::Nuetral) {
            manager->m_SteerState = SteerState::Nuetral;
            tiltStraight = true;
            if (SoundsManager* sounds = SoundsManager::Instance())
                sounds->StopSoundAfterTime(0.1f, EnumSounds::CAR_SKITShort, true);
        }
        if (m_lerpValueTimeRoll > 0) m_lerpValueTimeRoll -= m_LerpSpeed * dt;
    }

    // Closes a share of the gap each frame: at 0.02 s it is a fifth, so a target of 10 gives 2,
    // then 3.6. The cap of 1 prevents overshooting when a frame lasts longer than 0.1 s. An input
    // of 0.1 asks for as much as a button press.
    TurnVal += (input * 10 * m_TurnSpeed * v - TurnVal) * std::min(1.0f, 10 * dt);
    const float limit = CarDriving::SteerLimit(*this, v, kTiltSpeedCap);
    // The stored value itself is clamped, so a strong tilt does not build up an excess that must
    // drain before the car can turn back.
    TurnVal = Mathf::Clamp(TurnVal, -limit, limit);

    Transform* body = car.m_CarFull->transform();
    // The edge test uses TurnVal, not the input, because just after a change of side the smoothed
    // value may still point the old way. Neutral stops the sideways movement at once, while
    // TurnVal fades.
    if (manager->m_SteerState != SteerState::Nuetral && TiltEdgeAllows(body->position().x, TurnVal))
        body->Translate(Vector3(m_lerpValueTimeRoll * TurnVal * dt, 0, 0));

    float cx = CarDriving::LocalEuler(chassis).x;
    // The target follows TurnVal every frame: a value of 4 gives 5.2 degrees of yaw and 7.6 of
    // roll.
    chassis->setLocalRotation(Quat::Slerp(Quat::Euler(cx, 0, baseRoll),
                                          Quat::Euler(cx, TurnVal * 1.3f, TurnVal * 1.9f),
                                          Mathf::Clamp01(m_lerpValueTimeRoll)));
    FollowBody(car);
}

// Value is the enum's number: 0 for release, 1 for right, 2 for left. The request is only recorded
// here; TurnControls applies it when the blend allows.
void CarManager::OnBtnSteeringControls(int Value) {
    tmpSteerState = static_cast<EnumSteerStates>(Value);
    if (Value != 0 && CarDriving::GameSpeed() > kButtonSquealSpeed) {
        PlayShortSqueal();
        if (SoundsManager* sounds = SoundsManager::Instance())
            sounds->StopSoundAfterTime(0.2f, EnumSounds::CAR_SKITShort, true);
    }
}

// Passing None means "next mode", cycling buttons, tilt, wheel and back to buttons, and saves the
// choice. Any other value selects that mode directly without saving it here.
void CarManager::SwitchSteeringControls(int selectedcontrol) {
    using Mode = enumSteeringControls;
    MenuManager* menu = MenuManager::Instance();
    GameObject* steeringButtons = menu ? menu->m_ButtonsSteering : nullptr;
    // Hidden first in every case, so only the paths that end in button mode need to show them
    // again.
    Ui::Show(steeringButtons, false);

    if (selectedcontrol == static_cast<int>(Mode::None)) {
        switch (GlobalInfo::g_SteerControl) {
        case Mode::ButtonControls:
            GlobalInfo::g_SteerControl = Mode::TiltControls;
            break;
        case Mode::TiltControls:
            GlobalInfo::g_SteerControl = Mode::Steering;
            break;
        case Mode::Steering:
            GlobalInfo::g_SteerControl = Mode::ButtonControls;
            Ui::Show(steeringButtons, true);
            break;
        case Mode::None:
            break;
        }
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetPlayerPrefsData(enumPlayerPrefsData::SteerControl);
    } else {
        GlobalInfo::g_SteerControl = static_cast<Mode>(selectedcontrol);
        if (GlobalInfo::g_SteerControl == Mode::ButtonControls) Ui::Show(steeringButtons, true);
    }

    GameObject* label = menu ? menu->m_BtnSettingTilt : nullptr;
    // Runs after both paths, so the label matches the mode now in force; None leaves the old text.
    switch (GlobalInfo::g_SteerControl) {
    case Mode::ButtonControls:
        Ui::SetChildText(label, {0}, "Buttons");
        break;
    case Mode::TiltControls:
        Ui::SetChildText(label, {0}, "Tilt");
        break;
    case Mode::Steering:
        Ui::SetChildText(label, {0}, "Steering");
        break;
    case Mode::None:
        break;
    }
}
