// One engine frame of a scene shaped like a drive: 500 objects, 60 colliders, delayed calls,
// routines and a canvas receiving touches.
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

#include <benchmark/benchmark.h>

namespace {

// Scrolls toward the player and wraps around, like traffic and scenery.
class Scroller : public ComponentOf<Scroller> {
public:
    float speed = 20.0f;
    void Update() override {
        transform()->Translate({0, 0, -speed * Time::deltaTime()}, Space::World);
        // Adds a fixed 220 instead of setting a position, so the overshoot is kept: -20.1 becomes
        // 199.9, and objects of equal speed keep their spacing.
        if (transform()->position().z < -20.0f)
            transform()->Translate({0, 0, 220.0f}, Space::World);
    }
};

class Spinner : public ComponentOf<Spinner> {
public:
    // InvokeRepeating in Start finds the method by this name, so the two strings must match.
    Spinner() { DefineMethod("Blink", &Spinner::Blink); }
    // First call after 0.1 s, then one every 0.25 s; with a spinner on each wheel, that is 160
    // repeating calls in the scene.
    void Start() override { InvokeRepeating("Blink", 0.1f, 0.25f); }
    void Update() override { transform()->Rotate({0, 0, 90.0f * Time::deltaTime()}); }
    void Blink() { ++blinks; }
    int blinks = 0;
};

class Counter : public ComponentOf<Counter> {
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// Builds in an order that matters, since the later loops fill up to a total object count. The
// player, 40 cars and 19 fences give the 60 colliders; scenery then fills up to 400 objects, and
// the canvas with its buttons up to 500.
void BuildDriveLikeScene(Scene& s) {
    GameObject* player = s.CreateGameObject("player");
    player->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
    player->AddComponent<Counter>();
    for (int i = 0; i < 40; ++i) { // traffic: moving colliders, each with a few children
        GameObject* car = s.CreateGameObject("traffic");
        // Four lanes at x = -3.3, -1.1, 1.1 and 3.3. Car 5 gets lane 1 and z = 25, so cars in one
        // lane start 20 apart.
        car->transform()->setPosition(
            {-3.3f + 2.2f * static_cast<float>(i % 4), 0, 5.0f * static_cast<float>(i)});
        car->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
        // Speeds run from 10 to 16. Neighbours in a lane differ by 4 or 3, so they catch up with
        // each other and contacts keep changing.
        car->AddComponent<Scroller>()->speed = 10.0f + static_cast<float>(i % 7);
        for (int w = 0; w < 4; ++w)
            s.CreateGameObject("wheel", car->transform())->AddComponent<Spinner>();
    }
    for (int i = 0; i < 19; ++i) { // fences and other static colliders
        GameObject* f = s.CreateGameObject("fence");
        f->transform()->setPosition({i % 2 ? 5.0f : -5.0f, 0, 10.0f * static_cast<float>(i)});
        f->AddComponent<BoxCollider>()->size = {0.2f, 1, 10};
    }
    // Bounded by the scene's count, so adding cars or fences means less scenery and the total
    // stays the same.
    while (s.objectCount() < 400)
        s.CreateGameObject("scenery")->AddComponent<Scroller>();

    GameObject* canvas = CreateUIObject(s, "Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; s.objectCount() < 500; ++i) {
        GameObject* b = CreateUIObject(s, "Button", canvas->transform());
        auto* rt = b->GetComponent<RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        // A grid of 16 to a row, 110 apart: button 17 lands at (170, 170). Button 0 is at (60,
        // 60), where BM_EngineFrame puts its touches, so the two must change together.
        rt->setAnchoredPosition({60.0f + 110.0f * static_cast<float>(i % 16),
                                 60.0f + 110.0f * static_cast<float>(i / 16)});
        rt->setSizeDelta({100, 100});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Engine::ResetRunState();
    Engine engine;
    engine.Load(BuildDriveLikeScene);
    // One frame before timing, so that first-frame work such as the Start calls stays out of the
    // figure.
    engine.Frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // A finger on a button every other frame: presses and releases go through the routing.
        if (frame % 2 == 0)
            InputFeed::TouchDown(1, {60, 60});
        else
            InputFeed::TouchUp(1, {60, 60});
        // The parity decides between press and release, so each touch lasts one frame step and is
        // released before the next press.
        ++frame;
        engine.Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
