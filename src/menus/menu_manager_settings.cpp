/*
 * Keeps the settings screen, the GlobalInfo values and the saved preferences in step. A change
 * made by the player goes from the widget to GlobalInfo, then to the preferences and, for volumes,
 * on to the audio sources. SetUIFromPlayerPrefs goes the other way, from the loaded values to the
 * widgets, and at start-up it also begins the thumbnail photographs. The rest shows the selected
 * car's records and swaps its chassis between road and garage materials.
 */
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/audio.hpp"
#include "platform/format.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text_mesh.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"

namespace {
constexpr Color kOn{1, 1, 1, 1};
constexpr Color kOff{0.5f, 0.5f, 0.5f, 1};

// A settings row's volume slider: its second child holds it.
Slider* RowSlider(GameObject* row) {
    GameObject* slider = Ui::ChildAt(row, {1, 0});
    return slider ? slider->GetComponent<Slider>() : nullptr;
}

void Tint(GameObject* row, bool on) {
    // A missing row or a row without an image is skipped.
    if (Image* image = row ? row->GetComponent<Image>() : nullptr) image->color = on ? kOn : kOff;
}

void Save(enumPlayerPrefsData key) {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->SetPlayerPrefsData(key);
}

void SetVolume(AudioSource* source, float volume) {
    if (source) source->setVolume(volume);
}
} // namespace

// With isToggle the setting is flipped and saved; without it the stored state is only applied,
// which is how SetUIFromPlayerPrefs uses it at start-up.
void MenuManager::OnBtnMusicClick(bool isToggle) {
    if (isToggle) {
        // Flipped before Save, which is given just the key and not the value.
        GlobalInfo::g_MusicOn = !GlobalInfo::g_MusicOn;
        Save(enumPlayerPrefsData::MusicOnOff);
    }
    // Also from a paused run's settings: the menu music takes over until the run resumes.
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayMusic(EnumMusic::MENU);
    Tint(m_BtnSettingMusic, GlobalInfo::g_MusicOn);
}

// Works like the music button, with false meaning a refresh of the tint, but starts nothing
// playing.
void MenuManager::OnBtnSoundClick(bool isToggle) {
    if (isToggle) {
        GlobalInfo::g_SoundOn = !GlobalInfo::g_SoundOn;
        Save(enumPlayerPrefsData::SoundOnOff);
    }
    Tint(m_BtnSettingSound, GlobalInfo::g_SoundOn);
}

// 0 is the music slider and 1 the sound slider; any other number saves nothing and only applies
// the current volumes again. If the slider cannot be found the old volume is kept.
void MenuManager::OnslidrChangeMusicSoundVolume(int MusicSound) {
    if (MusicSound == 0) {
        if (Slider* s = RowSlider(m_BtnSettingMusic)) GlobalInfo::g_MusicVolume = s->value();
        Save(enumPlayerPrefsData::MusicVol);
    } else if (MusicSound == 1) {
        if (Slider* s = RowSlider(m_BtnSettingSound)) GlobalInfo::g_SoundVolume = s->value();
        Save(enumPlayerPrefsData::SoundVol);
    }
    SetVolumeMusicSound();
}

// Pushes both volumes to the three audio sources; the horn and fence-crash source follows the
// sound volume, so it has no setting of its own.
void MenuManager::SetVolumeMusicSound() {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds) return;
    SetVolume(sounds->m_MusicSource, GlobalInfo::g_MusicVolume);
    SetVolume(sounds->m_SoundSource, GlobalInfo::g_SoundVolume);
    SetVolume(sounds->m_SoundSourceForHornFencecrash, GlobalInfo::g_SoundVolume);
}

void MenuManager::OnSliderChangeTrafficDensity() {
    if (!m_sldrTrafficDensity) return;
    // The cast drops the fraction: 3.7 is stored as 3.
    GlobalInfo::g_TrafficDensity = static_cast<int>(m_sldrTrafficDensity->value());
    Save(enumPlayerPrefsData::TrafficDensity);
}

// Clears the stored preferences only; the GlobalInfo values already in memory stay as they are,
// and a later save of a key writes its value again.
void MenuManager::DeleteAllPlayerPrefs() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

