// The garage camera under drags, pinches, glides and the tyre view, on a bare camera rig.
#include "menus/menu_manager.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "presentation/inputs_manager.hpp"
#include "presentation/mouse_orbit.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace {
class MouseOrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>([this](Scene& scene) {
            menu = scene.CreateGameObject("MenuManager")->AddComponent<MenuManager>();
            inputs = scene.CreateGameObject("Inputs")->AddComponent<InputsManager>();
            GameObject* target = scene.CreateGameObject("CarSpot");
            GameObject* cam = scene.CreateGameObject("GarageCamera");
            cam->transform()->setEulerAngles({20, 30, 0});
            cam->AddComponent<Camera>();
            orbit = cam->AddComponent<MouseOrbit>();
            orbit->target = target->transform();
        });
        h->Step();
    }
    // A pointer movement of `dx`, `dy` pixels this frame while a drag is under way.
    void Drag(float dx, float dy) {
        inputs->isDrag = true;
        pointer += Vector2(dx, dy);
        InputFeed::MouseMove(pointer);
        h->Step();
    }
    std::unique_ptr<Harness> h;
    MenuManager* menu = nullptr;
    InputsManager* inputs = nullptr;
    MouseOrbit* orbit = nullptr;
    Vector2 pointer{400, 300};
};
} // namespace

