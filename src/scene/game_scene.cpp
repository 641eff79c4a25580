/*
 * Assembles the whole playable scene in one pass and wraps that pass in two builders, one that
 * opens at the menus and one that starts a drive. BuildGameScene makes the controllers first, then
 * hands pointers to them to the builders of world, interface, garage, cars and traffic, which fill
 * in their fields. Later steps read what earlier ones stored, so the order of calls matters. The
 * synthesised sound clips are kept across builds, and everything else is wired to the scene passed
 * in.
 */
#include "scene/game_scene.hpp"

#include "game_flow/collision_script.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_focus.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/audio.hpp"
#include "platform/scene.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/animation_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/desktop_controls.hpp"
#include "presentation/sounds_manager.hpp"
#include "presentation/ui_animation_manager.hpp"
#include "scene/assets/game_sounds.hpp"
#include "scene/car_builder.hpp"
#include "scene/environment_builder.hpp"
#include "scene/garage_builder.hpp"
#include "scene/screens/screens.hpp"
#include "scene/start_menu_set.hpp"
#include "scene/traffic_builder.hpp"
#include "scene/world_builder.hpp"
#include "services/app_services_manager.hpp"
#include "services/my_ads_manager.hpp"
#include "services/play_services_manager.hpp"
#include "services/service_settings.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"
#include "world/start_menu_anims.hpp"

#include <map>
#include <memory>

namespace {
// Creates the object without a parent and returns the new component, so the caller can go on to
// set its fields.
template <class T> T* Controller(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name)->AddComponent<T>();
}

AudioSource* Source(Scene& scene, const std::string& name, Transform* parent, bool loop) {
    auto* source = scene.CreateGameObject(name, parent)->AddComponent<AudioSource>();
    source->setLoop(loop);
    return source;
}

// The advertising and game-services controllers outlive scene reloads: a reload keeps the ones
// already there.
void BuildServices(Scene& scene) {
    const ServiceSettings settings;
    // Seven placements draw on four configured ids: banner, interstitial and rewarded each serve
    // two, app-open one. The ids are set only when the controller is created, so one that is
    // already there keeps its own.
    if (!scene.FindObjectOfType<MyAdsManager>(true)) {
        auto* ads = Controller<MyAdsManager>(scene, "MyAdsManager");
        ads->adUnitIdBanner = settings.adUnitIdBanner;
        ads->adUnitIdBannerQuit = settings.adUnitIdBanner;
        ads->adUnitIdInterstitialPause = settings.adUnitIdInterstitial;
        ads->adUnitIdInterstitialGameover = settings.adUnitIdInterstitial;
        ads->adUnitIdRewardedCash = settings.adUnitIdRewarded;
        ads->adUnitIdRewardedContinue = settings.adUnitIdRewarded;
        ads->adUnitIdAppOpen = settings.adUnitIdAppOpen;
    }
    if (!scene.FindObjectOfType<PlayServicesManager>(true))
        Controller<PlayServicesManager>(scene, "PlayServicesManager")->m_LeaderBoardId =
            settings.leaderboardId;
    Controller<AppServicesManager>(scene, "AppServicesManager");
}
} // namespace

// Only the music source loops. The horn and fence sounds have a source apart from the other
// effects.
void BuildAudioSources(Scene& scene, SoundsManager& sounds) {
    Transform* audio = scene.CreateGameObject("Audio")->transform();
    sounds.m_MusicSource = Source(scene, "MusicSource", audio, true);
    sounds.m_SoundSource = Source(scene, "SoundSource", audio, false);
    sounds.m_SoundSourceForHornFencecrash = Source(scene, "HornFenceSource", audio, false);
}

