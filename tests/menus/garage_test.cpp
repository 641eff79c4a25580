// The garage: stepping through the cars, the strip and its photographs, the buy rules of cars
// and tyres, the specs panel, mounting tyres and their pictures.
#include "menus/garage_fixture.hpp"
#include "scene/screens/house_ad_overlay.hpp"

#include <map>
#include <set>

// Starts on the last car, so a single Next has to cross the end of the list to index 0 and a
// single Previous has to cross back. The checks rely on a car's m_CarID being its index in the
// list.
TEST_F(GarageTest, NextAndPreviousWrapAroundTheList) {
    OpenCarSelection();
    ASSERT_TRUE(PressCarButton(CarCount() - 1));
    ASSERT_TRUE(Press("BtnNextCar"));
    EXPECT_EQ(car().m_CarID, 0);
    ASSERT_TRUE(Press("BtnPrevCar"));
    EXPECT_EQ(car().m_CarID, CarCount() - 1);
    // Showing a car beyond the list changes nothing.
    menu().CarDisplayForSelection(EnumCarDisplay::ID, CarCount());
    // CarCount() is one past the last valid index. The last car was on show before the call, so a
    // request that wrapped to 0 would be noticed here.
    EXPECT_EQ(car().m_CarID, CarCount() - 1);
    // Only the car shown stands on the stage.
    int shown = 0;
    // Each activeSelf() adds 0 or 1, so the sum is the number of car models switched on. A car
    // left standing after a step gives 2, and an empty stage gives 0.
    for (int i = 0; i < CarCount(); ++i)
        shown += CarAt(i).m_CarFull->activeSelf();
    EXPECT_EQ(shown, 1);
}

// The results of the presses are left unasserted on purpose: what counts is which car is selected
// afterwards, whether or not the harness reports a press as taken.
TEST_F(GarageTest, TwoFingersOnTheScreenPressNoCarButton) {
    OpenCarSelection();
    ASSERT_TRUE(PressCarButton(0));
    // Two fingers on the stage, clear of every button.
    h->TouchDown(1, {700, 700});
    h->TouchDown(2, {1200, 700});
    Frames();
    // Next and Previous would cancel each other out if both got through, going 0, 1, 0. The press
    // on car 3 is the one that would leave a different car selected.
    Press("BtnNextCar");
    Press("BtnPrevCar");
    PressCarButton(3);
    EXPECT_EQ(car().m_CarID, 0);
    // Only finger 2 lifts. Finger 1 stays down to the end of the test, so the last press shows
    // that one resting finger does not block the buttons.
    h->TouchUp(2, {1200, 700});
    Frames(2);
    PressCarButton(3);
    EXPECT_EQ(car().m_CarID, 3);
}

// Selects with real touches at the buttons' screen positions instead of presses by path, so the
// strip must have the neighbouring car in view for the first tap to reach it.
TEST_F(GarageTest, ALockedCarOffersItsPriceAndAnOwnedOneItsOptions) {
    OpenCarSelection();
    ASSERT_EQ(car().m_CarID, 0);
    TapCarButton(1); // beside the selected car in the strip
    ASSERT_EQ(car().m_CarID, 1);
    ASSERT_TRUE(car().m_CarLocked);
    // The buy button is checked through its parents as well, since it must really be visible. For
    // something hidden, its own flag being off is enough.
    EXPECT_TRUE(menu().m_BtnCarBuy->activeInHierarchy());
    EXPECT_FALSE(menu().m_SelectedCarOptions->activeSelf());
    EXPECT_EQ(TextOf(menu().m_BtnCarBuy->transform()->GetChild(0)->gameObject()),
              std::to_string(car().m_CarPrice) + "$");
    EXPECT_EQ(menu().m_TxtCarName->text, "PIXIE");
    EXPECT_EQ(menu().m_TxtCarStatus->text, "PRICE " + std::to_string(car().m_CarPrice) + "$");
    EXPECT_TRUE(Lock(CarButton(1))->activeSelf());

    TapCarButton(0);
    ASSERT_EQ(car().m_CarID, 0);
    EXPECT_FALSE(menu().m_BtnCarBuy->activeSelf());
    EXPECT_TRUE(menu().m_SelectedCarOptions->activeInHierarchy());
    EXPECT_FALSE(Lock(CarButton(0))->activeSelf());
    EXPECT_EQ(menu().m_TxtCarName->text, "VELORA");
    EXPECT_EQ(menu().m_TxtCarStatus->text, "OWNED");
    // The owned car's options lead on.
    ASSERT_TRUE(Press("SelectedCarOptions/BtnCarSelect"));
    // Stays last, because this press leaves the car-selection screen and Press() only finds
    // controls below that screen.
    EXPECT_EQ(menu().m_SelectedMenu, EnumMenus::TrafficSelection);
}

