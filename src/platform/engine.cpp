/*
 * Drives one scene through each frame and connects it to the process-wide services. Input and SDK
 * answers are delivered before the scene updates, so game code sees them in the same frame;
 * drawing comes last and shows the finished state. The active scene, current renderer and
 * scheduler are shared by the whole process, so the engine sets them on entry and withdraws them
 * when destroyed.
 */
#include "platform/engine.hpp"

#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scheduler.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/time.hpp"
#include "platform/ui/event_system.hpp"

namespace {
// Touches (the desktop's mouse arrives as finger 0) become the interface's pointer events.
void RoutePointers(EventSystem& events) {
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            events.PointerDown(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
            events.PointerMove(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
            events.PointerUp(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled:
            events.PointerCancel(t.fingerId);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
}
} // namespace

Engine::Engine() {
    Scene::SetActive(&m_scene);
}

Engine::~Engine() {
    // Withdrawn only if still this engine's own, so a renderer set since by someone else stays.
    if (Renderers::Current() == m_renderer) Renderers::Set(nullptr);
    // The scene member is destroyed after this body, so pending calls are dropped while its
    // objects still exist.
    Scheduler::Get().Clear();
    if (Scene::Active() == &m_scene) Scene::SetActive(nullptr);
}

void Engine::Load(SceneBuilder builder) {
    Scene::SetActive(&m_scene);
    m_scene.Load(std::move(builder));
}

void Engine::ResetRunState() {
    Time::Reset();
    Scheduler::Get().Clear();
    InputFeed::Reset();
    GuiPass::Reset();
    MainThreadQueue::Get().Clear();
}

void Engine::SetRenderer(IRenderer* renderer) {
    m_renderer = renderer;
    Renderers::Set(renderer);
}

void Engine::Frame(float rawSeconds) {
    Scene::SetActive(&m_scene);
    Time::BeginFrame(rawSeconds);
    // Needs Time::BeginFrame first, as it reads the new frame's delta.
    InputFeed::BeginFrame(Time::unscaledDeltaTime());
    RoutePointers(m_scene.Service<EventSystem>());
    // SDK answers, which may have come from other threads, reach the game here.
    Sdks::Pump(Time::unscaledDeltaTime());

    m_scene.RunUpdate();
    Scheduler::Get().RunDue();
    m_scene.Service<PhysicsWorld>().Step();
    m_scene.RunLateUpdate();
    GuiPass::Run(m_scene);

    AudioSystem::Get().Update(Time::unscaledDeltaTime());
    m_scene.EndOfFrame();
    // Between frames, so no component is freed while one of its own calls runs.
    if (Application::TakeReloadRequest()) m_scene.Reload();
    // Drawn after any reload, so the picture shows the new scene.
    if (m_renderer) m_renderer->RenderFrame(m_scene);
}
