// Headless test harness: builds a scene from a builder and steps the real engine frame loop at a
// fixed frame time, with touches, keys and the accelerometer fed as a player would.
#pragma once

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/scene.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Button;
class NullAudioDevice;

class Harness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Resets time, the scheduler, input, the log and the audio record; seeds the random numbers;
    // loads the scene on the null audio device and the headless renderer.
    explicit Harness(SceneBuilder builder, uint32_t seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Scene& scene() { return m_engine.scene(); }
    Engine& engine() { return m_engine; }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of frame time has passed.
    void StepSeconds(float seconds);

    // Touch and pointer input, in screen pixels with the origin at the bottom left.
    void TouchDown(int finger, Vector2 pos);
    void TouchMove(int finger, Vector2 pos);
    void TouchUp(int finger, Vector2 pos);
    void SetAcceleration(Vector3 a);
    void Key(KeyCode key, bool down);

    // An object by path from a root object ("Canvas/Gameplay/BtnPause"), active or not.
    GameObject* FindPath(const std::string& path) const;
    // Clicks the button at `path` as a player would (press, release inside); false when there is
    // no active, interactable button there.
    bool PressButton(const std::string& path);
    // Press or release a hold control (accelerate, brake, steering buttons, horn).
    bool HoldButton(const std::string& path, bool down);

    const std::vector<std::string>& Log() const;
    NullAudioDevice& Audio() const;

private:
    Button* FindButton(const std::string& path) const;
    Engine m_engine;
};