// Runs each amount of cash through a car purchase and then a tyre purchase. The tyre always goes
// through the menu's handler; byButton only changes how the car is bought.
TEST_F(GarageTest, CarsAndTyresNeedStrictlyMoreCashThanThePrice) {
    struct Case {
        const char* what;
        // Added to the price to give the cash in hand. With a price of 500, the values -1, 0 and 1
        // give 499, 500 and 501, and only 501 buys.
        int cashOverPrice;
        bool bought;
        bool byButton; // else the car manager's own purchase step, which refreshes the screen too
    } cases[] = {{"one short", -1, false, true},
                 {"exactly the price", 0, false, true},
                 {"one over", 1, true, true},
                 {"one over, the purchase step alone", 1, true, false},
                 {"exactly the price, the purchase step alone", 0, false, false}};
    OpenCarSelection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A car, bought with its button on the car-selection screen.
        CarAt(2).m_CarLocked = true;
        // Car 2 is locked again first because an earlier round may have bought it. It must be
        // selected before the cash is set, since car() reads the price of whichever car is
        // selected.
        ASSERT_TRUE(PressCarButton(2));
        // A panel left open by the previous round would otherwise pass for this round's refusal.
        menu().HideInsufficientBalancePnl();
        GlobalInfo::g_Money = car().m_CarPrice + c.cashOverPrice;
        if (c.byButton)
            ASSERT_TRUE(Press("BtnCarBuy"));
        else
            cars().onBtnBuyCar();
        EXPECT_EQ(!car().m_CarLocked, c.bought);
        EXPECT_EQ(menu().m_PnlInsufficientBalance->activeSelf(), !c.bought);
        // A purchase takes exactly the price, so price + 1 leaves 1. A refusal must leave the cash
        // as it was set.
        EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 1 : car().m_CarPrice + c.cashOverPrice);
        EXPECT_EQ(menu().m_BtnCarBuy->activeSelf(), !c.bought);
        if (c.bought) {
            EXPECT_FALSE(Lock(CarButton(2))->activeSelf());
            EXPECT_TRUE(menu().m_SelectedCarOptions->activeSelf());
            EXPECT_EQ(menu().m_TxtCarStatus->text, "OWNED");
            // Checks the label as well as the stored amount, so a purchase that skips the button
            // must still bring the wallet on the screen up to date.
            EXPECT_EQ(TextOf(Ui::ChildAt(menu().m_Money, {2, 1})), "1$") << "the wallet";
        }
        // A tyre of the car shown.
        car().m_TyresLockedStatus[3] = 0;
        // Tyre 3 is locked (0) and tyre 0 is equipped, so both checks below need a real change.
        // The index to buy is written directly, standing in for a tap on tyre 3.
        car().m_selectedTyreInd = 0;
        cars().m_TmpselectedTyreInd = 3;
        menu().HideInsufficientBalancePnl();
        // Set afresh from the tyre's price, so whatever the car purchase left over has no part in
        // this outcome.
        GlobalInfo::g_Money = car().m_tyresPrice + c.cashOverPrice;
        menu().OnBtnBuyTyreClick();
        EXPECT_EQ(car().m_TyresLockedStatus[3] == 1, c.bought);
        EXPECT_EQ(car().m_selectedTyreInd == 3, c.bought);
        EXPECT_EQ(menu().m_PnlInsufficientBalance->activeSelf(), !c.bought);
    }
}

