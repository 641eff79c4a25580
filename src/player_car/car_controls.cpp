// The accelerate and brake buttons, the brake skid with its marks, and the acceleration mode.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "player_car/driving_helpers.hpp"
#include "presentation/sounds_manager.hpp"

namespace {

constexpr float kSkidSpeed = 22.222223f;          // 80 km/h
constexpr float kSkidSecondsPerSpeed = 1 / 35.0f; // 1 s of skid at 35 m/s
constexpr float kSkidStopAfterRelease = 0.5f;
constexpr float kSkidStopAfterSlowBrake = 0.01f;
constexpr float kSkidMarkStartLength = 0.01f;
constexpr float kSkidMarkHeight = 0.1f;
constexpr float kSkidMarkRemovalZ = -4.0f;
constexpr float kBrakeButtonXAuto = -250.0f;
constexpr float kBrakeButtonXManual = -685.0f;
constexpr int kFirstSkidMark = 4; // children 4 and 5 lie under the rear wheels 2 and 3

// Without a game manager the game counts as running.
bool Paused() {
    GameManager* game = GameManager::Instance();
    return game && game->m_GameState == EnumGameState::PAUSED;
}

void StopSkidSoundAfter(float seconds) {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->StopSoundAfterTime(seconds, EnumSounds::CAR_SKIT, false);
}

// Moves the button sideways only; its height is read back and kept.
void SetBrakeButtonX(MenuManager* menu, float x) {
    if (!menu || !menu->m_BrakeButtonGameplay) return;
    Vector2 p = menu->m_BrakeButtonGameplay->anchoredPosition();
    menu->m_BrakeButtonGameplay->setAnchoredPosition(Vector2(x, p.y));
}

} // namespace

// Value is stored as the acceleration state and also picks what follows: 0 ends the skid, 2 starts
// the brake's sound and marks, and other values only set the state. While the game is paused the
// call changes nothing, not even the tutorial step.
void CarManager::OnBtnAccelerationControls(int Value) {
    if (Paused()) return;
    MenuManager* menu = MenuManager::Instance();
    if (!GlobalInfo::g_TutorialBrakeDone) {
        // Saved together with the horn flag, once the horn has been sounded too.
        Ui::ShowChild(menu ? menu->m_BtnBrake : nullptr, {0}, false);
        Ui::ShowChild(menu ? menu->m_BtnHorn : nullptr, {0}, true);
        GlobalInfo::g_TutorialBrakeDone = true;
    }
    m_AccelerationState = static_cast<EnumAccelerationStates>(Value);

    if (Value == 0 && GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto) {
        // Replaces the state stored just above: in automatic mode, letting go of the brake means
        // speeding up again.
        m_AccelerationState = EnumAccelerationStates::Accelrate;
        m_CarSkitting = false;
        StopSkidSoundAfter(kSkidStopAfterRelease);
        if (m_selectedCar) CarDriving::SetBrakeLight(*m_selectedCar, Color::black());
        Debug::Log("break4");
        return;
    }
    // In manual mode the stored state stands, and the engine loop starts here at once instead of
    // after a delay.
    if (Value == 0 && GlobalInfo::g_AccelerationControl == enumAccelerationControls::Manual) {
        m_CarSkitting = false;
        if (m_selectedCar) CarDriving::StartEngineLoop(*m_selectedCar);
        Debug::Log("break3");
        return;
    }
    if (Value != 2) return;

    const float speed = CarDriving::GameSpeed();
    SoundsManager* sounds = SoundsManager::Instance();
    if (speed > kSkidSpeed) {
        // The skid one-shot replaces the engine clip; its delayed stop ends the marks and
        // brings the engine back, even while the brake is still held.
        if (sounds) sounds->PlaySound(EnumSounds::CAR_SKIT, sounds->m_SoundSource);
        // The skid lasts longer at higher speed: 28 m/s gives 0.8 s, and just above the threshold
        // it is about 0.63 s.
        StopSkidSoundAfter(speed * kSkidSecondsPerSpeed);
        SetSkitTrueFalse(true);
        Debug::Log("break1");
    } else {
        Debug::Log("break2");
        // At 80 km/h or less no new marks are laid; a skid still running from an earlier brake is
        // ended.
        m_CarSkitting = false;
        StopSkidSoundAfter(kSkidStopAfterSlowBrake);
        if (m_selectedCar) CarDriving::StartEngineLoop(*m_selectedCar);
    }
}

