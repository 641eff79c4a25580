#include "support/test_scene.hpp"
#include "support/game_state.hpp"

#include "platform/prefs.hpp"
#include "platform/render/screen.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/screens.hpp"
#include "support/test_car.hpp"

#include <cmath>
#include <vector>

namespace {
// Makes a quiet sine tone at 8000 samples a second: 0.5 s gives 4000 samples, and 0.05 radians a
// sample is about 64 Hz. Tests tell clips apart by name, not by sound.
std::shared_ptr<AudioClip> NamedClip(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(0.05f * i);
    return AudioClip::Create(name, std::move(samples), 8000);
}

template <class T> T* Controller(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name)->AddComponent<T>();
}
} // namespace

// The strings copy the enum's spelling exactly, because they become the clip names that tests
// compare. Without a default case the compiler can warn when a new value is not handled; a value
// outside the enum gives "?".
const char* SoundName(EnumSounds sound) {
    switch (sound) {
    case EnumSounds::BUTTON:
        return "BUTTON";
    case EnumSounds::ACHEIVMENT:
        return "ACHEIVMENT";
    case EnumSounds::CAR_ACCELEARATE:
        return "CAR_ACCELEARATE";
    case EnumSounds::CAR_SKIT:
        return "CAR_SKIT";
    case EnumSounds::COLLISION_WITH_CAR:
        return "COLLISION_WITH_CAR";
    case EnumSounds::COLLISION_WITH_SIDE:
        return "COLLISION_WITH_SIDE";
    case EnumSounds::ACC_SEDAN:
        return "ACC_SEDAN";
    case EnumSounds::ACC_HATCH_BACK:
        return "ACC_HATCH_BACK";
    case EnumSounds::ACC_OFF_ROAD:
        return "ACC_OFF_ROAD";
    case EnumSounds::ACC_JEEP:
        return "ACC_JEEP";
    case EnumSounds::ACC_SPORTS:
        return "ACC_SPORTS";
    case EnumSounds::HORN_SEDAN:
        return "HORN_SEDAN";
    case EnumSounds::HORN_HATCH_BACK:
        return "HORN_HATCH_BACK";
    case EnumSounds::HORN_OFF_ROAD:
        return "HORN_OFF_ROAD";
    case EnumSounds::HORN_JEEP:
        return "HORN_JEEP";
    case EnumSounds::HORN_SPORTS:
        return "HORN_SPORTS";
    case EnumSounds::FROM_PARAMETER:
        return "FROM_PARAMETER";
    case EnumSounds::NONE:
        return "NONE";
    case EnumSounds::CAR_SKITShort:
        return "CAR_SKITShort";
    case EnumSounds::CLOSE_CALL:
        return "CLOSE_CALL";
    case EnumSounds::CarChange:
        return "CarChange";
    case EnumSounds::TyreChange:
        return "TyreChange";
    case EnumSounds::PaintChange:
        return "PaintChange";
    case EnumSounds::Three21Go:
        return "Three21Go";
    }
    return "?";
}

const char* MusicName(EnumMusic music) {
    switch (music) {
    case EnumMusic::NONE:
        return "NONE";
    case EnumMusic::MENU:
        return "MENU";
    case EnumMusic::GAMEPLAY:
        return "GAMEPLAY";
    case EnumMusic::FROM_PARAMETER:
        return "FROM_PARAMETER";
    }
    return "?";
}

// The managers come first because the later steps need them: the audio sources attach to
// out.sounds, and the interface is built from out.menu and out.cars.
void BuildTestScene(Scene& scene, TestScene& out) {
    Controller<GlobalInfo>(scene, "GlobalInfo");
    out.game = Controller<GameManager>(scene, "GameManager");
    out.menu = Controller<MenuManager>(scene, "MenuManager");
    out.sounds = Controller<SoundsManager>(scene, "SoundsManager");
    out.prefs = Controller<PlayerPrefsManager>(scene, "PlayerPrefsManager");
    out.cars = Controller<CarManager>(scene, "CarManager");
    out.traffic = Controller<TrafficManager>(scene, "TrafficManager");

    BuildAudioSources(scene, *out.sounds);
    // Every sound that names a clip; the requests FROM_PARAMETER and NONE have none.
    for (int i = 0; i <= static_cast<int>(EnumSounds::Three21Go); ++i) {
        // Relies on the enum running from 0 to Three21Go without gaps. A sound added after
        // Three21Go would get no clip unless the loop's end moves too.
        auto sound = static_cast<EnumSounds>(i);
        if (sound == EnumSounds::FROM_PARAMETER || sound == EnumSounds::NONE) continue;
        out.sounds->m_Sounds.push_back({sound, NamedClip(SoundName(sound), 0.5f)});
    }
    for (EnumMusic music : {EnumMusic::MENU, EnumMusic::GAMEPLAY})
        out.sounds->m_Musics.push_back({music, NamedClip(MusicName(music), 4.0f)});

    BuildInterface(scene, *out.menu, *out.cars);
    // A driving scene: the tests start their runs themselves.
    out.menu->m_StartUpSequence = false;
    Transform* parent = scene.CreateGameObject("PlayerCars")->transform();
    out.cars->m_CarsList = BuildTestCars(scene, parent);
    // Index 0 is the unlocked sedan, so tests begin with a car the player may drive.
    out.cars->m_selectedCar = out.cars->m_CarsList[0];
    out.cars->m_selectedCar->m_CarFull->SetActive(true);
}

void TestSceneTest::SetUp() {
    ResetGameState();
    h = std::make_unique<Harness>([this](Scene& scene) { BuildTestScene(scene, t); });
    // One frame so every component has started.
    h->Step();
    h->Audio().ClearEvents();
}

void TestSceneTest::TearDown() {
    h.reset();
    ResetGameState();
}

// Controls are chosen before InitializeParams and the Playing menu, so the run begins with them in
// force.
void TestSceneTest::StartRun(enumAccelerationControls accel, enumSteeringControls steer) {
    t.cars->SwitchAccelerationControls(static_cast<int>(accel));
    t.cars->SwitchSteeringControls(static_cast<int>(steer));
    t.cars->InitializeParams();
    t.menu->SelectMenu(EnumMenus::Playing);
}

// A missing source and a source without a clip give the same answer, so callers need not test for
// either.
std::string TestSceneTest::ClipOf(const AudioSource* source) {
    return source && source->clip() ? source->clip()->name() : "";
}

// All three values must match exactly; an empty clip name is compared like any other and is no
// wildcard.
int TestSceneTest::Events(AudioEvent::Kind kind, const std::string& source,
                          const std::string& clip) {
    int count = 0;
    for (const AudioEvent& e : h->Audio().events())
        if (e.kind == kind && e.source == source && e.clip == clip) ++count;
    return count;
}
