/*
 * Gives each player-car test its own scene and keeps raw pointers to the controllers in it. SetUp
 * clears the game's global state before the scene is built, and TearDown drops the harness before
 * clearing it again, so one test does not inherit the modes and flags of another. StartRun then
 * has to come before any driving.
 */
#include "player_car/driving_fixture.hpp"

#include "persistence/player_prefs_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "support/game_state.hpp"
#include "support/test_scene.hpp"

void DrivingTest::SetUp() {
    ResetGameState();
    h = std::make_unique<Harness>([this](Scene& scene) {
        TestScene t;
        BuildTestScene(scene, t);
        game = t.game;
        menu = t.menu;
        sounds = t.sounds;
        cars = t.cars;
        traffic = t.traffic;
    });
}

void DrivingTest::TearDown() {
    h.reset();
    ResetGameState();
}

void DrivingTest::StartRun(enumAccelerationControls accel, enumSteeringControls steer) {
    // The switches read None (2) as "next mode", so no steering is put in force directly.
    cars->SwitchAccelerationControls(static_cast<int>(accel));
    if (steer == enumSteeringControls::None)
        GlobalInfo::g_SteerControl = steer;
    else
        cars->SwitchSteeringControls(static_cast<int>(steer));
    // Comes after the switches: setting a mode leaves the acceleration state alone, and this call
    // picks the state for it.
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
