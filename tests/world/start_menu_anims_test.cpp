// The start menu's set: the banner laid out and wrapping without a gap, the road rolling, the
// tyres spinning each their own way, the paint sweep's steps and ends, the menu car's
// placement, and nothing moving outside the starting state.
#include "game_flow/game_manager.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"
#include "world/start_menu_anims.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {
class StartMenuAnimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>([this](Scene& scene) {
            game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
            anims = scene.CreateGameObject("StartMenuAnims")->AddComponent<StartMenuAnims>();
            set = scene.CreateGameObject("StartMenuSet")->transform();
            road = scene.CreateGameObject("MenuRoad", set);
            road->AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>()};
            anims->m_RoadObject = road;
            GameObject* canvas = CreateCanvas(scene, "Canvas");
            for (int k = 0; k < 3; ++k) {
                auto* piece = static_cast<RectTransform*>(
                    CreateUIObject(scene, "Banner" + std::to_string(k), canvas->transform())
                        ->transform());
                piece->setAnchorMin({0, 0});
                piece->setAnchorMax({0, 0});
                piece->setPivot({0, 0});
                piece->setSizeDelta({600, 80});
                piece->setAnchoredPosition({-999, 500});
                anims->m_PnlStencilBannerName.push_back(piece);
            }
            car = MakeCar(scene);
        });
        game->m_GameState = EnumGameState::STARTING;
        // One frame so the set has started, with the banner held still.
        anims->m_StencilBannerspd = 0;
        game->m_GameSpeed = 0;
        h->Step();
        anims->timerToUpdateColor = 0;
    }
    // The game manager keeps the daily-reward record up to date while it runs.
    void TearDown() override {
        h.reset();
        ResetGameState();
    }

    // A car laid out as the player's: chassis with its body paint and head lights, and a wheel
    // parent with four wheels.
    GameObject* MakeCar(Scene& scene) {
        GameObject* full = scene.CreateGameObject("Car");
        GameObject* chassis = scene.CreateGameObject("Chassis", full->transform());
        body = std::make_shared<Material>();
        body->SetColor("_Color", Color(1, 1, 1, 1));
        chassis->AddComponent<MeshRenderer>()->sharedMaterials = {body};
        scene.CreateGameObject("HeadLights", chassis->transform())->SetActive(false);
        GameObject* tyres = scene.CreateGameObject("Tyres", full->transform());
        for (int k = 0; k < 4; ++k)
            scene.CreateGameObject("Wheel" + std::to_string(k), tyres->transform())
                ->transform()
                ->setLocalEulerAngles({0, 90, 0});
        full->transform()->setPosition({3, 0, 7});
        full->SetActive(false);
        return full;
    }
    RectTransform* Piece(int k) { return anims->m_PnlStencilBannerName[static_cast<size_t>(k)]; }
    void Frame(float dt) {
        Time::BeginFrame(dt);
        anims->Update();
    }
    // The paint the sweep works on: the menu car's body.
    std::shared_ptr<Material> MenuPaint() const {
        return anims->m_CarObject->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->sharedMaterial();
    }

    std::unique_ptr<Harness> h;
    GameManager* game = nullptr;
    StartMenuAnims* anims = nullptr;
    Transform* set = nullptr;
    GameObject* road = nullptr;
    GameObject* car = nullptr;
    std::shared_ptr<Material> body;
};

TEST_F(StartMenuAnimsTest, BannerPiecesStandSideBySideAndWrapBehindTheirPredecessor) {
    for (int k = 0; k < 3; ++k) {
        // Pieces are 600 wide, so they start at 0, 600 and 1200, edge to edge.
        EXPECT_FLOAT_EQ(Piece(k)->anchoredPosition().x, 600.0f * k);
        EXPECT_FLOAT_EQ(Piece(k)->anchoredPosition().y, 500);
    }
    anims->m_StencilBannerspd = 100;
    // Piece 0 just short of the line; piece 2 is its predecessor.
    Piece(0)->setAnchoredPosition({-1219, 500});
    // The wrap line is compared with position(), not the anchored position. This confirms that the
    // two agree here and that the piece has not crossed yet.
    ASSERT_GT(Piece(0)->position().x, -1220 - 1e-3f);
    Frame(0.02f); // 2 units left: past the line
    // Piece 0 goes first, behind piece 2 where that stood before its own move this frame.
    EXPECT_FLOAT_EQ(Piece(0)->anchoredPosition().x, 1200 + 596);
    EXPECT_FLOAT_EQ(Piece(2)->anchoredPosition().x, 1198);
    EXPECT_FLOAT_EQ(Piece(1)->anchoredPosition().x, 598);
}