// Puts one rating at its cap, one just inside the rounding margin and one clearly below, then
// reads the three buttons back after a refresh.
TEST_F(GarageTest, TheCarSpecsPanelShowsTheRatingsAndGreysWhatIsFull) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    CarControls& c = car().m_Controls;
    c.m_CarMaxSpeed = c.m_CarMaxUpgradableSpeed;
    // Chosen so that ten times TurnLimit is 0.4 below the cap: a cap of 50 gives 4.96, hence 49.6.
    // That counts as full although it is not equal to the cap.
    c.TurnLimit = (c.m_CarMaxUpgradableHandling - 0.4f) / 10; // within 0.5 counts as full
    // Three times this value is 6 below the cap, far outside the half-unit margin, so the brakes
    // must stay upgradable and show a price.
    c.m_BreakDeccleration = (c.m_CarMaxUpgradableBrakes - 6) / 3;
    // The controls were changed behind the menu's back, so the panel has to be filled again before
    // its texts are read.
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
        // A full rating gives no way to spend more: its button takes no presses and its second
        // child is hidden, while the first child keeps the label.
        EXPECT_EQ(button->GetComponent<Button>()->interactable(), !r.full);
        EXPECT_EQ(button->transform()->GetChild(1)->gameObject()->activeSelf(), !r.full);
    }
    GameObject* speed = menu().m_LblSpeed->transform()->GetChild(0)->gameObject();
    // Speed is held in metres per second and shown in km/h, rounded to the nearest whole number:
    // 55.5 * 3.6 = 199.8 reads "200Km/h", where cutting off the fraction would give 199.
    EXPECT_EQ(TextOf(speed),
              std::to_string(static_cast<int>(std::lround(c.m_CarMaxSpeed * 3.6f))) + "Km/h");
}

// Compares the two ways of selecting a car: stepping scrolls the strip until the car is near the
// middle, while a tap must not move the strip under the finger.
TEST_F(GarageTest, TheStripScrollsToTheCarStepsToButNotToATappedOne) {
    auto* strip = static_cast<RectTransform*>(menu().m_CarsButtonsParent->transform());
    // Two levels up from the buttons' parent, past the scaling object, is the band that frames the
    // visible part of the strip.
    auto* band = static_cast<RectTransform*>(strip->parent()->parent());
    OpenCarSelection();
    ASSERT_EQ(car().m_CarID, 0);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Press("BtnNextCar"));
    // Must be read before time passes: the flag is up while the scroll runs and is down again once
    // it has ended, as checked after the two seconds.
    EXPECT_TRUE(menu().m_nextPrevBtnClicked);
    h->StepSeconds(2);
    // Each car moves the strip 211 / 1.77, about 119.2 units, to the left. For car 4 that is 1193
    // - 476.8, so about 716.2.
    const float target = 1193 - 4 * 211 / 1.77f;
    EXPECT_FALSE(menu().m_nextPrevBtnClicked);
    EXPECT_LT(std::fabs(strip->anchoredPosition().x - target), 30);
    // The scroll eases towards its target and stops short of it, so landing exactly on the target
    // would mean the position had been set outright.
    EXPECT_GT(std::fabs(strip->anchoredPosition().x - target), 0.01f) << "not snapped";
    // The car stepped to has come near the band's middle, within the 30 units the scroll
    // stops short by (under the strip's scale).
    const float middle = band->ScreenRect().center().x;
    // The same height in screen pixels and in canvas units gives the factor between them, which
    // keeps the tolerance below right at any window size.
    const float pixelsPerUnit = band->ScreenRect().height / band->CanvasRect().height;
    // The 30 units are measured inside the strip, which is drawn 1.77 times larger. They become
    // 53.1 canvas units, and then pixels to match ScreenRect().
    EXPECT_LT(
        std::fabs(static_cast<RectTransform*>(CarButton(4)->transform())->ScreenRect().center().x -
                  middle),
        30 * 1.77f * pixelsPerUnit);
    // A car further along is now in view: a tap selects it and leaves the strip where it is.
    const float at = strip->anchoredPosition().x;
    TapCarButton(7);
    EXPECT_EQ(car().m_CarID, 7);
    h->StepSeconds(1);
    // Compared exactly, after a second in which a scroll would have had time to show, so even a
    // slight drift fails.
    EXPECT_EQ(strip->anchoredPosition().x, at);
}

