// The test scene of the run loop, the menus and the sounds: every controller, the real driving
// screen, the three audio sources on the null device with a clip per sound and track (each named
// after its member, so the audio record reads plainly), and the two test cars with the first one
// selected and shown.
#pragma once

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/audio.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "support/harness.hpp"
#include "traffic/traffic_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct TestScene {
    GameManager* game = nullptr;
    MenuManager* menu = nullptr;
    SoundsManager* sounds = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    CarManager* cars = nullptr;
    TrafficManager* traffic = nullptr;
};

void BuildTestScene(Scene& scene, TestScene& out);

// The member name a test clip carries ("CAR_SKIT", "MENU").
const char* SoundName(EnumSounds sound);
const char* MusicName(EnumMusic music);

// A fresh test scene per test, with the process-wide state and the preferences cleared.
class TestSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the modes in force, prepares the selected car and opens the driving screen, as
    // choosing an environment does.
    void StartRun(enumAccelerationControls accel = enumAccelerationControls::Auto,
                  enumSteeringControls steer = enumSteeringControls::ButtonControls);
    void Step(int frames = 1) { h->Step(frames); }

    Car& car() { return *t.cars->m_selectedCar; }
    AudioSource* MainSource() { return t.sounds->m_SoundSource; }
    AudioSource* HornSource() { return t.sounds->m_SoundSourceForHornFencecrash; }
    AudioSource* MusicSource() { return t.sounds->m_MusicSource; }
    // The name of a source's current clip, "" for none.
    static std::string ClipOf(const AudioSource* source);
    // Audio events of one kind on a source ("SoundSource", "HornFenceSource", "MusicSource")
    // whose clip is `clip`, since the record was last cleared.
    int Events(AudioEvent::Kind kind, const std::string& source, const std::string& clip);

    std::unique_ptr<Harness> h;
    TestScene t;
};
