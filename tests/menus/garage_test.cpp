// The garage: stepping through the cars, the strip and its photographs, the buy rules of cars,
// tyres, paint and upgrades, mounting tyres, and the paint palette under the pointer.
#include "menus/garage_fixture.hpp"
#include "presentation/color_picker.hpp"
#include "presentation/inputs_manager.hpp"

#include <map>
#include <set>

TEST_F(GarageTest, NextAndPreviousWrapAroundTheList) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, CarCount() - 1);
    menu().OnBtnCarSelectionNextCar();
    EXPECT_EQ(car().m_CarID, 0);
    menu().OnBtnCarSelectionPrevCar();
    EXPECT_EQ(car().m_CarID, CarCount() - 1);
    // Showing a car beyond the list changes nothing.
    menu().CarDisplayForSelection(EnumCarDisplay::ID, CarCount());
    EXPECT_EQ(car().m_CarID, CarCount() - 1);
    // Only the car shown stands on the stage.
    int shown = 0;
    for (int i = 0; i < CarCount(); ++i)
        shown += CarAt(i).m_CarFull->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(GarageTest, TwoFingersOnTheScreenPressNoCarButton) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    h->TouchDown(1, {100, 100});
    h->TouchDown(2, {300, 100});
    Frames();
    menu().OnBtnCarSelectionNextCar();
    menu().OnBtnCarSelectionPrevCar();
    menu().OnButtonCarSelect(3);
    EXPECT_EQ(car().m_CarID, 0);
    h->TouchUp(2, {300, 100});
    Frames(2);
    menu().OnButtonCarSelect(3);
    EXPECT_EQ(car().m_CarID, 3);
}

TEST_F(GarageTest, ALockedCarOffersItsPriceAndAnOwnedOneItsOptions) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 1);
    ASSERT_TRUE(car().m_CarLocked);
    EXPECT_TRUE(menu().m_BtnCarBuy->activeSelf());
    EXPECT_FALSE(menu().m_SelectedCarOptions->activeSelf());
    EXPECT_EQ(TextOf(menu().m_BtnCarBuy->transform()->GetChild(0)->gameObject()),
              std::to_string(car().m_CarPrice) + "$");
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    EXPECT_FALSE(menu().m_BtnCarBuy->activeSelf());
    EXPECT_TRUE(menu().m_SelectedCarOptions->activeSelf());
    EXPECT_FALSE(Lock(CarButton(0))->activeSelf());
}

TEST_F(GarageTest, CarsAndTyresNeedStrictlyMoreCashThanThePrice) {
    struct Case {
        const char* what;
        int cashOverPrice;
        bool bought;
    } cases[] = {{"one short", -1, false}, {"exactly the price", 0, false}, {"one over", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A car.
        menu().CarDisplayForSelection(EnumCarDisplay::ID, 2);
        car().m_CarLocked = true;
        menu().HideInsufficientBalancePnl();
        GlobalInfo::g_Money = car().m_CarPrice + c.cashOverPrice;
        menu().OnBtnBuyCarClick();
        EXPECT_EQ(!car().m_CarLocked, c.bought);
        EXPECT_EQ(menu().m_PnlInsufficientBalance->activeSelf(), !c.bought);
        EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 1 : car().m_CarPrice + c.cashOverPrice);
        if (c.bought) {
            EXPECT_FALSE(Lock(CarButton(2))->activeSelf());
            EXPECT_TRUE(menu().m_SelectedCarOptions->activeSelf());
        }
        // A tyre of the car shown.
        car().m_TyresLockedStatus[3] = 0;
        cars().m_TmpselectedTyreInd = 3;
        menu().HideInsufficientBalancePnl();
        GlobalInfo::g_Money = car().m_tyresPrice + c.cashOverPrice;
        menu().OnBtnBuyTyreClick();
        EXPECT_EQ(car().m_TyresLockedStatus[3] == 1, c.bought);
        EXPECT_EQ(car().m_selectedTyreInd == 3, c.bought);
        EXPECT_EQ(menu().m_PnlInsufficientBalance->activeSelf(), !c.bought);
    }
}