// Examines what the fixture's SetUp left behind: it has already run the photographs to their end,
// so this test takes no steps of its own.
TEST_F(GarageTest, StartUpPhotographsEveryCarAndTyreIntoTexturesOfTheirOwn) {
    // Holds bare addresses only to tell textures apart. The buttons keep the textures alive
    // meanwhile, so no address can be used again for another one.
    std::set<const Texture*> pictures;
    for (int i = 0; i < CarCount(); ++i) {
        SCOPED_TRACE(i);
        // The cast succeeds only for a Texture2D, so a button that pointed straight at the shared
        // render target would fail here.
        auto picture = std::dynamic_pointer_cast<Texture2D>(PictureOf(CarButton(i)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format(), TextureFormat::RGB24);
        EXPECT_FALSE(picture->mipChain());
        EXPECT_EQ(picture->width(), menu().m_RTBtnCar->width());
        // insert() reports false for an address already in the set, so two buttons sharing one
        // texture are caught.
        EXPECT_TRUE(pictures.insert(picture.get()).second);
        // Owned cars lose their lock icon; locked ones keep it.
        EXPECT_EQ(Lock(CarButton(i))->activeSelf(), CarAt(i).m_CarLocked);
    }
    // The last selected car is back on the stage and photographed afresh on the grey.
    EXPECT_EQ(car().m_CarID, GlobalInfo::g_LastSelectedCar);
    EXPECT_NE(menu().tmpSelectedCarTexture, nullptr);
    // While a car is selected its button shows the fresh picture, and the start-up one is kept in
    // tmpSelectedCarTexture until it is given back.
    EXPECT_NE(menu().tmpSelectedCarTexture, PictureOf(CarButton(car().m_CarID)));
    EXPECT_EQ(CamerasManager::Instance()->m_CarSelectionCamera->backgroundColor,
              Color(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1));
    // The strip has scrolled to it.
    auto* strip = static_cast<RectTransform*>(menu().m_CarsButtonsParent->transform());
    // The same formula as for stepping: car 0 rests near 1193 and car 2 near 954.6, give or take
    // the 30 units the scroll stops short by.
    EXPECT_LT(std::fabs(strip->anchoredPosition().x - (1193 - car().m_CarID * 211 / 1.77f)), 30);

    // Two rows of eight tyre pictures, every other slot of the table empty.
    for (size_t row = 0; row < 4; ++row)
        for (size_t col = 0; col < 11; ++col)
            EXPECT_EQ(cars().m_tyresTextures[row][col] != nullptr, row < 2 && col < 8)
                << row << "," << col;
    EXPECT_EQ(menu().CurrTyreInd1, 3);
    // Recorded by SetUp before it cancelled the menu's pending calls. Asking the menu now would
    // say nothing is scheduled.
    EXPECT_TRUE(m_startMenuScheduled);
    EXPECT_EQ(menu().ThumbnailsTaken(), menu().ThumbnailsTotal());
}

// Follows the ownership of both pictures of a selected car: the stored one goes back on its button
// and the fresh one must have no owner left.
TEST_F(GarageTest, TheHighlightGivesBackTheStoredPictureAndDropsTheFreshOne) {
    OpenCarSelection();
    ASSERT_TRUE(PressCarButton(1));
    Frames(2);
    const std::shared_ptr<Texture> stored1 = menu().tmpSelectedCarTexture;
    // A weak reference, because a shared one held by the test would itself keep the photograph
    // alive and the expiry check below could not pass.
    const std::weak_ptr<Texture> fresh1 = PictureOf(CarButton(1));
    ASSERT_NE(fresh1.lock(), stored1);
    ASSERT_TRUE(PressCarButton(4));
    Frames(2);
    EXPECT_EQ(PictureOf(CarButton(1)), stored1);
    EXPECT_TRUE(fresh1.expired()) << "a replaced photograph must be released";
    // Browsing back and forth does not grow the number of pictures alive.
    std::vector<std::weak_ptr<Texture>> fresh;
    // Presses cars 0, 1, 2 in turn and ends on car 0, so each press changes the car and takes a
    // new photograph.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(PressCarButton(i % 3));
        Frames(2);
        fresh.push_back(PictureOf(CarButton(i % 3)));
    }
    int alive = 0;
    for (auto& w : fresh)
        alive += !w.expired();
    // Only the last photograph is still on a button. The nine before it must have been released,
    // and a higher count would mean memory growing with each press.
    EXPECT_EQ(alive, 1);
}

