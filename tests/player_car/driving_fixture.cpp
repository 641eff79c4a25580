#include "player_car/driving_fixture.hpp"

#include "persistence/player_prefs_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "scene/driving_screen.hpp"
#include "scene/game_scene.hpp"
#include "support/test_car.hpp"

#include <cmath>
#include <vector>

namespace {

// A clip per sound the car plays, named after the sound so the audio record reads plainly.
std::shared_ptr<AudioClip> TestClip(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(0.2f * i);
    return AudioClip::Create(name, std::move(samples), 8000);
}

void FillTestSounds(SoundsManager& sounds) {
    const std::pair<EnumSounds, const char*> rows[] = {
        {EnumSounds::BUTTON, "BUTTON"},
        {EnumSounds::CAR_SKIT, "CAR_SKIT"},
        {EnumSounds::CAR_SKITShort, "CAR_SKITShort"},
        {EnumSounds::ACC_SEDAN, "ACC_SEDAN"},
        {EnumSounds::ACC_SPORTS, "ACC_SPORTS"},
        {EnumSounds::HORN_SEDAN, "HORN_SEDAN"},
        {EnumSounds::HORN_SPORTS, "HORN_SPORTS"},
        {EnumSounds::CarChange, "CarChange"},
        {EnumSounds::TyreChange, "TyreChange"},
        {EnumSounds::Three21Go, "Three21Go"},
    };
    for (const auto& [type, name] : rows)
        sounds.m_Sounds.push_back({type, TestClip(name, 0.5f)});
}

template <class T> T* Controller(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name)->AddComponent<T>();
}

} // namespace

void DrivingTest::SetUp() {
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::DeleteAll();
    Screen::Reset();
    h = std::make_unique<Harness>([this](Scene& scene) {
        Controller<GlobalInfo>(scene, "GlobalInfo");
        game = Controller<GameManager>(scene, "GameManager");
        menu = Controller<MenuManager>(scene, "MenuManager");
        sounds = Controller<SoundsManager>(scene, "SoundsManager");
        Controller<PlayerPrefsManager>(scene, "PlayerPrefsManager");
        cars = Controller<CarManager>(scene, "CarManager");
        traffic = Controller<TrafficManager>(scene, "TrafficManager");
        BuildAudioSources(scene, *sounds);
        FillTestSounds(*sounds);
        BuildDrivingScreen(scene, *menu, *cars);
        Transform* parent = scene.CreateGameObject("PlayerCars")->transform();
        cars->m_CarsList = BuildTestCars(scene, parent);
        cars->m_selectedCar = cars->m_CarsList[0];
        cars->m_selectedCar->m_CarFull->SetActive(true);
    });
}

void DrivingTest::TearDown() {
    h.reset();
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::DeleteAll();
}

void DrivingTest::StartRun(enumAccelerationControls accel, enumSteeringControls steer) {
    // The switches read None (2) as "next mode", so no steering is put in force directly.
    cars->SwitchAccelerationControls(static_cast<int>(accel));
    if (steer == enumSteeringControls::None)
        GlobalInfo::g_SteerControl = steer;
    else
        cars->SwitchSteeringControls(static_cast<int>(steer));
    cars->InitializeParams();
    menu->SelectMenu(EnumMenus::Playing);
}

int DrivingTest::OneShots(const std::string& source, EnumSounds sound) {
    auto clip = Clip(sound);
    int count = 0;
    for (const AudioEvent& e : h->Audio().events())
        if (e.kind == AudioEvent::Kind::OneShot && e.source == source && clip &&
            e.clip == clip->name())
            ++count;
    return count;
}
