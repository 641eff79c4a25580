/*
 * Times pointer input on a synthetic menu: one benchmark taps the button centres in turn, the
 * other raycasts a fixed point near the top right corner. Each builds its own Menu before the
 * timed loop, so setup is not measured. The Menu publishes its scene and screen size globally and
 * undoes both when destroyed.
 */
#include "platform/render/screen.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// A menu-like canvas of about 100 elements: 10 panels (images) of 9 labelled buttons each.
struct Menu {
    Scene scene;
    std::vector<Vector2> buttonCentres;
    int clicks = 0;

    Menu() {
        Screen::SetSize(1920, 1080);
        GameObject* canvas = CreateCanvas(scene, "Canvas");
        for (int p = 0; p < 10; ++p) {
            GameObject* panel =
                CreateUIObject(scene, "Panel" + std::to_string(p), canvas->transform());
            auto* prt = static_cast<RectTransform*>(panel->transform());
            prt->setAnchorMin({0, 0});
            prt->setAnchorMax({0, 0});
            prt->setSizeDelta({380, 500});
            // Five columns by two rows: panel 7 is column 2, row 1, so it lands at (960, 800).
            prt->setAnchoredPosition({200.0f + 380.0f * (p % 5), 280.0f + 520.0f * (p / 5)});
            panel->AddComponent<Image>();
            for (int b = 0; b < 9; ++b) {
                GameObject* button =
                    CreateUIObject(scene, "Button" + std::to_string(b), panel->transform());
                auto* rt = static_cast<RectTransform*>(button->transform());
                rt->setAnchorMin({0, 0});
                rt->setAnchorMax({0, 0});
                rt->setSizeDelta({110, 150});
                rt->setAnchoredPosition({70.0f + 120.0f * (b % 3), 90.0f + 160.0f * (b / 3)});
                button->AddComponent<Image>();
                // The listener captures this Menu's address, so a Menu must not be copied or moved
                // once built.
                button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                buttonCentres.push_back(Vector2(rt->position()));
            }
        }
        Scene::SetActive(&scene);
    }
    // The body runs before the members are destroyed, so the active scene pointer is cleared while
    // the scene still exists.
    ~Menu() {
        Scene::SetActive(nullptr);
        Screen::Reset();
    }
};

void BM_TapThroughCanvas(benchmark::State& state) {
    Menu menu;
    EventSystem& events = menu.scene.Service<EventSystem>();
    size_t i = 0;
    for (auto _ : state) {
        Vector2 p = menu.buttonCentres[i++ % menu.buttonCentres.size()];
        events.PointerDown(0, p);
        events.PointerUp(0, p);
        events.TakeGuiEvents();
    }
    benchmark::DoNotOptimize(menu.clicks);
    // A tap counts as two items, the press and the release.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_TapThroughCanvas);

void BM_RaycastMiss(benchmark::State& state) {
    Menu menu;
    EventSystem& events = menu.scene.Service<EventSystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(events.Raycast({1900, 1070}));
}
BENCHMARK(BM_RaycastMiss);
} // namespace
