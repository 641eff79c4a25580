// The player-car tests drive the shared test scene (every controller, the real driving screen,
// the audio sources on the null device, the two test cars with the first one selected) with a
// few helpers of their own.
#pragma once

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/audio.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/render.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "support/harness.hpp"
#include "traffic/traffic_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the modes in force, prepares the selected car and opens the driving screen.
    void StartRun(enumAccelerationControls accel = enumAccelerationControls::Manual,
                  enumSteeringControls steer = enumSteeringControls::ButtonControls);
    void Step(int frames = 1) { h->Step(frames); }

    Car& car() { return *cars->m_selectedCar; }
    CarControls& controls() { return cars->m_selectedCar->m_Controls; }
    float& speed() { return game->m_GameSpeed; }
    float CarX() { return car().m_CarFull->transform()->position().x; }
    Transform* Wheel(int child) { return car().m_TyresParent->transform()->GetChild(child); }
    std::shared_ptr<AudioClip> Clip(EnumSounds sound) { return sounds->GetSound(sound); }
    // One-shots of a clip on a source ("SoundSource", "HornFenceSource") since the last Clear.
    int OneShots(const std::string& source, EnumSounds sound);
    Color BrakeLight() { return car().m_BrakeLight->GetColor("_EmissionColor"); }

    std::unique_ptr<Harness> h;
    GameManager* game = nullptr;
    CarManager* cars = nullptr;
    MenuManager* menu = nullptr;
    SoundsManager* sounds = nullptr;
    TrafficManager* traffic = nullptr;
};