void CarManager::SetSkitTrueFalse(bool isSkit) {
    // Set before the checks, so the flag is right even for a car without marks.
    m_CarSkitting = isSkit;
    if (!isSkit || !m_selectedCar || !m_selectedCar->m_TyresParent) return;
    Transform* tyres = m_selectedCar->m_TyresParent->transform();
    // Both marks must exist, which also guarantees that wheels 2 and 3 do.
    if (tyres->childCount() < kFirstSkidMark + 2) return;
    for (int i = 0; i < 2; ++i) {
        // The same two marks serve every skid: one still sliding away from the last brake is
        // pulled back under its wheel and starts short again. Mark 4 takes its place from wheel 2
        // and mark 5 from wheel 3; they share a parent, so local positions can be copied directly.
        Transform* mark = tyres->GetChild(kFirstSkidMark + i);
        Vector3 wheel = tyres->GetChild(2 + i)->localPosition();
        Vector3 scale = mark->localScale();
        mark->setLocalScale(Vector3(scale.x, scale.y, kSkidMarkStartLength));
        mark->setLocalPosition(Vector3(wheel.x, kSkidMarkHeight, wheel.z));
        mark->gameObject()->SetActive(true);
    }
}

// Moves the marks on by one frame: they grow while m_CarSkitting is set and slide back once it is
// cleared, until they are hidden.
void CarManager::SkidMarkStep() {
    if (!m_selectedCar || !m_selectedCar->m_TyresParent) return;
    Transform* tyres = m_selectedCar->m_TyresParent->transform();
    // The road covered in this frame: 0.02 s at 25 m/s is 0.5, added to a mark's length or taken
    // from its z.
    const float travelled = Time::deltaTime() * CarDriving::GameSpeed();
    for (int i = kFirstSkidMark; i < kFirstSkidMark + 2 && i < tyres->childCount(); ++i) {
        Transform* mark = tyres->GetChild(i);
        if (m_CarSkitting) {
            Vector3 scale = mark->localScale();
            mark->setLocalScale(Vector3(scale.x, scale.y, scale.z + travelled));
        } else {
            // A finished mark stays on the road and slides back with it.
            Vector3 p = mark->position();
            // This is the world position, unlike the local one used when the mark is laid. At z -4
            // or below the mark is hidden and no longer moved, until the next skid shows it again.
            if (p.z > kSkidMarkRemovalZ)
                mark->setPosition(Vector3(p.x, kSkidMarkHeight, p.z - travelled));
            else
                mark->gameObject()->SetActive(false);
        }
    }
}

// Mode None steps from one mode to the other, sets the acceleration state to suit and saves the
// choice. Any other value is taken as the mode itself, without saving and without touching the
// acceleration state.
void CarManager::SwitchAccelerationControls(int selectedcontrol) {
    using Mode = enumAccelerationControls;
    MenuManager* menu = MenuManager::Instance();
    GameObject* accelerationButtons = menu ? menu->m_ButtonsAcceleration : nullptr;
    // Both branches start from the automatic layout, buttons hidden and brake at its automatic
    // place, so only manual mode has to change it.
    Ui::Show(accelerationButtons, false);
    SetBrakeButtonX(menu, kBrakeButtonXAuto);

    if (selectedcontrol == static_cast<int>(Mode::None)) {
        if (GlobalInfo::g_AccelerationControl == Mode::Manual) {
            GlobalInfo::g_AccelerationControl = Mode::Auto;
            // The state must follow the mode: automatic speeds up with no button held, while
            // manual starts in neutral and waits for one.
            m_AccelerationState = EnumAccelerationStates::Accelrate;
        } else if (GlobalInfo::g_AccelerationControl == Mode::Auto) {
            GlobalInfo::g_AccelerationControl = Mode::Manual;
            m_AccelerationState = EnumAccelerationStates::Nuetral;
            Ui::Show(accelerationButtons, true);
            SetBrakeButtonX(menu, kBrakeButtonXManual);
        }
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetPlayerPrefsData(enumPlayerPrefsData::AccelerateControl);
    } else {
        GlobalInfo::g_AccelerationControl = static_cast<Mode>(selectedcontrol);
        if (GlobalInfo::g_AccelerationControl == Mode::Manual) {
            Ui::Show(accelerationButtons, true);
            SetBrakeButtonX(menu, kBrakeButtonXManual);
        }
    }

    // Chosen from the mode now in force, so the caption is right after either branch.
    GameObject* label = menu ? menu->m_BtnSettingAcceleration : nullptr;
    if (GlobalInfo::g_AccelerationControl == Mode::Manual)
        Ui::SetChildText(label, {0}, "Manual");
    else if (GlobalInfo::g_AccelerationControl == Mode::Auto)
        Ui::SetChildText(label, {0}, "Auto");
}
