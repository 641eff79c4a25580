// Drives the selected car as a player would: throttle in manual mode, a brake now and then,
// and lane changes with the controls of the steering mode in force. It watches the road ahead
// with rays of its own (what a driver sees: which lanes hold a car, how far, closing how fast),
// changes lane to pass, sounds the horn at a slow car ahead, and brakes when boxed in. It
// presses the driving screen's buttons, tilts the device and turns the on-screen wheel with a
// finger, through the same paths a player's input takes; it never touches the traffic. Its own
// random numbers leave the game's sequence alone.
#pragma once

#include "platform/scene.hpp"

#include <array>
#include <cstdint>
#include <random>

class Button;

class Autopilot : public ComponentOf<Autopilot> {
public:
    explicit Autopilot(uint32_t seed = 1) : m_random(seed) {}

    void Update() override;

    // The lane centre the car is heading for.
    float targetX() const { return m_targetX; }

private:
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(m_random);
    }
    void ReleaseAll();
    void Throttle(bool manual);
    void Brake(float dt);
    // What the driver sees of each lane: the nearest car ahead of the own car's rear and how
    // fast the gap to it closes.
    void LookAtRoad(float dt);
    void ChooseLane(float dt);
    void Horn(float dt);
    bool BoxedIn() const;
    void Steer(float dt);
    void SteerButtons(float error);
    void SteerTilt(float error);
    void SteerWheel(float error);
    void Hold(Button* button, bool& held, bool down);

    std::mt19937 m_random;
    float m_targetX = 0.0f;
    int m_targetLane = -1;
    std::array<float, 4> m_gap{1000, 1000, 1000, 1000}; // metres from the own front to a car ahead
    std::array<float, 4> m_closing{};                   // metres per second the gap shrinks
    std::array<bool, 4> m_besideFree{};
    float m_untilLook = 0.0f; // a driver needs a moment to react
    float m_hornLeft = 0.0f, m_untilHorn = 0.0f;
    bool m_hornHeld = false;
    float m_untilLaneChange = 3.0f;
    float m_untilBrake = 8.0f;
    float m_brakeLeft = 0.0f;
    bool m_throttleHeld = false, m_brakeHeld = false, m_leftHeld = false, m_rightHeld = false;
    bool m_wheelTouched = false;
    Vector2 m_fingerAt{0, 0};
    bool m_tilting = false;
};
