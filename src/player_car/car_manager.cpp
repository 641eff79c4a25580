// The player-car controller's frame step, run preparation and reset.
#include "player_car/car_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/format.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/driving_helpers.hpp"
#include "presentation/sounds_manager.hpp"

#include <string>

CarManager::CarManager() = default;

// Runs one frame for the selected car and does nothing until both a car and a GameManager exist.
// The helpers it calls rely on that check, ControlUpdate above all, which dereferences
// m_selectedCar untested.
void CarManager::Update() {
    GameManager* game = GameManager::Instance();
    if (!m_selectedCar || !game) return;
    const float dt = Time::deltaTime();

    switch (game->m_GameState) {
    case EnumGameState::PLAYING:
        ControlUpdate();
        ShowSpeedAndDistance();
        break;
    // With a game speed of 30 and a hit car at 10, the car slides back 20 units per second, or 0.4
    // in a 0.02 s frame; against an oncoming car at -10 it is 0.8.
    case EnumGameState::ACCIDENT:
        // Falls back at the speed difference to the car it hit (oncoming speeds count negative).
        if (m_selectedCar->m_CarFull)
            m_selectedCar->m_CarFull->transform()->Translate(
                Vector3(0, 0, -(game->m_GameSpeed - m_CollidedCarSpeed) * dt));
        break;
    // Returning here rather than breaking keeps the skid step below to the PLAYING and ACCIDENT
    // states.
    default:
        return;
    }
    SkidMarkStep();
}

void CarManager::ShowSpeedAndDistance() {
    const GameManager* game = GameManager::Instance();
    if (!game) return;
    // The factor 3.6 turns m/s into km/h, so a game speed of 25 reads 90Km/h.
    Ui::SetText(m_TxtSpeed, Format::Fixed(game->m_GameSpeed * 3.6f, 0) + "Km/h");
    Ui::SetText(m_TxtDistance, Format::Fixed(game->m_DistanceCovered, 1));
}

void CarManager::ControlUpdate() {
    Car& car = *m_selectedCar;
    CarControls& controls = car.m_Controls;
    // One steering mode acts per frame. The wheel mode also ends in OnTiltSteeringControls,
    // passing its own angle scaled to -0.5..0.5 and true, where tilt mode passes 0 and false.
    switch (GlobalInfo::g_SteerControl) {
    case enumSteeringControls::TiltControls:
        controls.OnTiltSteeringControls(0, false);
        break;
    case enumSteeringControls::ButtonControls:
        controls.TurnControls();
        break;
    case enumSteeringControls::Steering:
        controls.StearingWheelControl();
        break;
    // Without a steering mode the car still accelerates and its tyres still turn, as the calls
    // after the switch are common to all modes.
    case enumSteeringControls::None:
        break;
    }
    controls.AccelarationControls();
    controls.CarRpmRotation();
    car.TyreRotation();
}

void CarManager::InitializeParams() {
    GameManager* game = GameManager::Instance();
    if (!m_selectedCar) return;
    Car& car = *m_selectedCar;
    // A run begins at the car's minimum speed, not from standstill.
    if (game) game->m_GameSpeed = car.m_Controls.m_CarMinSpeed;
    if (SoundsManager* sounds = SoundsManager::Instance()) {
        car.m_SoundAccelearate = sounds->GetCarAccelerateSoundFromType(car.m_CarType);
        car.m_Horn = sounds->GetCarHornSoundFromType(car.m_CarType);
    }
    if (MenuManager* menu = MenuManager::Instance())
        Ui::SetText(menu->m_TxtGear, std::to_string(car.m_Controls.m_CurrentGear));
    // In Auto mode the car accelerates without a button press; otherwise it starts neutral.
    m_AccelerationState = GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto
                              ? EnumAccelerationStates::Accelrate
                              : EnumAccelerationStates::Nuetral;
    // Recomputes the wheel's square from the current screen size, centres it and drops any finger
    // hold.
    car.m_Controls.InitSteeringWheelControl();
}

// Clears the controller's own state first, so that part happens even with no car selected; the
// rest needs one. The game speed is left to InitializeParams.
void CarManager::ResetCarVitals() {
    m_AccelerationState = GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto
                              ? EnumAccelerationStates::Accelrate
                              : EnumAccelerationStates::Nuetral;
    m_SteerState = EnumSteerStates::Nuetral;
    tmpSteerState = EnumSteerStates::Nuetral;
    m_CarSkitting = false;
    OnBtnHornUp();
    if (!m_selectedCar) return;
    Car& car = *m_selectedCar;
    if (car.m_CarFull) {
        // Undoes the backward slide that Update adds during an accident.
        car.m_CarFull->transform()->setLocalPosition(Vector3(0, 0, 0));
        car.m_CarFull->transform()->setLocalRotation(Quat::identity());
    }
    if (car.m_CarChasis) car.m_CarChasis->transform()->setLocalRotation(Quat::identity());
    if (car.m_TyresParent) {
        Transform* tyres = car.m_TyresParent->transform();
        tyres->setLocalRotation(Quat::identity());
        // Children 0 to 3 are the wheels that SetTyresRotation turns; 4 and 5 are hidden here. The
        // childCount test lets a car with fewer children pass.
        for (int mark = 4; mark <= 5 && mark < tyres->childCount(); ++mark)
            tyres->GetChild(mark)->gameObject()->SetActive(false);
    }
    CarDriving::SetBrakeLight(car, Color::black());
    car.m_Controls.InitSteeringWheelControl();
    // Straight means no turn under way either: with the steer state now neutral nothing would
    // end it, and the next run would drift sideways from the middle of the road by itself.
    CarControls& c = car.m_Controls;
    c.turn = 0;
    c.TurnDirection = 0;
    c.invokeSteerControls = false;
}

// Works on a car by its list index, selected or not; a bad index or an empty slot is ignored.
void CarManager::SetTyresRotation(int CarInd, float angle) {
    if (CarInd < 0 || CarInd >= static_cast<int>(m_CarsList.size()) || !m_CarsList[CarInd]) return;
    GameObject* parent = m_CarsList[CarInd]->m_TyresParent;
    // All four wheels must exist, since GetChild(3) is read below.
    if (!parent || parent->transform()->childCount() < 4) return;
    Transform* wheels = parent->transform();
    wheels->GetChild(0)->setLocalEulerAngles(Vector3(0, angle, 0));
    // Odd children face the other way, hence the half turn: an angle of 30 gives 30 and 210 on the
    // first pair, while the second pair stays straight.
    wheels->GetChild(1)->setLocalEulerAngles(Vector3(0, angle + 180, 0));
    wheels->GetChild(2)->setLocalEulerAngles(Vector3(0, 0, 0));
    wheels->GetChild(3)->setLocalEulerAngles(Vector3(0, 180, 0));
}
