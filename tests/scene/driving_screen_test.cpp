// The driving screen at the window shapes players use: every control and read-out on screen,
// none on top of another or of the car, in each steering and acceleration mode; and the rev
// needle sweeping the dial the way the dial is drawn.
#include "app/headless_runner.hpp"
#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "scene/assets/ui_textures.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/screen_rects.hpp"

#include <string>
#include <utility>
#include <vector>

namespace {

class DrivingScreenTest : public GameSceneTest {
protected:
    // What a player must see unobstructed on the driving screen now, by name.
    std::vector<std::pair<std::string, Rect>> Shown() {
        std::vector<std::pair<std::string, Rect>> out;
        for (const char* name :
             {"BtnPause", "BtnLeft", "BtnRight", "BtnAccelerate", "BtnBrake", "BtnHorn", "Rpm",
              "Speedometer", "PnlTimeAbove100", "PnlTimeInOppositeLane", "Hint"}) {
            for (GameObject* obj : Named(name))
                out.emplace_back(name, static_cast<RectTransform*>(obj->transform())->ScreenRect());
        }
        const CarControls& controls = CarManager::Instance()->m_selectedCar->m_Controls;
        if (GlobalInfo::g_SteerControl == enumSteeringControls::Steering) {
            // The wheel's square is in interface pixels, from the top.
            const Rect w = controls.wheelPosition;
            out.emplace_back("steering wheel",
                             Rect(w.x, Screen::height() - w.y - w.height, w.width, w.height));
        }
        out.emplace_back(
            "car", ScreenBox(*Camera::main(), CarManager::Instance()->m_selectedCar->m_CarFull));
        return out;
    }
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> found;
        for (const auto& obj : scene().objects())
            if (obj->name() == name && obj->activeInHierarchy()) found.push_back(obj.get());
        return found;
    }
};

} // namespace

TEST_F(DrivingScreenTest, EverythingShowsApartAtEveryWindowShapeAndMode) {
    StartQuickRun(enumSteeringControls::ButtonControls);
    MenuManager* menu = MenuManager::Instance();
    CarManager* cars = CarManager::Instance();
    // Everything that can show at once: both live panels and both tutorial hints.
    menu->m_PnlTimeAbove100Gameplay->SetActive(true);
    menu->m_PnlTimeInOppositeLaneGameplay->SetActive(true);
    menu->m_BtnBrake->transform()->GetChild(0)->gameObject()->SetActive(true);
    menu->m_BtnHorn->transform()->GetChild(0)->gameObject()->SetActive(true);

    const struct {
        int width, height;
    } shapes[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {1024, 768}, {2520, 1080}};
    for (const auto& shape : shapes) {
        for (auto steer : {enumSteeringControls::ButtonControls, enumSteeringControls::Steering,
                           enumSteeringControls::TiltControls}) {
            for (auto accel : {enumAccelerationControls::Auto, enumAccelerationControls::Manual}) {
                Screen::SetSize(shape.width, shape.height);
                cars->SwitchSteeringControls(static_cast<int>(steer));
                cars->SwitchAccelerationControls(static_cast<int>(accel));
                cars->m_selectedCar->m_Controls.InitSteeringWheelControl();
                h->Step();
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                             ", steering " + std::to_string(static_cast<int>(steer)) +
                             ", acceleration " + std::to_string(static_cast<int>(accel)));
                const auto shown = Shown();
                EXPECT_EQ(Named("BtnAccelerate").size(), accel == enumAccelerationControls::Manual);
                EXPECT_EQ(Named("BtnLeft").size(), steer == enumSteeringControls::ButtonControls);
                for (size_t i = 0; i < shown.size(); ++i) {
                    const auto& [name, r] = shown[i];
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= shape.width &&
                                r.yMax() <= shape.height)
                        << name << " " << Describe(r) << " leaves the screen";
                    for (size_t j = i + 1; j < shown.size(); ++j)
                        EXPECT_FALSE(Overlap(r, shown[j].second))
                            << name << " " << Describe(r) << " covers " << shown[j].first << " "
                            << Describe(shown[j].second);
                }
            }
        }
    }
}

TEST_F(DrivingScreenTest, TheRevNeedleSweepsTheDialAsItIsDrawn) {
    StartQuickRun(enumSteeringControls::ButtonControls);
    MenuManager* menu = MenuManager::Instance();
    auto* needle = static_cast<RectTransform*>(menu->m_ImgRpmNeedle);
    auto* dial = static_cast<RectTransform*>(needle->parent());
    h->Step();

    // It turns about the dial's centre and stays inside the face.
    const Rect face = dial->ScreenRect();
    const auto foot = needle->GetWorldCorners();
    const Vector3 base = (foot[0] + foot[3]) * 0.5f; // bottom edge's middle: the pivot
    EXPECT_NEAR(base.x, face.center().x, 1.5f);
    EXPECT_NEAR(base.y, face.center().y, 1.5f);
    EXPECT_LT(needle->sizeDelta().y, dial->sizeDelta().x * 0.5f);

    // No revs and full revs put it on the ends of the dial's painted sweep.
    CarControls& controls = CarManager::Instance()->m_selectedCar->m_Controls;
    GameManager* game = GameManager::Instance();
    const float band = controls.m_CarMaxSpeed / controls.m_TotalGears;
    const struct {
        float lerp, angle;
    } ends[] = {{0, Assets::kDialAngleAtZero}, {1, Assets::kDialAngleAtFull}};
    for (const auto& end : ends) {
        controls.m_CurrentGear = 1;
        controls.lerpValForRpm = end.lerp;
        game->m_GameSpeed = end.lerp > 0 ? band * 2 : 0; // the needle holds at the end stop
        controls.CarRpmRotation();
        EXPECT_LT(Quat::Angle(needle->localRotation(), Quat::Euler(0, 0, end.angle)), 0.5f)
            << end.angle;
    }
}