TEST_F(GarageTest, PaintAndUpgradesNeedOnlyThePrice) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    struct Case {
        const char* what;
        int cashOverPrice;
        bool bought;
    } cases[] = {{"one short", -1, false}, {"exactly the price", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Paint previewed on the palette, then bought.
        menu().CarSelectionMenu(EnumCarSelectionMenu::PaintCustom);
        const Color before = car().m_Color;
        const Color preview(0.1f, 0.8f, 0.3f, 1);
        car().m_BodyColor->SetColor("_Color", preview);
        menu().HideInsufficientBalancePnl();
        GlobalInfo::g_Money = GlobalInfo::g_PaintUpgradePrice + c.cashOverPrice;
        menu().OnBtnBuyPaint();
        EXPECT_EQ(menu().m_PnlInsufficientBalance->activeSelf(), !c.bought);
        EXPECT_EQ(car().m_Color, c.bought ? preview : before);
        EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 0 : GlobalInfo::g_PaintUpgradePrice - 1);
        // Refused, the preview stays on the car until the tab closes.
        EXPECT_EQ(car().m_BodyColor->GetColor("_Color"), preview);
        menu().CarSelectionMenu(EnumCarSelectionMenu::None);
        EXPECT_EQ(car().m_BodyColor->GetColor("_Color"), c.bought ? preview : before);

        // Each upgrade.
        struct Upgrade {
            void (MenuManager::*press)();
            int price;
        } upgrades[] = {
            {&MenuManager::OnBtnUpgradeSpecsSpeed, GlobalInfo::g_SpeedUpgradePrice},
            {&MenuManager::OnBtnUpgradeSpecsHandling, GlobalInfo::g_HandlingUpgradePrice},
            {&MenuManager::OnBtnUpgradeSpecsBreaks, GlobalInfo::g_BreaksUpgradePrice}};
        for (const Upgrade& u : upgrades) {
            const CarControls before = car().m_Controls;
            menu().HideInsufficientBalancePnl();
            GlobalInfo::g_Money = u.price + c.cashOverPrice;
            (menu().*u.press)();
            const bool changed = before.m_CarMaxSpeed != car().m_Controls.m_CarMaxSpeed ||
                                 before.TurnLimit != car().m_Controls.TurnLimit ||
                                 before.m_BreakDeccleration != car().m_Controls.m_BreakDeccleration;
            EXPECT_EQ(changed, c.bought);
            EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 0 : u.price - 1);
        }
    }
}

TEST_F(GarageTest, TheSpecificationPanelShowsTheRatingsAndGreysWhatIsFull) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    CarControls& c = car().m_Controls;
    c.m_CarMaxSpeed = c.m_CarMaxUpgradableSpeed;
    c.TurnLimit = (c.m_CarMaxUpgradableHandling - 0.4f) / 10; // within 0.5 counts as full
    c.m_BreakDeccleration = (c.m_CarMaxUpgradableBrakes - 6) / 3;
    menu().PopulateCarSpecs();
    struct Row {
        int button;
        const char* label;
        bool full;
    } rows[] = {{0, "MAX SPEED", true}, {1, "MAX HANDLING", true}, {2, "BRAKES\n250$", false}};
    for (const Row& r : rows) {
        GameObject* button =
            menu().m_PnlUpgradeSpecs->transform()->GetChild(r.button)->gameObject();
        EXPECT_EQ(TextOf(button->transform()->GetChild(0)->gameObject()), r.label);
        EXPECT_EQ(button->GetComponent<Button>()->interactable(), !r.full);
        EXPECT_EQ(button->transform()->GetChild(1)->gameObject()->activeSelf(), !r.full);
    }
    GameObject* speed = menu().m_LblSpeed->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(TextOf(speed),
              std::to_string(static_cast<int>(std::lround(c.m_CarMaxSpeed * 3.6f))) + "Km/h");
}

