/*
 * Supplies fixed car figures and passes them to the game's own car builder. The sports car starts
 * as a copy of the sedan, so a change to the sedan reaches it too unless overridden.
 */
#include "support/test_car.hpp"

CarContent TestCarContent() {
    CarContent c;
    c.name = "TestSedan";
    c.type = EnumCarsType::SEDAN;
    c.price = 500;
    c.locked = false;
    c.tyres_price = 200;
    c.tyre_styles = 8;
    c.color = Color(0.8f, 0.1f, 0.1f, 1);
    c.size = Vector3(1.8f, 1.4f, 4.4f);
    c.turn_speed = 0.2f;
    c.min_speed = 10;
    c.max_speed = 50;
    c.acceleration = 10;
    c.deceleration = 2;
    c.brake_deceleration = 8;
    c.max_roll_angle = 6;
    c.max_pitch_angle = 2;
    c.lerp_speed = 3;
    c.turn_limit = 3;
    c.total_gears = 4;
    c.max_upgradable_speed = 60;
    // This cap is on the rating scale: a brake value of 8 rates 24 of 40.
    c.max_upgradable_brakes = 40;
    c.max_upgradable_handling = 40;
    return c;
}

std::vector<CarContent> TestCarsContent() {
    CarContent sports = TestCarContent();
    sports.name = "TestSports";
    sports.type = EnumCarsType::SPORTS;
    sports.price = 5000;
    sports.locked = true;
    sports.max_speed = 60;
    sports.max_upgradable_speed = 70;
    // 60 over 6 gears gives bands of 10.
    sports.total_gears = 6;
    return {TestCarContent(), sports};
}

std::vector<std::shared_ptr<Car>> BuildTestCars(Scene& scene, Transform* parent) {
    return BuildPlayerCars(scene, TestCarsContent(), parent);
}