void FillSoundTables(SoundsManager& sounds, const SoundContent& content) {
    // Several rows may name one clip, and a reload asks again: synthesise each clip once.
    // Clips never change once made, so every scene may share them.
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // Looking up a new name inserts an empty slot, which is then filled through the reference. If
    // two rows name the same clip, the first synthesises it and the second gets the same shared
    // pointer.
    auto clip = [&](const std::string& name) {
        auto& slot = clips[name];
        if (!slot) slot = Assets::MakeSoundClip(name);
        return slot;
    };
    // Emptied first, so filling the same manager twice replaces its rows instead of doubling them.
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
    Controller<MenuFocus>(scene, "MenuFocus");
    auto* sounds = Controller<SoundsManager>(scene, "SoundsManager");
    Controller<PlayerPrefsManager>(scene, "PlayerPrefsManager");
    auto* cars = Controller<CarManager>(scene, "CarManager");
    auto* traffic = Controller<TrafficManager>(scene, "TrafficManager");
    BuildServices(scene);

    Camera* camera = BuildCameraAndLight(scene);
    auto* cameras = Controller<CamerasManager>(scene, "CamerasManager");
    cameras->m_GamePlayCamera = camera;
    GameObject* world = BuildWorld(scene);
    auto* environments = Controller<EnvironmentManager>(scene, "EnvironmentManager");
    // Needs the finished world, because the ground strips and road are looked up under it by name.
    BuildEnvironments(scene, *environments, content.environments, world, camera);
    BuildAudioSources(scene, *sounds);
    FillSoundTables(*sounds, content.sounds);
    // The car count comes from the content because m_CarsList is not filled until further down.
    BuildInterface(scene, *menu, *cars, content.links, static_cast<int>(content.cars.size()));

    Transform* carsParent = scene.CreateGameObject("PlayerCars")->transform();
    // Must come before the player's cars, which take their tyres from it. The pointer to
    // garage.tyres refers to a local and is valid only until this function returns.
    const GarageParts garage = BuildGarage(scene, *menu, *cars, *cameras);
    environments->m_Garage = garage.garage;
    cars->m_CarsList = BuildPlayerCars(scene, content.cars, carsParent, &garage.tyres);
    // Reads m_CarsList, so the cars must be built by now, and m_MenuStart must already be set.
    menu->m_MainMenuCarAcheivemnetText =
        BuildStartMenuSet(scene, *environments, menu->m_MenuStart, cars->m_CarsList).carStatistics;
    for (const auto& car : cars->m_CarsList)
        car->m_CarFull->AddComponent<CollisionScript>();
    BuildTraffic(scene, content.traffic, *traffic);

    // Last: the animations move objects every builder above has made.
    AttachAnimations(scene, content.animations,
                     *Controller<UIAnimationManager>(scene, "UIAnimationManager"),
                     *Controller<AnimationManager>(scene, "AnimationManager"));
    // Not reached if attaching an animation throws, so a scene with a missing animation target is
    // never marked complete.
    scene.MarkComplete();
}

SceneBuilder GameSceneBuilder(const GameContent& content, std::optional<EnumMenus> menu) {
    // The screen asked for opens once per launch: a replay reloads the scene, and the player
    // then expects the start menu.
    auto pending = std::make_shared<std::optional<EnumMenus>>(menu);
    // The shared pointer lets every copy of this builder see the same pending menu. With a menu
    // given, the first build passes it on and empties it; the second finds nothing and leaves
    // m_MenuAfterStartUp alone. The content is held by reference.
    return [&content, pending](Scene& scene) {
        BuildGameScene(scene, content);
        if (*pending)
            if (MenuManager* m = MenuManager::Instance()) m->m_MenuAfterStartUp = **pending;
        pending->reset();
        scene.CreateGameObject("Desktop")->AddComponent<DesktopControls>();
    };
}

SceneBuilder DriveSceneBuilder(const GameContent& content, const QuickRunChoices& choices,
                               bool autopilot) {
    // The choices are copied into the builder and never used up, so each rebuild starts a drive
    // with the same ones, unlike the one-time menu above.
    return [&content, choices, autopilot](Scene& scene) {
        BuildGameScene(scene, content);
        GameObject* desktop = scene.CreateGameObject("Desktop");
        desktop->AddComponent<QuickRunStarter>(choices);
        if (autopilot) desktop->AddComponent<Autopilot>(1);
        desktop->AddComponent<DesktopControls>();
    };
}