TEST_F(GarageTest, TheStripScrollsToTheCarStepsToButNotToATappedOne) {
    auto* strip = static_cast<RectTransform*>(menu().m_CarsButtonsParent->transform());
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    for (int i = 0; i < 4; ++i)
        menu().OnBtnCarSelectionNextCar();
    EXPECT_TRUE(menu().m_nextPrevBtnClicked);
    h->StepSeconds(2);
    const float target = 1193 - 4 * 211 / 1.77f;
    EXPECT_FALSE(menu().m_nextPrevBtnClicked);
    EXPECT_LT(std::fabs(strip->anchoredPosition().x - target), 30);
    EXPECT_GT(std::fabs(strip->anchoredPosition().x - target), 0.01f) << "not snapped";
    const float at = strip->anchoredPosition().x;
    menu().OnButtonCarSelect(8);
    h->StepSeconds(1);
    EXPECT_EQ(strip->anchoredPosition().x, at);
}

TEST_F(GarageTest, StartUpPhotographsEveryCarAndTyreIntoTexturesOfTheirOwn) {
    std::set<const Texture*> pictures;
    for (int i = 0; i < CarCount(); ++i) {
        SCOPED_TRACE(i);
        auto picture = std::dynamic_pointer_cast<Texture2D>(PictureOf(CarButton(i)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format(), TextureFormat::RGB24);
        EXPECT_FALSE(picture->mipChain());
        EXPECT_EQ(picture->width(), menu().m_RTBtnCar->width());
        EXPECT_TRUE(pictures.insert(picture.get()).second);
        // Owned cars lose their lock icon; locked ones keep it.
        EXPECT_EQ(Lock(CarButton(i))->activeSelf(), CarAt(i).m_CarLocked);
    }
    // The last selected car is back on the stage and photographed afresh on the grey.
    EXPECT_EQ(car().m_CarID, GlobalInfo::g_LastSelectedCar);
    EXPECT_NE(menu().tmpSelectedCarTexture, nullptr);
    EXPECT_NE(menu().tmpSelectedCarTexture, PictureOf(CarButton(car().m_CarID)));
    EXPECT_EQ(CamerasManager::Instance()->m_CarSelectionCamera->backgroundColor,
              Color(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1));
    // The strip has scrolled to it.
    auto* strip = static_cast<RectTransform*>(menu().m_CarsButtonsParent->transform());
    EXPECT_LT(std::fabs(strip->anchoredPosition().x - (1193 - car().m_CarID * 211 / 1.77f)), 30);

    // Two rows of eight tyre pictures, every other slot of the table empty.
    for (size_t row = 0; row < 4; ++row)
        for (size_t col = 0; col < 11; ++col)
            EXPECT_EQ(cars().m_tyresTextures[row][col] != nullptr, row < 2 && col < 8)
                << row << "," << col;
    EXPECT_EQ(menu().CurrTyreInd1, 3);
    EXPECT_TRUE(m_startMenuScheduled);
    EXPECT_EQ(menu().ThumbnailsTaken(), menu().ThumbnailsTotal());
}

TEST_F(GarageTest, TheHighlightGivesBackTheStoredPictureAndDropsTheFreshOne) {
    menu().OnButtonCarSelect(1);
    Frames(2);
    const std::shared_ptr<Texture> stored1 = menu().tmpSelectedCarTexture;
    const std::weak_ptr<Texture> fresh1 = PictureOf(CarButton(1));
    ASSERT_NE(fresh1.lock(), stored1);
    menu().OnButtonCarSelect(4);
    Frames(2);
    EXPECT_EQ(PictureOf(CarButton(1)), stored1);
    EXPECT_TRUE(fresh1.expired()) << "a replaced photograph must be released";
    // Browsing back and forth does not grow the number of pictures alive.
    std::vector<std::weak_ptr<Texture>> fresh;
    for (int i = 0; i < 10; ++i) {
        menu().OnButtonCarSelect(i % 3);
        Frames(2);
        fresh.push_back(PictureOf(CarButton(i % 3)));
    }
    int alive = 0;
    for (auto& w : fresh)
        alive += !w.expired();
    EXPECT_EQ(alive, 1);
}

TEST_F(GarageTest, TyrePicturesAreSharedByRoadCarsAndOffRoadCarsHaveTheirOwn) {
    std::map<EnumCarsType, std::shared_ptr<Texture>> second;
    for (EnumCarsType type : {EnumCarsType::SEDAN, EnumCarsType::HATCH_BACK, EnumCarsType::JEEP,
                              EnumCarsType::OFF_ROAD}) {
        menu().CarDisplayForSelection(EnumCarDisplay::ID, FirstOf(type));
        menu().CopyAllTyresTexturesOnButtons(car().m_CarID);
        second[type] = PictureOf(TyreButton(1));
    }
    EXPECT_EQ(second[EnumCarsType::SEDAN], second[EnumCarsType::HATCH_BACK]);
    EXPECT_EQ(second[EnumCarsType::SEDAN], second[EnumCarsType::JEEP]);
    EXPECT_NE(second[EnumCarsType::SEDAN], second[EnumCarsType::OFF_ROAD]);
}

TEST_F(GarageTest, HighlightingATyreGivesThePreviousOneItsPictureBack) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    menu().OnButtonTyresClick();
    Frames(2);
    menu().OnButtonTyreSelect(2);
    Frames(2);
    const std::shared_ptr<Texture> stored2 = menu().tmpSelectedTyreTexture;
    EXPECT_EQ(stored2, cars().m_tyresTextures[0][2]);
    const std::weak_ptr<Texture> fresh2 = PictureOf(TyreButton(2));
    menu().OnButtonTyreSelect(5);
    Frames(2);
    EXPECT_EQ(PictureOf(TyreButton(2)), cars().m_tyresTextures[0][2]);
    EXPECT_TRUE(fresh2.expired());
    EXPECT_NE(PictureOf(TyreButton(5)), cars().m_tyresTextures[0][5]);
}