// Here piece 1 wraps and goes behind piece 0, the one before it in the list, not behind the
// furthest piece. The banner speed is zero, so the wrap depends on position alone.
TEST_F(StartMenuAnimsTest, TheFirstPieceFollowsTheLastOne) {
    anims->m_StencilBannerspd = 0;
    Piece(1)->setAnchoredPosition({-1300, 500});
    Frame(0.02f);
    EXPECT_FLOAT_EQ(Piece(1)->anchoredPosition().x, 0 + 596);
}

TEST_F(StartMenuAnimsTest, TheRoadRollsOneRepeatPerScaleFactorAndStaysWithinOne) {
    game->m_GameSpeed = 20;
    // Fetched anew on each call, so the check follows whichever material the renderer holds at
    // that moment.
    auto material = [&] { return road->GetComponent<MeshRenderer>()->sharedMaterial(); };
    Frame(0.02f);
    EXPECT_FLOAT_EQ(anims->offset, 0.04f);
    EXPECT_FLOAT_EQ(material()->GetTextureOffset("_MainTex").x, 0); // shows last frame's
    Frame(0.02f);
    EXPECT_FLOAT_EQ(material()->GetTextureOffset("_MainTex").x, 0.04f);
    for (int i = 0; i < 1000; ++i)
        Frame(0.02f);
    EXPECT_GE(anims->offset, 0);
    EXPECT_LT(anims->offset, 1);
    // The 1002 frames are the two above plus the loop. They add 40.08 in all, and dropping 40
    // whole repeats leaves 0.08.
    EXPECT_NEAR(anims->offset, 0.04f * 1002 - 40, 1e-3f);
}

TEST_F(StartMenuAnimsTest, PlacingTheMenuCarCopiesItOntoTheSetsLayerWithLightsOn) {
    GameObject* menuCar = anims->PlaceMenuCar(car, set);
    ASSERT_NE(menuCar, nullptr);
    EXPECT_NE(menuCar, car);
    EXPECT_EQ(anims->m_CarObject.get(), menuCar);
    EXPECT_EQ(menuCar->transform()->parent(), set);
    EXPECT_EQ(menuCar->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(menuCar->activeSelf());
    // Passing true includes inactive children, so a part that is switched off cannot keep the
    // wrong layer unnoticed.
    for (auto* t : menuCar->GetComponentsInChildren<Transform>(true))
        EXPECT_EQ(t->gameObject()->layer(), StartMenuAnims::kMenuCarLayer) << t->name();
    // The template stays on its own layer; the change applies to the copy.
    EXPECT_EQ(car->layer(), 0);
    ASSERT_TRUE(anims->m_TyresParent);
    EXPECT_EQ(anims->m_TyresParent->name(), "Tyres");
    const auto& wheels = anims->m_TyresParent->transform()->children();
    // The template's wheels all have a yaw of 90. Placing the car replaces that instead of adding
    // to it: 0 for the first wheel, 180 for the second and fourth.
    EXPECT_NEAR(wheels[0]->localEulerAngles().y, 0, 1e-3f);
    EXPECT_NEAR(wheels[1]->localEulerAngles().y, 180, 1e-3f);
    EXPECT_NEAR(wheels[3]->localEulerAngles().y, 180, 1e-3f);
    ASSERT_TRUE(anims->m_HeadLights);
    EXPECT_TRUE(anims->m_HeadLights->activeSelf());
    EXPECT_TRUE(anims->m_HeadLights->transform()->IsChildOf(menuCar->transform()));

    // A second car replaces the first.
    const ObjectRef<GameObject> first = menuCar;
    anims->PlaceMenuCar(car, set);
    h->Step();
    EXPECT_FALSE(first);
}

// Speed 1: the second and fourth wheels face out, so they turn the other way, a degree a frame
// whatever the frame time.
TEST_F(StartMenuAnimsTest, TyresTurnByTheSpeedInDegreesEachFrame) {
    anims->PlaceMenuCar(car, set);
    game->m_GameSpeed = 1;
    const auto& wheels = anims->m_TyresParent->transform()->children();
    std::vector<Quaternion> before;
    for (Transform* w : wheels)
        before.push_back(w->localRotation());
    Frame(0.05f);
    for (size_t k = 0; k < wheels.size(); ++k) {
        // Multiplying by the inverse of the old rotation leaves just this frame's turn, expressed
        // in the wheel's own axes.
        const Quaternion turn = glm::inverse(before[k]) * wheels[k]->localRotation();
        const float sign = k == 1 || k == 3 ? -1.0f : 1.0f;
        // Euler angles are read in the range 0 to 360, so a turn of -1 appears as 359. On a wheel
        // yawed by 180 that opposite turn rolls it the same way as the others.
        EXPECT_NEAR(Quat::EulerAngles(turn).x, sign > 0 ? 1 : 359, 1e-2f) << "wheel " << k;
    }
}

TEST_F(StartMenuAnimsTest, TheSweepStepsTowardItsEndAndSettlesOnTheNewColour) {
    anims->PlaceMenuCar(car, set);
    const std::shared_ptr<Material> paint = MenuPaint();
    // The current value starts at the end: the first change completes in the frame it begins.
    anims->timerToUpdateColor = 2;
    Random::InitState(5);
    Frame(0.02f);
    const Color drawn = paint->GetColor("_NewColor");
    EXPECT_EQ(paint->GetColor("_Color"), drawn);
    EXPECT_FALSE(anims->changingColor);
    EXPECT_EQ(anims->timerToUpdateColor, 0);
    EXPECT_FLOAT_EQ(anims->m_MenuCarClrChangeCurrVal, 5.6f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_StripPointZMin"), 5.6f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_StripPointZMax"), 5.6f);

    // The next change waits 1.5 s, then steps: 5.6 -> 5.536 with edges 0.05 either side.
    int waited = 0;
    while (!anims->changingColor && waited < 1000) {
        Frame(0.02f);
        ++waited;
    }
    EXPECT_NEAR(waited, 76, 1);
    EXPECT_FLOAT_EQ(anims->m_MenuCarClrChangeCurrVal, 5.536f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_StripPointZMin"), 5.486f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_StripPointZMax"), 5.586f);
    EXPECT_EQ(paint->GetColor("_Color"), drawn);

    int frames = 1;
    while (anims->changingColor && frames < 1000) {
        Frame(0.02f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 3.5f, 0.1f);
    EXPECT_EQ(paint->GetColor("_Color"), paint->GetColor("_NewColor"));
    // The car the copy was made of keeps its own paint: the garage and the drive show it.
    EXPECT_NE(paint, body);
    EXPECT_EQ(body->GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_FALSE(body->HasProperty("_NewColor"));
}

TEST_F(StartMenuAnimsTest, DrawnColoursKeepGreenUnderAHalfAndBlueUnderAThird) {
    anims->PlaceMenuCar(car, set);
    const std::shared_ptr<Material> paint = MenuPaint();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        anims->timerToUpdateColor = 2;
        anims->m_MenuCarClrChangeCurrVal = anims->m_MenuCarClrChangeMinVal;
        Frame(0.02f);
        const Color c = paint->GetColor("_Color");
        EXPECT_LE(c.g, 0.5f);
        EXPECT_LE(c.b, 1.0f / 3.0f);
        EXPECT_EQ(c.a, 1);
    }
}

