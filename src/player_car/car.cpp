/*
 * Copies a car's driving parameters into a fresh record and turns its wheels by the current game
 * speed.
 */
#include "player_car/car.hpp"

#include "game_flow/game_manager.hpp"
#include "platform/scene.hpp"

CarControls CarControls::CopyClass() const {
    // Fields are copied by name, so one added to the class stays at its default in the copy until
    // it is listed here.
    CarControls copy;
    copy.m_TurnSpeed = m_TurnSpeed;
    copy.m_CarMinSpeed = m_CarMinSpeed;
    copy.m_CarMaxSpeed = m_CarMaxSpeed;
    copy.m_Accelaration = m_Accelaration;
    copy.m_Deccelaration = m_Deccelaration;
    copy.m_BreakDeccleration = m_BreakDeccleration;
    copy.m_MaxCarRollAngle = m_MaxCarRollAngle;
    copy.m_MaxCarPitchAngle = m_MaxCarPitchAngle;
    copy.m_LerpSpeed = m_LerpSpeed;
    copy.TurnLimit = TurnLimit;
    copy.m_lerpValueTimeRoll = m_lerpValueTimeRoll;
    copy.m_lerpValueTimePitch = m_lerpValueTimePitch;
    copy.TurnDirection = TurnDirection;
    copy.m_MinRollValue = m_MinRollValue;
    copy.turn = turn;
    copy.PitchDirection = PitchDirection;
    copy.m_CarMaxUpgradableSpeed = m_CarMaxUpgradableSpeed;
    return copy;
}

void Car::TyreRotation() {
    GameManager* game = GameManager::Instance();
    if (!m_TyresParent || !game) return;
    // The loop below stops before children 4 and 5, which are skid marks and must not spin.
    Transform* wheels = m_TyresParent->transform();
    // Wheels 1 and 3 are mirrored, so they turn the other way to roll forward.
    for (int i = 0; i < 4 && i < wheels->childCount(); ++i) {
        // At game speed 20, wheels 0 and 2 turn by 20 degrees, 1 and 3 by -20.
        float degrees = (i % 2 == 0) ? game->m_GameSpeed : -game->m_GameSpeed;
        wheels->GetChild(i)->Rotate(Vector3(degrees, 0, 0), Space::Self);
    }
}
