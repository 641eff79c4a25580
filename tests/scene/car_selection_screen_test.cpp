// The garage's car-selection screen at the window shapes players use: every control, the
// wallet and the strip on screen, none on top of another, none on the car whichever way the
// camera has turned it, every button big enough for a finger.
#include "menus/menu_focus.hpp"
#include "menus/menu_manager.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/mouse_orbit.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/screen_rects.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class CarSelectionScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The start-up photographs, then the start menu, then Play.
        for (int i = 0; i < 900 && menu().m_SelectedMenu != EnumMenus::Start; ++i)
            h->Step();
        ASSERT_EQ(menu().m_SelectedMenu, EnumMenus::Start);
        ASSERT_TRUE(h->PressButton("Canvas/Start/BtnPlay"));
        h->Step();
        ASSERT_EQ(menu().m_SelectedMenu, EnumMenus::CarSelection);
    }
    static MenuManager& menu() { return *MenuManager::Instance(); }
    // The shown objects called `name` at or under `root`.
    static std::vector<GameObject*> Named(GameObject* root, const std::string& name) {
        std::vector<GameObject*> found;
        if (!root->activeInHierarchy()) return found;
        if (root->name() == name) found.push_back(root);
        for (Transform* child : root->transform()->children())
            for (GameObject* obj : Named(child->gameObject(), name))
                found.push_back(obj);
        return found;
    }

    // What a player must see unobstructed, by name, and whether a finger presses it.
    struct Element {
        std::string name;
        Rect rect;
        bool pressed;
    };
    std::vector<Element> Shown() {
        std::vector<Element> out;
        GameObject* screen = menu().m_MenuCarSelection;
        for (const char* name : {"BtnBack", "TxtTitle", "BtnPrevCar", "BtnNextCar", "CarStripBand",
                                 "TxtCarName", "TxtCarStatus", "BtnCustomize", "BtnCarSelect",
                                 "BtnCarBuy", "Distance", "Coins", "Cash"}) {
            for (GameObject* obj : Named(screen, name))
                out.push_back({name, static_cast<RectTransform*>(obj->transform())->ScreenRect(),
                               obj->GetComponent<Button>() != nullptr});
        }
        return out;
    }
};

} // namespace

TEST_F(CarSelectionScreenTest, EverythingShowsApartAtEveryWindowShape) {
    CarManager& cars = *CarManager::Instance();
    Camera& camera = *CamerasManager::Instance()->m_GarageCamera;
    auto* orbit = camera.gameObject()->GetComponent<MouseOrbit>();
    ASSERT_NE(orbit, nullptr);
    const struct {
        int width, height;
    } shapes[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {1024, 768}, {2520, 1080}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        // The first car is owned, the second locked: the two sets of controls.
        for (int carIndex = 0; carIndex < static_cast<int>(cars.m_CarsList.size()); ++carIndex) {
            menu().OnButtonCarSelect(carIndex);
            h->Step();
            const std::string trace = std::to_string(shape.width) + "x" +
                                      std::to_string(shape.height) + ", car " +
                                      std::to_string(carIndex);
            SCOPED_TRACE(trace);
            const auto shown = Shown();
            const bool locked = cars.m_selectedCar->m_CarLocked;
            EXPECT_EQ(shown.size(), locked ? 11u : 12u) << "buy or customise and drive";
            const float scale = static_cast<float>(shape.height) / Canvas::kReferenceHeight;
            for (size_t i = 0; i < shown.size(); ++i) {
                const auto& [name, r, pressed] = shown[i];
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= shape.width &&
                            r.yMax() <= shape.height)
                    << name << " " << Describe(r) << " leaves the screen";
                if (pressed) {
                    EXPECT_GE(std::min(r.width, r.height) + 0.5f, 120 * scale)
                        << name << " is too small for a finger";
                }
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(Overlap(r, shown[j].rect))
                        << name << " " << Describe(r) << " covers " << shown[j].name << " "
                        << Describe(shown[j].rect);
            }
            // The strip's buttons, a finger's size too.
            const Rect button =
                static_cast<RectTransform*>(menu().m_CarsButtonsParent->transform()->GetChild(0))
                    ->ScreenRect();
            EXPECT_GE(std::min(button.width, button.height) + 0.5f, 120 * scale);
            // The car, turned every way the idle turn and a drag take it.
            for (float yaw = 0; yaw < 360; yaw += 30) {
                orbit->x = yaw;
                orbit->MouseAxisX = orbit->MouseAxisY = 0;
                h->Step();
                bool inFront = false;
                const Rect car = ScreenBox(camera, cars.m_selectedCar->m_CarFull, &inFront);
                EXPECT_TRUE(inFront);
                for (const auto& e : Shown())
                    EXPECT_FALSE(Overlap(car, e.rect))
                        << "the car " << Describe(car) << " at " << yaw << " degrees is under "
                        << e.name << " " << Describe(e.rect);
            }
        }
    }
}

TEST_F(CarSelectionScreenTest, TheKeysReachTheStripTheArrowsAndBuyAndShortCashIsSaid) {
    MenuFocus& focus = *MenuFocus::Instance();
    ASSERT_TRUE(
        h->PressButton("Canvas/CarSelection/CarStripBand/StripScale/CarsButtonsParent/Car1"));
    h->Step();
    ASSERT_TRUE(CarManager::Instance()->m_selectedCar->m_CarLocked);
    std::set<std::string> reachable;
    for (Selectable* s : focus.Reachable())
        reachable.insert(s->gameObject()->name());
    for (const char* name : {"BtnBack", "BtnPrevCar", "BtnNextCar", "BtnCarBuy", "Car0", "Car1"})
        EXPECT_TRUE(reachable.count(name)) << name;
    EXPECT_FALSE(reachable.count("BtnCarSelect")) << "a locked car cannot be driven";
    // Only the buttons the band shows: those scrolled out of it cannot be pressed.
    const int cars = static_cast<int>(CarManager::Instance()->m_CarsList.size());
    EXPECT_FALSE(reachable.count("Car" + std::to_string(cars - 1)));

    // Enter on buy with too little cash: the insufficient-balance panel, nothing bought.
    for (Selectable* s : focus.Reachable())
        if (s->gameObject()->name() == "BtnCarBuy") focus.Focus(s);
    const int money = GlobalInfo::g_Money;
    h->Key(KeyCode::Return, true);
    h->Step();
    h->Key(KeyCode::Return, false);
    h->Step();
    EXPECT_TRUE(menu().m_PnlInsufficientBalance->activeInHierarchy());
    EXPECT_TRUE(CarManager::Instance()->m_selectedCar->m_CarLocked);
    EXPECT_EQ(GlobalInfo::g_Money, money);
}
