// Upgrade steps with their caps and prices, buying the car and buying tyres.
#include "player_car/driving_fixture.hpp"

#include "platform/prefs.hpp"

#include <gtest/gtest.h>

using PurchaseTest = DrivingTest;

// A speed step adds 2.7 for 200. From 40 with cap 41 it would reach 42.7, so the value stops at 41
// but the whole 200 is taken; the next step finds the cap reached and takes nothing.
TEST_F(PurchaseTest, UpgradeStepsStopAtTheCapAndChargeTheLastStepInFull) {
    enum class Kind { Speed, Handling, Brakes };
    struct Case {
        const char* name;
        Kind kind;
        float value, cap;
        float after1, after2; // the parameter after one and after two steps
        int charged;          // cash spent by the two steps
    } cases[] = {
        {"speed to its cap", Kind::Speed, 40, 41, 41, 41, 200},
        {"speed in whole steps", Kind::Speed, 40, 50, 42.7f, 45.4f, 400},
        {"speed already capped", Kind::Speed, 41, 41, 41, 41, 0},
        {"handling 29 to 30", Kind::Handling, 2.9f, 30, 2.98f, 3.0f, 600},
        {"brakes 24 to exactly 30", Kind::Brakes, 8, 30, 10, 10, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarControls& k = controls();
        // The balance is refilled for each row, so the charge can be checked against a fixed
        // start.
        GlobalInfo::g_Money = 10000;
        float* param = nullptr;
        switch (c.kind) {
        case Kind::Speed:
            param = &k.m_CarMaxSpeed;
            k.m_CarMaxUpgradableSpeed = c.cap;
            break;
        case Kind::Handling:
            param = &k.TurnLimit;
            // This cap is in rating units, ten times TurnLimit: 30 stands for 3.0. From 2.98
            // another 0.08 would give 3.06, which is cut to 3.0.
            k.m_CarMaxUpgradableHandling = c.cap;
            break;
        case Kind::Brakes:
            param = &k.m_BreakDeccleration;
            // The brake rating is three times the deceleration, so 8 rates 24 and the cap of 30 is
            // reached at 10.
            k.m_CarMaxUpgradableBrakes = c.cap;
            break;
        }
        *param = c.value;
        auto step = [&] {
            switch (c.kind) {
            case Kind::Speed:
                cars->OnUpgradeSpecsSpeed();
                break;
            case Kind::Handling:
                cars->OnUpgradeSpecsHandling();
                break;
            case Kind::Brakes:
                cars->OnUpgradeSpecsBreaks();
                break;
            }
        };
        step();
        EXPECT_NEAR(*param, c.after1, 1e-5);
        step();
        EXPECT_NEAR(*param, c.after2, 1e-5);
        EXPECT_EQ(GlobalInfo::g_Money, 10000 - c.charged);
    }
    // The brakes row that follows does not write TurnLimit, so this still sees the handling row's
    // result.
    EXPECT_EQ(controls().TurnLimit, 3.0f); // set to exactly the cap's value
}

TEST_F(PurchaseTest, RatingsShownByTheUpgradeScreen) {
    controls().TurnLimit = 2.5f;
    controls().m_BreakDeccleration = 9;
    EXPECT_FLOAT_EQ(cars->GetSelectedCarHandling(), 25);
    EXPECT_FLOAT_EQ(cars->GetSelectedCarBreaks(), 27);
}

TEST_F(PurchaseTest, AnUpgradeSavesTheCarAndTheCash) {
    GlobalInfo::g_Money = 1000;
    cars->OnUpgradeSpecsSpeed();
    // One speed step costs 200. The default of -1 would give away a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 800);
    EXPECT_TRUE(PlayerPrefs::HasKey("CarsInfo0"));
}

TEST_F(PurchaseTest, BuyingACarNeedsStrictlyMoreCashThanItsPrice) {
    cars->m_selectedCar = cars->m_CarsList[1]; // the locked sports car, 5000
    GlobalInfo::g_Money = 5000;
    // Cash equal to the price is refused: the panel opens and nothing is saved.
    cars->onBtnBuyCar();
    EXPECT_TRUE(car().m_CarLocked);
    EXPECT_EQ(GlobalInfo::g_Money, 5000);
    EXPECT_TRUE(menu->m_PnlInsufficientBalance->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));

    // The panel is closed first, so the later check shows that the second attempt did not open it.
    menu->HideInsufficientBalancePnl();
    GlobalInfo::g_Money = 5001;
    cars->onBtnBuyCar();
    EXPECT_FALSE(car().m_CarLocked);
    EXPECT_EQ(GlobalInfo::g_Money, 1);
    EXPECT_FALSE(menu->m_PnlInsufficientBalance->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 1);
    // One sound over both attempts: the refused one stays silent.
    EXPECT_EQ(OneShots("SoundSource", EnumSounds::CarChange), 1);
}

TEST_F(PurchaseTest, BuyingATyreFitsItAndMarksItOwned) {
    GlobalInfo::g_Money = 1000;
    // The chosen style waits in m_TmpselectedTyreInd, and buying copies it to the car.
    cars->m_TmpselectedTyreInd = 3;
    cars->onBtnBuyTyre();
    EXPECT_EQ(car().m_selectedTyreInd, 3);
    EXPECT_EQ(car().m_TyresLockedStatus[3], 1);
    EXPECT_EQ(GlobalInfo::g_Money, 800);
    EXPECT_EQ(OneShots("SoundSource", EnumSounds::TyreChange), 1);
}

TEST_F(PurchaseTest, ATyreStyleTheCarDoesNotHaveIsNotSold) {
    GlobalInfo::g_Money = 1000;
    // One index too high and one negative: both must be turned away before the index is used or
    // cash is taken.
    for (int index : {8, -1}) {
        cars->m_TmpselectedTyreInd = index;
        cars->onBtnBuyTyre();
        EXPECT_EQ(car().m_selectedTyreInd, 0);
        EXPECT_EQ(GlobalInfo::g_Money, 1000);
    }
}
