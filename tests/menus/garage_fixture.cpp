#include "menus/garage_fixture.hpp"
#include "support/game_state.hpp"

void GarageTest::SetUp() {
    ResetGameState();
    content = LoadGameContent(DefaultContentDir());
    h = std::make_unique<Harness>([this](Scene& scene) { BuildGameScene(scene, content); });
    TakeStartUpPhotographs();
    // The way on to the start menu is the menus' business, not these tests'.
    m_startMenuScheduled = menu().IsInvoking("StartMenuDelayCall");
    menu().CancelInvoke();
}

void GarageTest::TearDown() {
    h.reset();
    ResetGameState();
}

void GarageTest::TapCarButton(int i) {
    const Vector2 at =
        static_cast<RectTransform*>(CarButton(i)->transform())->ScreenRect().center();
    h->TouchDown(0, at);
    Frames();
    h->TouchUp(0, at);
    Frames();
}

int GarageTest::FirstOf(EnumCarsType type) {
    for (int i = 0; i < CarCount(); ++i)
        if (CarAt(i).m_CarType == type) return i;
    ADD_FAILURE() << "no car of that type";
    return 0;
}

void GarageTest::TakeStartUpPhotographs() {
    // The settings routine starts them 0.1 s after the scene has loaded.
    h->StepSeconds(0.2f);
    ASSERT_TRUE(menu().Starting);
    for (int frame = 0; frame < 600 && (menu().Starting || menu().StartingTyres); ++frame)
        Frames();
    ASSERT_FALSE(menu().Starting);
    ASSERT_FALSE(menu().StartingTyres);
    Frames(2);         // the highlight routine's short wait
    h->StepSeconds(1); // the strip's scroll to the selected car
}