// Presses that arrive before the photograph is taken could store one car's picture as another's,
// so each button is compared with the picture it started with.
TEST_F(GarageTest, PressesFasterThanThePhotographLeaveEachButtonItsOwnPicture) {
    OpenCarSelection();
    Frames(2);
    std::vector<std::shared_ptr<Texture>> own;
    for (int i = 0; i < CarCount(); ++i)
        own.push_back(PictureOf(CarButton(i)));
    // The selected car's button shows the highlight at this moment, so its own picture is taken
    // from where the menu keeps it.
    own[static_cast<size_t>(car().m_CarID)] = menu().tmpSelectedCarTexture;
    const struct {
        const char* what;
        std::vector<int> presses; // all within one frame; -1 is Next
    } cases[] = {
        {"two steps at once", {-1, -1}},
        {"the same car twice", {5, 5}},
        {"a car, another and back", {2, 6, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handlers are called directly with no frame in between, so no photograph can finish
        // between two presses.
        for (int press : c.presses)
            press < 0 ? menu().OnBtnCarSelectionNextCar() : menu().OnButtonCarSelect(press);
        Frames(3);
        const int shown = car().m_CarID;
        EXPECT_EQ(menu().tmpSelectedCarTexture, own[static_cast<size_t>(shown)]);
        EXPECT_NE(PictureOf(CarButton(shown)), own[static_cast<size_t>(shown)]) << "no highlight";
        // The list of own pictures serves all the cases without being rebuilt, so a picture
        // swapped in one case would still show in the next.
        for (int i = 0; i < CarCount(); ++i) {
            if (i == shown) continue;
            EXPECT_EQ(PictureOf(CarButton(i)), own[static_cast<size_t>(i)]) << i;
        }
    }
}

// Compares the picture on the second tyre button across car types. Equal pointers mean the very
// same texture, not just one that looks alike.
TEST_F(GarageTest, TyrePicturesAreSharedByRoadCarsAndOffRoadCarsHaveTheirOwn) {
    std::map<EnumCarsType, std::shared_ptr<Texture>> second;
    for (EnumCarsType type : {EnumCarsType::SEDAN, EnumCarsType::HATCH_BACK, EnumCarsType::JEEP,
                              EnumCarsType::OFF_ROAD}) {
        // The car is shown before the copy because car() then supplies the index whose tyre
        // pictures are wanted.
        menu().CarDisplayForSelection(EnumCarDisplay::ID, FirstOf(type));
        menu().CopyAllTyresTexturesOnButtons(car().m_CarID);
        second[type] = PictureOf(TyreButton(1));
    }
    EXPECT_EQ(second[EnumCarsType::SEDAN], second[EnumCarsType::HATCH_BACK]);
    EXPECT_EQ(second[EnumCarsType::SEDAN], second[EnumCarsType::JEEP]);
    EXPECT_NE(second[EnumCarsType::SEDAN], second[EnumCarsType::OFF_ROAD]);
}

// The tyre counterpart of the car highlight. Stored tyre pictures live in the car manager's table,
// where car 0 uses row 0, so identity is checked against that table.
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

// Separates the tyre on the wheels from the tyre equipped: a preview changes the first alone, and
// closing the tab must bring the two together again.
TEST_F(GarageTest, ALockedTyreIsPreviewedAndClosingTheTabMountsTheEquippedOneAgain) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    // Locks every tyre and then frees 0 and 1, so tyre 4 is sure to be locked and tyre 1 owned
    // whatever the car started with.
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
    // Walks down to the wheel on each call, because mounting replaces the object there and a
    // renderer kept from before would be out of date. Mounted tyres share the model's mesh, so
    // addresses can be compared.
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
    // The equipped index must not follow the preview, since it is what closing the tab goes back
    // to.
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
    // The tyre is already owned, so equipping it must cost nothing.
    EXPECT_EQ(GlobalInfo::g_Money, money);
    EXPECT_TRUE(menu().m_BtnCarSelect->activeSelf());
}

// Guards against parts piling up: each mount must clear a wheel before filling it and reuse the
// two trails.
TEST_F(GarageTest, MountingReplacesTheTyresAndTheTwoSkidTrailsInsteadOfAddingMore) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, 0);
    Transform* wheels = car().m_TyresParent->transform();
    // Twelve taps go through tyres 0 to 7 and then 0 to 3 again, so tyres mounted before are
    // mounted a second time.
    for (int tap = 0; tap < 12; ++tap) {
        menu().OnButtonTyreSelect(tap % 8);
        Frames();
    }
    // Four wheel slots come first, then two trails. Adding trails on each mount would leave far
    // more than six children.
    EXPECT_EQ(wheels->childCount(), 6);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(wheels->GetChild(slot)->childCount(), 1);
    // The trails lie under the rear wheels, hidden until a skid lays them.
    for (int mark = 4; mark < 6; ++mark) {
        const Vector3 at = wheels->GetChild(mark)->localPosition();
        // Trail 4 belongs to wheel 2 and trail 5 to wheel 3. They share x and z with their wheel,
        // while the height is fixed at 0.1.
        const Vector3 wheel = wheels->GetChild(mark - 2)->localPosition();
        EXPECT_FLOAT_EQ(at.x, wheel.x);
        EXPECT_FLOAT_EQ(at.z, wheel.z);
        EXPECT_FLOAT_EQ(at.y, 0.1f);
        EXPECT_FALSE(wheels->GetChild(mark)->gameObject()->activeSelf());
    }
}