// The template car exists but has not been placed. After 200 frames, 4 s, the timer stands near
// 1.52: it stops growing once past 1.5 and waits there for a car.
TEST_F(StartMenuAnimsTest, WithoutACarTheTimerRunsAndNothingElseHappens) {
    for (int i = 0; i < 200; ++i)
        Frame(0.02f);
    EXPECT_GT(anims->timerToUpdateColor, 1.5f);
    EXPECT_LT(anims->timerToUpdateColor, 1.53f);
    EXPECT_FALSE(anims->changingColor);
}

TEST_F(StartMenuAnimsTest, NothingMovesOutsideTheStartingState) {
    anims->PlaceMenuCar(car, set);
    anims->m_StencilBannerspd = 100;
    game->m_GameSpeed = 10;
    const auto& wheels = anims->m_TyresParent->transform()->children();
    for (EnumGameState state : {EnumGameState::PLAYING, EnumGameState::PAUSED,
                                EnumGameState::ACCIDENT, EnumGameState::GAMEOVER}) {
        game->m_GameState = state;
        // Taken anew for each state, so a change made in one state is not blamed on the next.
        const Quaternion wheel = wheels[0]->localRotation();
        const float banner = Piece(0)->anchoredPosition().x;
        const float timer = anims->timerToUpdateColor;
        // Whole engine frames are used with the banner and game speeds non-zero. A hundred of them
        // last longer than the 1.5 s wait, so a timer running by mistake would also start a colour
        // change.
        for (int i = 0; i < 100; ++i)
            h->Step();
        EXPECT_EQ(anims->offset, 0) << static_cast<int>(state);
        EXPECT_EQ(wheels[0]->localRotation(), wheel);
        EXPECT_EQ(Piece(0)->anchoredPosition().x, banner);
        EXPECT_EQ(anims->timerToUpdateColor, timer);
        EXPECT_FALSE(anims->changingColor);
    }
}
} // namespace
