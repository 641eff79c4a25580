#include "scene/game_scene.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/scene.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "scene/car_builder.hpp"
#include "scene/driving_screen.hpp"
#include "scene/sound_bank.hpp"
#include "traffic/traffic_manager.hpp"

#include <map>

namespace {
template <class T> T* Controller(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name)->AddComponent<T>();
}

AudioSource* Source(Scene& scene, const std::string& name, Transform* parent, bool loop) {
    auto* source = scene.CreateGameObject(name, parent)->AddComponent<AudioSource>();
    source->setLoop(loop);
    return source;
}

// Behind and above the car, looking down the road.
void BuildCameraAndLight(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("GamePlayCamera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 3.0f, -6.5f});
    cam->transform()->setEulerAngles({12, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.72f, 0.9f, 1);

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.1f;
}
} // namespace

void BuildAudioSources(Scene& scene, SoundsManager& sounds) {
    Transform* audio = scene.CreateGameObject("Audio")->transform();
    sounds.m_MusicSource = Source(scene, "MusicSource", audio, true);
    sounds.m_SoundSource = Source(scene, "SoundSource", audio, false);
    sounds.m_SoundSourceForHornFencecrash = Source(scene, "HornFenceSource", audio, false);
}

void FillSoundTables(SoundsManager& sounds, const SoundContent& content) {
    // Several rows may name one clip: make each clip once.
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    auto clip = [&](const std::string& name) {
        auto& slot = clips[name];
        if (!slot) slot = SoundBank::MakeClip(name);
        return slot;
    };
    sounds.m_Sounds.clear();
    for (const auto& row : content.sounds)
        sounds.m_Sounds.push_back({row.type, clip(row.clip)});
    sounds.m_Musics.clear();
    for (const auto& row : content.musics)
        sounds.m_Musics.push_back({row.type, clip(row.clip)});
}

void BuildGameScene(Scene& scene, const GameContent& content) {
    Controller<GlobalInfo>(scene, "GlobalInfo");
    Controller<GameManager>(scene, "GameManager");
    auto* menu = Controller<MenuManager>(scene, "MenuManager");
    auto* sounds = Controller<SoundsManager>(scene, "SoundsManager");
    Controller<PlayerPrefsManager>(scene, "PlayerPrefsManager");
    auto* cars = Controller<CarManager>(scene, "CarManager");
    Controller<TrafficManager>(scene, "TrafficManager");

    BuildCameraAndLight(scene);
    BuildAudioSources(scene, *sounds);
    FillSoundTables(*sounds, content.sounds);
    BuildDrivingScreen(scene, *menu, *cars);

    Transform* carsParent = scene.CreateGameObject("PlayerCars")->transform();
    cars->m_CarsList = BuildPlayerCars(scene, content.cars, carsParent);
}