TEST_F(GarageTest, ALockedTyreIsPreviewedAndClosingTheTabMountsTheEquippedOneAgain) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    car().m_TyresLockedStatus.assign(car().m_TyresLockedStatus.size(), 0);
    car().m_TyresLockedStatus[0] = car().m_TyresLockedStatus[1] = 1;
    menu().OnButtonTyresClick();
    Frames(2);
    const Mesh* tyre0 = cars()
                            .m_SedanWheels->transform()
                            ->GetChild(0)
                            ->gameObject()
                            ->GetComponent<MeshRenderer>()
                            ->mesh.get();
    auto mounted = [&] {
        return car()
            .m_TyresParent->transform()
            ->GetChild(2)
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->mesh.get();
    };
    auto model = [&](int i) {
        return cars()
            .m_SedanWheels->transform()
            ->GetChild(i)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->mesh.get();
    };
    EXPECT_EQ(mounted(), tyre0);

    menu().OnButtonTyreSelect(4); // locked: previewed only
    Frames(2);
    EXPECT_EQ(mounted(), model(4));
    EXPECT_TRUE(menu().m_BtnTyreBuy->activeSelf());
    EXPECT_FALSE(menu().m_BtnCarSelect->activeSelf());
    EXPECT_TRUE(Lock(TyreButton(4))->activeSelf());
    EXPECT_EQ(TextOf(menu().m_BtnTyreBuy->transform()->GetChild(0)->gameObject()),
              std::to_string(car().m_tyresPrice) + "$");
    EXPECT_EQ(car().m_selectedTyreInd, 0);

    menu().OnButtonTyresClick(); // closes the tab
    Frames(2);
    EXPECT_EQ(mounted(), tyre0);

    // An owned tyre is equipped by the tap alone.
    const int money = GlobalInfo::g_Money;
    menu().OnButtonTyresClick();
    Frames(2);
    menu().OnButtonTyreSelect(1);
    Frames(2);
    EXPECT_EQ(car().m_selectedTyreInd, 1);
    EXPECT_EQ(GlobalInfo::g_Money, money);
    EXPECT_TRUE(menu().m_BtnCarSelect->activeSelf());
}

TEST_F(GarageTest, MountingReplacesTheTyresAndTheTwoSkidTrailsInsteadOfAddingMore) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    Transform* wheels = car().m_TyresParent->transform();
    for (int tap = 0; tap < 12; ++tap) {
        menu().OnButtonTyreSelect(tap % 8);
        Frames();
    }
    EXPECT_EQ(wheels->childCount(), 6);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(wheels->GetChild(slot)->childCount(), 1);
    // The trails lie under the rear wheels, hidden until a skid lays them.
    for (int mark = 4; mark < 6; ++mark) {
        const Vector3 at = wheels->GetChild(mark)->localPosition();
        const Vector3 wheel = wheels->GetChild(mark - 2)->localPosition();
        EXPECT_FLOAT_EQ(at.x, wheel.x);
        EXPECT_FLOAT_EQ(at.z, wheel.z);
        EXPECT_FLOAT_EQ(at.y, 0.1f);
        EXPECT_FALSE(wheels->GetChild(mark)->gameObject()->activeSelf());
    }
}