TEST_F(GarageTest, ACarThatKeepsItsWheelsMountsNothingAndShowsNoTyrePictures) {
    menu().CarDisplayForSelection(EnumCarDisplay::ID, FirstOf(EnumCarsType::SPORTS));
    // Taken before the tap, so the comparison afterwards shows whether the car's own wheel was
    // touched.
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
    // The buttons must be emptied, not merely skipped, or they would go on showing the tyres of a
    // car displayed earlier.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(PictureOf(TyreButton(j)), nullptr) << j;
}

// Puts adverts on the board by hand and checks what the overlay draws a frame later. A creative
// below CarCount() stands for that car, and CarCount() itself is the first place.
TEST_F(GarageTest, AdvertCardsShowTheirCarsPhotographOrTheirPlacesPicture) {
    HouseAdBoard& board = HouseAdBoard::Get();
    // The board outlives the test, so a destructor clears it even when a failed ASSERT leaves the
    // function early.
    struct Cleared {
        ~Cleared() { HouseAdBoard::Get().Clear(); }
    } cleared;
    auto* overlay = scene().FindObjectOfType<HouseAdOverlay>();
    ASSERT_NE(overlay, nullptr);
    using Format = HouseAdBoard::Format;
    // The first place's card on the environment screen.
    const std::shared_ptr<Texture> place =
        Ui::ChildAt(menu().m_MenuEnvironmentSelection, {2, 0})->GetComponent<Image>()->sprite;
    // In the table below a null picture means that none is expected, so a missing one here would
    // silently turn the last case into a different check.
    ASSERT_NE(place, nullptr);
    const struct {
        const char* what;
        Format format;
        int creative;
        std::shared_ptr<Texture> picture; // none: the play mark instead
    } cases[] = {
        {"the app-open card: the selected car", Format::AppOpen, 0,
         PictureOf(CarButton(car().m_CarID))},
        {"a full-screen advert for a car", Format::Interstitial, 2, PictureOf(CarButton(2))},
        {"a full-screen advert for a place", Format::Interstitial, CarCount(), nullptr},
        {"the exit panel's card for a car", Format::MediumRectangle, 3, PictureOf(CarButton(3))},
        {"the exit panel's card for a place", Format::MediumRectangle, CarCount(), place},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HouseAdBoard::Advert advert;
        advert.format = c.format;
        advert.creative = c.creative;
        const bool fullScreen = c.format != Format::MediumRectangle;
        // Cleared each round because full-screen adverts and banners are held separately, and one
        // left over would be drawn along with the new one.
        board.Clear();
        if (fullScreen)
            board.fullScreen = advert;
        else
            board.banners = {advert};
        Frames();
        RawImage* photo = fullScreen ? overlay->m_Photo : overlay->m_BannerQuit.photo;
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->gameObject()->activeInHierarchy(), c.picture != nullptr);
        EXPECT_EQ(photo->texture, c.picture);
        if (fullScreen) {
            // The play mark stands in only where there is no photograph, so exactly one of the two
            // is on.
            EXPECT_EQ(overlay->m_Play->gameObject()->activeSelf(), !c.picture);
        }
    }
    board.Clear();
    board.fullScreen = HouseAdBoard::Advert{0, Format::AppOpen};
    Frames();
    EXPECT_EQ(overlay->m_Headline->text, "Your " + car().m_CarFull->name());
}