TEST_F(MouseOrbitTest, StartsFromTheCamerasOwnAngles) {
    // One idle frame has passed since.
    EXPECT_NEAR(orbit->x, 30 + 0.5f, 1e-3f);
    EXPECT_NEAR(orbit->y, 20, 1e-3f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MouseOrbitTest, ADragTurnsAtMostTwoDegreesAFrameThenCoastsDownToTheIdleTurn) {
    InputFeed::MouseMove(pointer);
    h->Step();
    const float before = orbit->x;
    Drag(300, 0); // far faster than two degrees a frame
    EXPECT_NEAR(orbit->x - before, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(orbit->MouseAxisX, 2.0f);

    inputs->isDrag = false;
    float last = orbit->x, step = 2.0f;
    int frames = 0;
    for (; orbit->MouseAxisX != 0 && frames < 120; ++frames) {
        h->Step();
        EXPECT_NEAR(orbit->x - last, step, 1e-3f) << "frame " << frames;
        last = orbit->x;
        step = std::max(0.0f, step - 0.02f);
    }
    // A hundred steps of 0.02 spend the momentum (one more for rounding).
    EXPECT_NEAR(frames, 100, 1);
    h->Step();
    EXPECT_NEAR(orbit->x - last, 0.5f, 1e-4f);
}

TEST_F(MouseOrbitTest, PitchStaysWithinItsLimitsWhateverTheDrag) {
    InputFeed::MouseMove(pointer);
    h->Step();
    for (float dy : {-400.0f, 400.0f}) {
        for (int i = 0; i < 120; ++i)
            Drag(0, dy);
        EXPECT_GE(orbit->y, orbit->yMinLimit);
        EXPECT_LE(orbit->y, orbit->yMaxLimit);
        EXPECT_FLOAT_EQ(orbit->y, dy > 0 ? orbit->yMinLimit : orbit->yMaxLimit);
        // The camera keeps its distance from the target and looks at it.
        const Vector3 offset = orbit->transform()->position();
        EXPECT_NEAR(glm::length(offset), orbit->distance, 1e-3f);
        EXPECT_NEAR(glm::dot(orbit->transform()->forward(), -glm::normalize(offset)), 1, 1e-4f);
    }
}

TEST_F(MouseOrbitTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {{-370, -400, 400, -10}, {370, -400, 400, 10}, {-20, -20, 80, -20},
                 {100, -20, 80, 80},     {-30, -20, 80, -20},  {45, -20, 80, 45}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MouseOrbit::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(MouseOrbitTest, APinchZoomsWithinTwoToFour) {
    menu->m_EnumCarSelectionMenu = EnumCarSelectionMenu::PicMode;
    inputs->isDragZoom = true;
    h->TouchDown(1, {500, 300});
    h->TouchDown(2, {700, 300});
    h->Step();
    orbit->distance = 3;
    // Fingers spreading bring the camera closer, and never past 2.
    for (int i = 1; i <= 40; ++i) {
        h->TouchMove(1, {500.0f - 40 * i, 300});
        h->TouchMove(2, {700.0f + 40 * i, 300});
        h->Step();
        EXPECT_GE(orbit->distance, 2.0f);
    }
    EXPECT_FLOAT_EQ(orbit->distance, 2.0f);
    for (int i = 1; i <= 40; ++i) {
        h->TouchMove(1, {-1100.0f + 30 * i, 300});
        h->TouchMove(2, {2300.0f - 30 * i, 300});
        h->Step();
    }
    EXPECT_FLOAT_EQ(orbit->distance, 4.0f);
    // Lifting both fingers ends the pinch.
    h->TouchUp(1, {0, 0});
    h->TouchUp(2, {0, 0});
    h->Step(2);
    EXPECT_FALSE(inputs->isDragZoom);
}

TEST_F(MouseOrbitTest, TheWheelZoomsOnlyInPictureMode) {
    orbit->distance = 3;
    InputFeed::MouseScroll({0, 2});
    h->Step();
    EXPECT_FLOAT_EQ(orbit->distance, 3);
    menu->m_EnumCarSelectionMenu = EnumCarSelectionMenu::PicMode;
    InputFeed::MouseScroll({0, 2}); // away from the player: closer
    h->Step();
    EXPECT_NEAR(orbit->distance, 3 - 2 * orbit->WheelZoomStep, 1e-5f);
    InputFeed::MouseScroll({0, -100});
    h->Step();
    EXPECT_FLOAT_EQ(orbit->distance, 4);
}

TEST_F(MouseOrbitTest, TheTyreViewGlidesThereAndTheOrbitResumesFromIt) {
    menu->m_EnumCarSelectionMenu = EnumCarSelectionMenu::TyresSelection;
    // From a yaw of 350 the glide travels down through 200, not across 0.
    orbit->transform()->setLocalEulerAngles({20, 350, 0});
    orbit->TyreSelCameraSpeed = 2;
    h->Step();
    float yaw = orbit->transform()->localEulerAngles().y;
    EXPECT_LT(yaw, 350);
    EXPECT_GT(yaw, 200);
    h->StepSeconds(5);
    EXPECT_NEAR(glm::length(orbit->transform()->localPosition() - orbit->TyreSelPos), 0, 1e-3f);
    EXPECT_NEAR(orbit->x, orbit->TyreSelRot.y, 1e-2f);
    EXPECT_FLOAT_EQ(orbit->distance, 2.1f);
    EXPECT_FLOAT_EQ(orbit->m_ZoomToValue, 2.4f);

    // Leaving the tab: the orbit goes on from the wheel view and glides out to 2.4.
    menu->m_EnumCarSelectionMenu = EnumCarSelectionMenu::None;
    h->Step();
    EXPECT_NEAR(orbit->x, orbit->TyreSelRot.y + 0.5f, 1e-2f);
    h->StepSeconds(15);
    EXPECT_NEAR(orbit->distance, 2.4f, 2e-3f);
    EXPECT_EQ(orbit->m_ZoomToValue, -1);
}

// A camera looking slightly up (pitch -10, kept by the engine as 350) rises straight to the
// tyre view's 15 degrees: a blend of the stored angles would swing it over the top instead.
TEST_F(MouseOrbitTest, TheGlideToTheTyreViewRaisesAPitchBelowTheHorizonWithoutSwingingOver) {
    menu->m_EnumCarSelectionMenu = EnumCarSelectionMenu::TyresSelection;
    orbit->transform()->setLocalEulerAngles({-10, 40, 0});
    orbit->TyreSelCameraSpeed = 2;
    auto pitch = [&] {
        const float p = orbit->transform()->localEulerAngles().x;
        return p > 180 ? p - 360 : p;
    };
    float last = -10.5f;
    for (int frame = 0; frame < 300; ++frame) {
        h->Step();
        const float now = pitch();
        ASSERT_GE(now, last - 1e-3f) << "frame " << frame << ": the pitch turned back";
        ASSERT_LE(now, orbit->TyreSelRot.x + 1e-3f) << "frame " << frame;
        last = now;
    }
    EXPECT_NEAR(last, orbit->TyreSelRot.x, 1e-2f);
    EXPECT_NEAR(orbit->y, orbit->TyreSelRot.x, 1e-2f) << "the orbit resumes from that pitch";
}
