/*
 * Checks the plain data of a car and the calls that turn its wheels. The first tests build records
 * without a scene and look at their defaults and at what a copy carries over. The later ones need
 * the driving fixture, because turning a wheel acts on its transform, and they judge the result
 * from the wheel's rotation.
 */
#include "player_car/driving_fixture.hpp"

#include <gtest/gtest.h>

TEST(CarRecord, NewRecordsCarryTheirDefaults) {
    Car car;
    EXPECT_TRUE(car.m_CarLocked);
    EXPECT_EQ(car.m_CarPrice, 500);
    EXPECT_EQ(car.m_tyresPrice, 200);
    EXPECT_EQ(car.m_CarType, EnumCarsType::OTHER);
    EXPECT_TRUE(car.m_TrafficColors.empty());
    EXPECT_EQ(car.m_Color, Color(0, 0, 0, 0));

    const CarControls& c = car.m_Controls;
    EXPECT_EQ(c.PitchDirection, 1);
    EXPECT_TRUE(c.tiltStraight);
    EXPECT_EQ(c.m_TotalGears, 4);
    EXPECT_EQ(c.m_CurrentGear, 1);
    EXPECT_EQ(c.maximumAngle, 320);
    EXPECT_EQ(c.wheelSize, 300);
    EXPECT_EQ(c.wheelFreeSpeed, 600);
    EXPECT_EQ(c.touchId, -1);
    EXPECT_EQ(c.m_CarMaxSpeed, 0);
}

// Fields outside the copied set come back with their defaults: gear 3 turns into 1 and wheelAngle
// 90 into 0.
TEST(CarRecord, CopyClassTakesOnlyTheFirstSeventeenFields) {
    CarControls original;
    original.m_TurnSpeed = 12;
    original.m_CarMaxSpeed = 22;
    original.PitchDirection = -1;
    original.m_CarMaxUpgradableSpeed = 55;
    original.m_CarMaxUpgradableBrakes = 40;
    original.m_CarMaxUpgradableHandling = 35;
    original.m_CurrentGear = 3;
    original.wheelAngle = 90;

    CarControls copy = original.CopyClass();
    EXPECT_EQ(copy.m_TurnSpeed, 12);
    EXPECT_EQ(copy.m_CarMaxSpeed, 22);
    EXPECT_EQ(copy.PitchDirection, -1);
    EXPECT_EQ(copy.m_CarMaxUpgradableSpeed, 55);
    EXPECT_EQ(copy.m_CarMaxUpgradableBrakes, 0);
    EXPECT_EQ(copy.m_CarMaxUpgradableHandling, 0);
    EXPECT_EQ(copy.m_CurrentGear, 1);
    EXPECT_EQ(copy.wheelAngle, 0);

    copy.m_TurnSpeed = 3; // a traffic copy slowing down leaves its template alone
    EXPECT_EQ(original.m_TurnSpeed, 12);
}

using CarRecordScene = DrivingTest;

// Turn of a wheel about its own sideways axis between two poses, signed.
static float SpinDegrees(const Quaternion& before, const Quaternion& after) {
    // Taking the inverse first gives the turn in the wheel's own frame, so mirrored wheels can be
    // measured the same way.
    Quaternion delta = glm::inverse(before) * after;
    float angle = glm::degrees(glm::angle(delta));
    // The angle comes as 0 to 360, so 330 is read as -30.
    if (angle > 180) angle -= 360;
    Vector3 axis = glm::axis(delta);
    // The same turn can be given about +x or, negated, about -x; the axis sign settles which.
    return axis.x >= 0 ? angle : -angle;
}

TEST_F(CarRecordScene, TyreRotationTurnsMirroredWheelsTheOtherWayOncePerCall) {
    speed() = 30;
    Quaternion before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = Wheel(i)->localRotation();
    // The turn is the speed taken as degrees per call, with no frame time in it: 30 m/s gives 30
    // degrees.
    car().TyreRotation();
    EXPECT_NEAR(SpinDegrees(before[0], Wheel(0)->localRotation()), 30, 1e-3);
    EXPECT_NEAR(SpinDegrees(before[1], Wheel(1)->localRotation()), -30, 1e-3);
    EXPECT_NEAR(SpinDegrees(before[2], Wheel(2)->localRotation()), 30, 1e-3);
    EXPECT_NEAR(SpinDegrees(before[3], Wheel(3)->localRotation()), -30, 1e-3);
}

TEST_F(CarRecordScene, SetTyresRotationTurnsOnlyTheFrontWheels) {
    cars->SetTyresRotation(0, 30);
    auto yaw = [&](int i) { return Quat::EulerAngles(Wheel(i)->localRotation()).y; };
    EXPECT_NEAR(yaw(0), 30, 1e-3);
    // Wheels 1 and 3 are mirrored and rest at 180, so a steer of 30 reads as 210 here.
    EXPECT_NEAR(yaw(1), 210, 1e-3);
    EXPECT_NEAR(yaw(2), 0, 1e-3);
    EXPECT_NEAR(yaw(3), 180, 1e-3);
    cars->SetTyresRotation(7, 30); // no such car: nothing happens
}
