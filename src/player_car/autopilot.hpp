// Drives the selected car as a player would: throttle in manual mode, a brake now and then,
// and lane changes with the controls of the steering mode in force. It watches the road ahead
// with rays of its own (what a driver sees: which lanes hold a car, how far, closing how fast,
// and what reaches into its own path), changes lane to pass, now and then shaves past a car for
// a close call, keeps out of the oncoming lanes of two-way traffic, gets out of the way of a car
// coming over, sounds the horn at a slow car ahead, and brakes in time to what it closes on. It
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
    // Without `closePasses` it keeps to the lane centres: the passes it meets are the ones any
    // driver meets (the close-call figures compare the two).
    explicit Autopilot(uint32_t seed = 1, bool closePasses = true)
        : m_random(seed), m_closePasses(closePasses) {
        m_untilLapse = NextLapse();
    }

    void Update() override;

    // The lane centre the car is heading for.
    float targetX() const { return m_targetX; }

private:
    // Seconds between two lapses of attention, and how long one lasts.
    static constexpr float kLapseEvery[2] = {25.0f, 50.0f};
    static constexpr float kLapseFor[2] = {0.6f, 1.6f};
    static constexpr float kLapseGrowth = 0.6f;

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(m_random);
    }
    float NextLapse() { return Uniform(kLapseEvery[0], kLapseEvery[1]); }
    // Whether the mind is elsewhere this frame.
    bool Lapse(float dt);
    void ReleaseAll();
    void Throttle(bool manual);
    void Brake(float dt);
    // What the driver sees of each lane: the nearest car ahead of the own car's rear and how
    // fast the gap to it closes.
    void LookAtRoad(float dt);
    // What is in the car's own path, a little wider than the car, where it is now: the nearest
    // car ahead, and a car coming in from one side alongside.
    void LookAlongPath(float dt);
    // Overtaking a car in a neighbouring lane it may allow, perhaps lean toward it.
    template <class Allowed> void ClosePass(int own, const Allowed& allowed);
    // A car cutting in beside: get out of its way.
    bool GiveWay();
    void ChooseLane();
    void Horn(float dt);
    bool BoxedIn() const;
    // Keeps a gap and how fast it closes up to date with what was seen this frame.
    static void Follow(float& gap, float& closing, float seen, float dt);
    void Steer(float dt);
    // The gap between the own car's side and a car alongside it, measured at the front.
    bool SideGap(int side, float& gap) const;
    void SteerButtons(float error);
    void SteerTilt(float error);
    void SteerWheel(float error);
    void Hold(Button* button, bool& held, bool down);

    std::mt19937 m_random;
    bool m_closePasses = true;
    float m_targetX = 0.0f;
    int m_targetLane = -1;
    std::array<float, 4> m_gap{1000, 1000, 1000, 1000}; // metres from the own front to a car ahead
    std::array<float, 4> m_closing{};                   // metres per second the gap shrinks
    std::array<bool, 4> m_besideFree{};
    float m_pathGap = 1000, m_pathClosing = 0;
    int m_cutInFrom = 0;    // -1 a car comes in from the left, +1 from the right
    float m_cutInAhead = 0; // how far its tail is ahead of the own car's middle
    // A close pass: the car keeps this side of its lane (-1 left, +1 right) for a while.
    int m_leanSide = 0;
    float m_leanLeft = 0;
    // Now and then the driver's mind wanders for a moment: no looking, no braking. That is how
    // a decent driver still crashes once in a while; the longer it has been at the wheel, the
    // longer the lapses.
    float m_untilLapse = 0, m_lapseLeft = 0;
    int m_lapses = 0;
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
