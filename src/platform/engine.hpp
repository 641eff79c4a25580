// The frame loop: one scene, stepped frame by frame in a fixed order of phases.
#pragma once

#include "platform/scene/scene.hpp"

class IRenderer;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return m_scene; }
    const Scene& scene() const { return m_scene; }
    // Builds the scene; it also becomes the active scene.
    void Load(SceneBuilder builder);

    // One frame that lasted `rawSeconds` (clamped by Time):
    // input, time, Update, delayed calls and routines, physics contacts, LateUpdate, the GUI
    // pass, audio, end of frame (destroyed objects are freed, a requested reload happens), then
    // the renderer draws.
    void Frame(float rawSeconds);

    // Not owned; null draws nothing.
    void SetRenderer(IRenderer* renderer);

    // The process-wide state a new run starts from: time at zero, no delayed calls or
    // routines, no input held, no GUI state, no SDK callbacks waiting. Runners, tests and
    // benchmarks call it before Load.
    static void ResetRunState();

private:
    Scene m_scene;
    IRenderer* m_renderer = nullptr;
};