TEST_F(GarageTest, ACarThatKeepsItsWheelsMountsNothingAndShowsNoTyrePictures) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, FirstOf(EnumCarsType::SPORTS));
    const Mesh* own = car()
                          .m_TyresParent->transform()
                          ->GetChild(0)
                          ->GetChild(0)
                          ->gameObject()
                          ->GetComponent<MeshRenderer>()
                          ->mesh.get();
    menu().OnButtonTyreSelect(3);
    menu().CopyAllTyresTexturesOnButtons(car().m_CarID);
    Frames(2);
    EXPECT_EQ(car()
                  .m_TyresParent->transform()
                  ->GetChild(0)
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->mesh.get(),
              own);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(PictureOf(TyreButton(j)), nullptr) << j;
}

namespace {
// The palette's screen point for (u, v).
Vector2 OnPalette(const MenuManager& menu, float u, float v) {
    const Rect r = menu.m_colorPalate->rectTransform()->ScreenRect();
    return {r.x + u * r.width, r.y + v * r.height};
}
} // namespace

TEST_F(GarageTest, PressingThePaletteShowsBuyAndCancelAndPaintsTheColourUnderThePointer) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    menu().CarSelectionMenu(EnumCarSelectionMenu::PaintCustom);
    auto palette = std::dynamic_pointer_cast<Texture2D>(menu().m_colorPalate->sprite);
    struct Case {
        float u, v;
    } cases[] = {{0.1f, 0.5f}, {0.45f, 0.25f}, {0.8f, 0.8f}};
    const Vector2 first = OnPalette(menu(), cases[0].u, cases[0].v);
    h->TouchDown(0, first);
    Frames(2);
    EXPECT_TRUE(InputsManager::Instance()->PickColor);
    EXPECT_TRUE(menu().m_BtnBuyPaint->activeSelf());
    EXPECT_TRUE(menu().m_BtnCancelBuyPaint->activeSelf());
    EXPECT_FALSE(menu().m_BtnCarSelect->activeSelf());
    for (const Case& c : cases) {
        h->TouchMove(0, OnPalette(menu(), c.u, c.v));
        Frames(2);
        Color expected = palette->GetPixelBilinear(c.u, c.v);
        const Color body = car().m_BodyColor->GetColor("_Color");
        EXPECT_NEAR(body.r, expected.r, 0.02f) << c.u << "," << c.v;
        EXPECT_NEAR(body.g, expected.g, 0.02f);
        EXPECT_NEAR(body.b, expected.b, 0.02f);
        EXPECT_EQ(car().m_GarageBodyColor->GetColor("_Color"), body);
        EXPECT_EQ(car().m_BodyColor->GetColor("_NewColor"), body);
    }
    // A drag begun on the palette never turns the camera, even off the palette.
    h->TouchMove(0, {960, 700});
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->isDrag);
    h->TouchUp(0, {960, 700});
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->PickColor);

    // Cancelling restores the colour the car had when the tab opened.
    menu().OnBtnBuyPaintCancel();
    EXPECT_EQ(car().m_BodyColor->GetColor("_Color"), car().m_Color);
}

TEST_F(GarageTest, TheStageTakesDragsAndThePaletteOnlyInThePaintTab) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    // Outside the paint tab the palette is dead.
    menu().CarSelectionMenu(EnumCarSelectionMenu::None);
    h->TouchDown(0, OnPalette(menu(), 0.5f, 0.5f));
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->PickColor);
    h->TouchUp(0, {0, 0});
    Frames(2);
    // A one-finger drag over the stage turns the camera.
    h->TouchDown(0, {900, 700});
    Frames();
    h->TouchMove(0, {950, 700});
    Frames();
    EXPECT_TRUE(InputsManager::Instance()->isDrag);
    h->TouchUp(0, {950, 700});
    Frames();
    EXPECT_FALSE(InputsManager::Instance()->isDrag);
}
