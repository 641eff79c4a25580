#include "support/harness.hpp"

#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/backends/headless/headless_renderer.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/gui/gui.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

#include <cmath>

namespace {
// Built on first use and shared by all harnesses. Engines only borrow it, and the destructor
// detaches it again.
HeadlessRenderer& SharedHeadlessRenderer() {
    static HeadlessRenderer renderer;
    return renderer;
}
} // namespace

Harness::Harness(SceneBuilder builder, uint32_t seed) {
    Engine::ResetRunState();
    Debug::Clear();
    Application::Reset();
    Application::SetHeadless(true);
    AudioSystem::Get().SetDevice(nullptr);
    AudioSystem::Get().nullDevice()->KeepEvents(true); // what the tests read of the sound
    Random::InitState(seed);
    m_engine.SetRenderer(&SharedHeadlessRenderer());
    m_engine.Load(std::move(builder));
}

Harness::~Harness() {
    m_engine.SetRenderer(nullptr);
    InputFeed::Reset();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        m_engine.Frame(kFrameTime);
}

void Harness::StepSeconds(float seconds) {
    // The small subtraction keeps rounding error from adding a frame: 0.5 s should give 30, but a
    // quotient of 30.00001 would round up to 31. 0.51 s gives 30.6 and so 31 frames.
    Step(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4f)));
}

void Harness::TouchDown(int finger, Vector2 pos) {
    InputFeed::TouchDown(finger, pos);
}
void Harness::TouchMove(int finger, Vector2 pos) {
    InputFeed::TouchMove(finger, pos);
}
void Harness::TouchUp(int finger, Vector2 pos) {
    InputFeed::TouchUp(finger, pos);
}
void Harness::SetAcceleration(Vector3 a) {
    InputFeed::SetAcceleration(a);
}
void Harness::Key(KeyCode key, bool down) {
    InputFeed::Key(key, down);
}

GameObject* Harness::FindPath(const std::string& path) const {
    return m_engine.scene().FindPath(path);
}

Button* Harness::FindButton(const std::string& path) const {
    GameObject* g = FindPath(path);
    if (!g || !g->activeInHierarchy()) return nullptr;
    Button* b = g->GetComponent<Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

bool Harness::PressButton(const std::string& path) {
    Button* b = FindButton(path);
    return b && b->Click();
}

// Releasing skips the active and interactable checks that pressing makes, so a control hidden or
// disabled while held can still be let go.
bool Harness::HoldButton(const std::string& path, bool down) {
    if (!down) {
        GameObject* g = FindPath(path);
        Button* b = g ? g->GetComponent<Button>() : nullptr;
        if (!b) return false;
        b->Release(true);
        return true;
    }
    Button* b = FindButton(path);
    return b && b->Press();
}

const std::vector<std::string>& Harness::Log() const {
    return Debug::Lines();
}

NullAudioDevice& Harness::Audio() const {
    return *AudioSystem::Get().nullDevice();
}