// Runs as a coroutine: it waits a tenth of a second, then fills the widgets from GlobalInfo, so
// the saved values must be loaded by then.
Routine MenuManager::SetUIFromPlayerPrefs() {
    co_await WaitForSeconds(0.1f);
    // Set without notice: applying the saved values must not save them again.
    if (Slider* s = RowSlider(m_BtnSettingMusic))
        s->SetValueWithoutNotify(GlobalInfo::g_MusicVolume);
    if (Slider* s = RowSlider(m_BtnSettingSound))
        s->SetValueWithoutNotify(GlobalInfo::g_SoundVolume);
    // Needed because the sliders were set silently, so no change handler has passed the volumes to
    // the audio sources.
    SetVolumeMusicSound();
    OnBtnSoundClick(false);
    // Only a start-up may start the menu music, set the control modes and put a car on display for
    // the photographs.
    if (m_StartUpSequence) {
        OnBtnMusicClick(false);
        if (CarManager* cars = CarManager::Instance()) {
            cars->SwitchAccelerationControls(static_cast<int>(GlobalInfo::g_AccelerationControl));
            cars->SwitchSteeringControls(static_cast<int>(GlobalInfo::g_SteerControl));
        }
        // The first car is put on display before the flags below mark the photographs as under
        // way.
        CarDisplayForSelection(EnumCarDisplay::ID, 0);
        Starting = true;
        StartingTyres = true;
        // ThumbnailsTaken returns 0 until this is set. Without it, the two flags above being false
        // before the start would count as finished, and the loading bar would begin full.
        m_CaptureBegun = true;
    } else {
        // A drive is already under way with its own music and modes.
        Tint(m_BtnSettingMusic, GlobalInfo::g_MusicOn);
    }
    if (GameManager* game = GameManager::Instance()) game->SetLastRewardDateTimeStatus();
    SetEnvironmentLockStatus();
    Ui::SetChildText(m_Money, {2, 1}, Format::Int(GlobalInfo::g_Money) + "$");
    Ui::SetChildText(m_Money, {0, 1}, Format::F1(GlobalInfo::g_TotalDistanceCovered) + "Km");
    Ui::SetChildText(m_Money, {1, 0}, Format::Int(GlobalInfo::g_Coins));
    // With notice, so the value beside the slider shows it; it stores the same density.
    if (m_sldrTrafficDensity)
        m_sldrTrafficDensity->setValue(static_cast<float>(GlobalInfo::g_TrafficDensity));
}

void MenuManager::SetMainMenuCarAcheivemntText() {
    CarManager* cars = CarManager::Instance();
    // The text stays as it was when there is no selected car to read from.
    if (!m_MainMenuCarAcheivemnetText || !cars || !cars->m_selectedCar) return;
    const Car& car = *cars->m_selectedCar;
    m_MainMenuCarAcheivemnetText->text = "Max Distance: " + Format::F1(car.m_Milleage) +
                                         "KM\nMax Close Calls: " + Format::Int(car.m_CloseCalls) +
                                         "\nHighest Speed: " + Format::F1(car.m_TopSpeedDriven) +
                                         "Km/h";
}

// Puts the road material on the chassis, the counterpart of SetShaderGarage. Both set the shared
// material, so the chassis uses the same object whose colour the paint code changes, and a new
// paint shows without another swap.
void MenuManager::setShaderGamePlay() {
    CarManager* cars = CarManager::Instance();
    Car* car = cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
    if (!car || !car->m_CarFull || !car->m_CarChasis) return;
    if (auto* r = car->m_CarChasis->GetComponent<MeshRenderer>())
        r->setSharedMaterial(car->m_BodyColor);
}

void MenuManager::SetShaderGarage() {
    CarManager* cars = CarManager::Instance();
    Car* car = cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
    // A car with no garage material keeps the one it is wearing.
    if (!car || !car->m_CarFull || !car->m_CarChasis || !car->m_GarageBodyColor) return;
    if (auto* r = car->m_CarChasis->GetComponent<MeshRenderer>())
        r->setSharedMaterial(car->m_GarageBodyColor);
}
