// The car info record: its text, the lenient read, the default record and round trips.
#include "persistence/car_info_record.hpp"

#include "persistence/decimal_comma_locale.hpp"
#include "persistence/saved_range.hpp"
#include "persistence/saved_text.hpp"
#include "platform/render/material.hpp"
#include "player_car/car.hpp"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A garage car as the builder makes one: configured speed 50 (from 10, upgradable to 70),
// handling 3 (to 4), brakes 8 (to 15), painted (0.8, 0.1, 0.1) on both body materials, 11 tyre
// styles with the first owned.
std::shared_ptr<Car> ConfiguredCar(int id, size_t tyreStyles = 11) {
    // The materials are made per car, so painting one car leaves the others alone. tyreStyles must
    // be at least 1, because entry 0 is written after the list is sized.
    auto car = std::make_shared<Car>();
    car->m_CarID = id;
    car->m_Controls.m_CarMinSpeed = 10;
    car->m_Controls.m_CarMaxSpeed = 50;
    car->m_Controls.TurnLimit = 3;
    car->m_Controls.m_BreakDeccleration = 8;
    car->m_Controls.m_CarMaxUpgradableSpeed = 70;
    // The handling and brake limits are on another scale than the values they bound: 40 goes with
    // a cap of 4 and 45 with a cap of 15, while the speed limit of 70 is used as it stands.
    car->m_Controls.m_CarMaxUpgradableHandling = 40;
    car->m_Controls.m_CarMaxUpgradableBrakes = 45;
    car->m_Color = Color(0.8f, 0.1f, 0.1f, 1);
    car->m_BodyColor = std::make_shared<Material>();
    car->m_BodyColor->SetColor("_Color", car->m_Color);
    car->m_BodyColor->SetColor("_NewColor", car->m_Color);
    car->m_GarageBodyColor = std::make_shared<Material>();
    car->m_GarageBodyColor->SetColor("_Color", car->m_Color);
    car->m_TyresLockedStatus.assign(tyreStyles, 0);
    car->m_TyresLockedStatus[0] = 1;
    // A marker for a value no record has set: a test that still finds 99 knows that the top speed
    // driven was left alone.
    car->m_TopSpeedDriven = 99;
    return car;
}

// Each car's position in the vector equals its id, and a record finds its car by that index.
std::vector<std::shared_ptr<Car>> Garage(int count) {
    std::vector<std::shared_ptr<Car>> cars;
    for (int i = 0; i < count; ++i)
        cars.push_back(ConfiguredCar(i));
    return cars;
}

// The paint is held in four places, which must agree after a record is applied: two colours of the
// body material, one of the garage material, and m_Color.
void ExpectPaint(const Car& car, Color c) {
    EXPECT_EQ(car.m_BodyColor->GetColor("_Color"), c);
    EXPECT_EQ(car.m_BodyColor->GetColor("_NewColor"), c);
    EXPECT_EQ(car.m_GarageBodyColor->GetColor("_Color"), c);
    EXPECT_EQ(car.m_Color, c);
}

// The garage car of the worked example: index 2, bought, 60 / 2.5 / 12, paint (1, 0.5, 0.25),
// tyres 0 and 1 bought with 1 fitted, 35.5 km, 14 close calls, 187.25 km/h.
void MakeExampleCar(Car& car) {
    car.m_CarLocked = false;
    car.m_Controls.m_CarMaxSpeed = 60;
    car.m_Controls.TurnLimit = 2.5f;
    car.m_Controls.m_BreakDeccleration = 12;
    // m_Color keeps the configured paint here, so the text Build writes shows which of the two it
    // reads. The alpha of 0.4 has no place in the record.
    car.m_BodyColor->SetColor("_Color", Color(1, 0.5f, 0.25f, 0.4f));
    car.m_TyresLockedStatus = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    car.m_selectedTyreInd = 1;
    car.m_Milleage = 35.5f;
    car.m_CloseCalls = 14;
    car.m_TopSpeedDriven = 187.25f;
}

// Colons part the eleven pieces and commas part the values inside one: car index, bought flag, top
// speed, handling, brakes, paint, tyre flags, fitted tyre, distance, close calls, top speed
// driven. The bought flag is the reverse of m_CarLocked, so 1 means unlocked.
constexpr const char* kExample = "2:1:60:2.5:12:1,0.5,0.25:1,1,0,0,0,0,0,0,0,0,0:1:35.5:14:187.25";

TEST(CarInfoRecordTest, TheWorkedExampleIsWrittenAndReadBackWhole) {
    auto garage = Garage(3);
    MakeExampleCar(*garage[2]);
    // The paint comes from the body material, not from m_Color.
    EXPECT_EQ(CarInfoRecord::Build(*garage[2], 2), kExample);

    // A newly made garage holds none of the example's values, so what is found in it below can
    // only have come from the text.
    auto fresh = Garage(3);
    CarInfoRecord::Apply(kExample, fresh);
    const Car& car = *fresh[2];
    EXPECT_FALSE(car.m_CarLocked);
    EXPECT_EQ(car.m_Controls.m_CarMaxSpeed, 60);
    EXPECT_EQ(car.m_Controls.TurnLimit, 2.5f);
    EXPECT_EQ(car.m_Controls.m_BreakDeccleration, 12);
    ExpectPaint(car, Color(1, 0.5f, 0.25f, 1)); // alpha is not kept
    EXPECT_EQ(car.m_TyresLockedStatus, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(car.m_selectedTyreInd, 1);
    EXPECT_EQ(car.m_Milleage, 35.5f);
    EXPECT_EQ(car.m_CloseCalls, 14);
    EXPECT_EQ(car.m_TopSpeedDriven, 187.25f);
    // Building again from the car that was read must give the same text, so repeated saving and
    // loading does not drift.
    EXPECT_EQ(CarInfoRecord::Build(car, 2), kExample);
    EXPECT_TRUE(fresh[0]->m_CarLocked) << "only the car the record names changes";
}

TEST(CarInfoRecordTest, TheDefaultRecordBuysOnlyTheFirstCarAndKeepsTheConfiguration) {
    auto garage = Garage(4);
    for (auto& car : garage) {
        car->m_CarLocked = car->m_CarID != 0; // the opposite of what the record will say
        // Every flag starts at 1 to tell the entries the record writes from those it leaves alone.
        car->m_TyresLockedStatus.assign(11, 1);
        car->m_selectedTyreInd = 3;
        car->m_Milleage = 7;
        car->m_CloseCalls = 7;
    }
    // The zeros for speed, handling and brakes do not mean zero upgrades: on reading, 0 keeps what
    // the car is configured with.
    EXPECT_EQ(CarInfoRecord::Default(*garage[0], 0), "0:1:0:0:0:0.8,0.1,0.1:1,0,0,0,0,0,0:0:0:0");
    EXPECT_EQ(CarInfoRecord::Default(*garage[3], 3), "3:0:0:0:0:0.8,0.1,0.1:1,0,0,0,0,0,0:0:0:0");

    for (int i : {0, 3})
        CarInfoRecord::Apply(CarInfoRecord::Default(*garage[i], i), garage);
    EXPECT_FALSE(garage[0]->m_CarLocked);
    EXPECT_TRUE(garage[3]->m_CarLocked);
    for (int i : {0, 3}) {
        const Car& car = *garage[i];
        EXPECT_EQ(car.m_Controls.m_CarMaxSpeed, 50);
        EXPECT_EQ(car.m_Controls.TurnLimit, 3);
        EXPECT_EQ(car.m_Controls.m_BreakDeccleration, 8);
        ExpectPaint(car, Color(0.8f, 0.1f, 0.1f, 1));
        // The default record carries seven tyre flags, so entries 0 to 6 become 1,0,0,0,0,0,0 and
        // entries 7 to 10 keep the 1 they had before.
        EXPECT_EQ(car.m_TyresLockedStatus, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(car.m_selectedTyreInd, 0);
        EXPECT_EQ(car.m_Milleage, 0);
        EXPECT_EQ(car.m_CloseCalls, 0);
        EXPECT_EQ(car.m_TopSpeedDriven, 99) << "the default record has no tenth piece";
    }
}

TEST(CarInfoRecordTest, ReadsLenientlyWithinRangesAndOnlyAsFarAsTheRecordReaches) {
    // Each row gives a record for car 1 and the whole state expected of that car afterwards,
    // including the fields the record does not reach.
    struct Case {
        const char* record;
        bool locked;
        float maxSpeed, turnLimit, brakes;
        Color paint;
        std::vector<int> tyres;
        int fitted;
        float mileage;
        int closeCalls;
        float topSpeed;
        // An item is a label followed by the text as the record spells it, so 1e9 stays "1e9".
        // Items come in the order of the pieces.
        std::vector<std::string> damaged; // said in one line
    };
    const Color configured(0.8f, 0.1f, 0.1f, 1);
    const std::vector<int> start = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Two kinds of bad value are told apart. Text that is no number, such as "fast", reads as 0
    // and adds no damage, while a readable number outside its range adds an item. For speed the
    // range is above 10 and up to 70, so 10 is refused and 70 kept; a plain 0 quietly keeps 50.
    // With 11 tyre styles, a fitted index of 10 is kept and 11 is refused. A topSpeed of 99 marks
    // rows whose eleventh piece is absent or refused.
    const Case cases[] = {
        // Zeros keep the configured upgrades; one tyre flag changes one entry.
        {"1:1:0:0:0:0.2,0.4,0.6:1:0:0:0:0",
         false,
         50,
         3,
         8,
         Color(0.2f, 0.4f, 0.6f, 1),
         start,
         0,
         0,
         0,
         0,
         {}},
        // Unreadable numbers are 0: a locked car, configured upgrades, blue 0, tyre 0 not bought.
        {"1:yes:1,5:fast::1,0.5:x,1:2:3.5:4:5",
         true,
         50,
         3,
         8,
         Color(1, 0.5f, 0, 1),
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         2,
         3.5f,
         4,
         5,
         {}},
        // Parts past the third colour are ignored.
        {"1:7:60:2e0:0.5:0,0,1,0.5", false, 60, 2, 0.5f, Color(0, 0, 1, 1), start, 0, 0, 0, 99, {}},
        // Stops after the bought flag; pieces past the eleventh are ignored.
        {"1:1", false, 50, 3, 8, configured, start, 0, 0, 0, 99, {}},
        {"1:1:0:0:0:1,1,1:1:0:0:0:0:junk:more",
         false,
         50,
         3,
         8,
         Color(1, 1, 1, 1),
         start,
         0,
         0,
         0,
         0,
         {}},
        // At the caps and the edges of every range: all kept.
        {"1:1:70:4:15:0,1,1:0,1:10:10000000:2147483647:540",
         false,
         70,
         4,
         15,
         Color(0, 1, 1, 1),
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         10,
         1e7f,
         2147483647,
         540,
         {}},
        // Upgrades past the car's caps, or not above its least speed, keep the configured ones.
        {"1:1:999999999:4.5:16",
         false,
         50,
         3,
         8,
         configured,
         start,
         0,
         0,
         0,
         99,
         {"top speed 999999999", "handling 4.5", "brakes 16"}},
        {"1:1:10:-1:-8",
         false,
         50,
         3,
         8,
         configured,
         start,
         0,
         0,
         0,
         99,
         {"top speed 10", "handling -1", "brakes -8"}},
        // A paint channel past 1 paints the configured colour; a flag other than 0 or 1 reads as
        // the default record's flag.
        {"1:1:0:0:0:1.5,0,0:2,1,-1",
         false,
         50,
         3,
         8,
         configured,
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         0,
         0,
         99,
         {"paint 1.5,0,0", "tyre flag 0 2", "tyre flag 2 -1"}},
        // Figures out of range read as 0; the top speed driven, which the default record leaves,
        // stays.
        {"1:1:0:0:0:1,1,1:1:11:-100:-5:1e9",
         false,
         50,
         3,
         8,
         Color(1, 1, 1, 1),
         start,
         0,
         0,
         0,
         99,
         {"fitted tyre 11", "distance -100", "close calls -5", "top speed driven 1e9"}},
        {"1:1:0:0:0:1,1,1:1:-1:1e30:0:541",
         false,
         50,
         3,
         8,
         Color(1, 1, 1, 1),
         start,
         0,
         0,
         0,
         99,
         {"fitted tyre -1", "distance 1e30", "top speed driven 541"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new garage for each row keeps one record's changes from showing up in the next.
        auto garage = Garage(2);
        SavedRange::Damage damage;
        // With a damage collector passed in, the caller gets the items and can check each one.
        CarInfoRecord::Apply(c.record, garage, &damage);
        const Car& car = *garage[1];
        EXPECT_EQ(car.m_CarLocked, c.locked);
        EXPECT_EQ(car.m_Controls.m_CarMaxSpeed, c.maxSpeed);
        EXPECT_EQ(car.m_Controls.TurnLimit, c.turnLimit);
        EXPECT_EQ(car.m_Controls.m_BreakDeccleration, c.brakes);
        ExpectPaint(car, c.paint);
        EXPECT_EQ(car.m_TyresLockedStatus, c.tyres);
        EXPECT_EQ(car.m_selectedTyreInd, c.fitted);
        EXPECT_EQ(car.m_Milleage, c.mileage);
        EXPECT_EQ(car.m_CloseCalls, c.closeCalls);
        EXPECT_EQ(car.m_TopSpeedDriven, c.topSpeed);
        EXPECT_EQ(damage.items(), c.damaged);

        // Read on its own, a record says its damage in one line.
        testing::internal::CaptureStderr();
        // Without a collector, Apply reports on stderr itself. Three damaged values, as in the row
        // with 999999999, 4.5 and 16, must still make a single line.
        CarInfoRecord::Apply(c.record, Garage(2));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.damaged.empty() ? 0 : 1) << err;
    }
}

TEST(CarInfoRecordTest, NoRecordLocksTheFirstCar) {
    // Damaged or edited records of the first car; a later car may be locked by its record.
    struct Case {
        const char* record;
        // Whether the record asks for the first car to be locked, which is refused with a line. An
        // empty flag or an "x" reads as 0 and so counts as asking.
        bool firstWarned;
    } cases[] = {
        {"0:0:70", true},  {"0:x:70", true},
        {"0::", true},     {"0", false}, // too short to say anything about the car
        {"0:1:70", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<std::shared_ptr<Car>> garage = Garage(2);
        garage[0]->m_CarLocked = false; // as the content has it
        // Only one stderr capture can be open at a time in GoogleTest, so each one is closed by
        // GetCapturedStderr before the next row starts.
        testing::internal::CaptureStderr();
        CarInfoRecord::Apply(c.record, garage);
        // A later car may be locked by its record without a warning, so the one line allowed below
        // belongs to the first car.
        CarInfoRecord::Apply("1:0:70", garage);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(garage[0]->m_CarLocked);
        EXPECT_TRUE(garage[1]->m_CarLocked);
        EXPECT_EQ(err.empty(), !c.firstWarned) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.firstWarned ? 1 : 0) << err;
    }
}

TEST(CarInfoRecordTest, WhatDoesNotFitACarIsDroppedWithOneLine) {
    struct Case {
        const char* record;
        size_t tyreStyles;
        // Seen through the speed: 70 if the record reached the car, 50 if it was dropped whole.
        bool applied;
        std::vector<int> tyres; // of car 1
        bool warned;
    };
    // An index outside the two-car garage drops the whole record. Surplus tyre flags drop only
    // themselves: in the last row flags 9 and 11 are set for a car with 8 styles, the first eight
    // are still applied, and the two surplus ones share one line.
    const Case cases[] = {
        {"9:1:70", 11, false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"-1:1:70", 11, false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        // A car with 8 tyre styles: the save pads to 11 with zeros, which read back quietly.
        {"1:1:70:0:0:1,1,1:1,1,0,0,0,0,0,1,0,0,0:0:0:0:0",
         8,
         true,
         {1, 1, 0, 0, 0, 0, 0, 1},
         false},
        {"1:1:70:0:0:1,1,1:1,1,0,0,0,0,0,1,0,1,0,1:0:0:0:0",
         8,
         true,
         {1, 1, 0, 0, 0, 0, 0, 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Built by hand because Garage makes cars with 11 styles only.
        std::vector<std::shared_ptr<Car>> garage = {ConfiguredCar(0, c.tyreStyles),
                                                    ConfiguredCar(1, c.tyreStyles)};
        testing::internal::CaptureStderr();
        CarInfoRecord::Apply(c.record, garage);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(garage[1]->m_Controls.m_CarMaxSpeed, c.applied ? 70 : 50);
        EXPECT_EQ(garage[1]->m_TyresLockedStatus, c.tyres);
        // A record with an index that fits no car must not land on the first car instead.
        EXPECT_EQ(garage[0]->m_Controls.m_CarMaxSpeed, 50);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warned ? 1 : 0) << err;
    }
}

TEST(CarInfoRecordTest, FloatsReadBackUnchangedWithAPointUnderADecimalCommaLocale) {
    // Held in a named variable so that it lives until the test ends and covers all the conversions
    // below.
    DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale can be made here";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    // snprintf follows the C locale, so "2,5" proves the comma is in force. Without that the
    // checks below would pass without showing anything, hence the fatal assertion.
    ASSERT_STREQ(probe, "2,5") << "the locale is not in force";

    for (float v : {60.0f, 2.5f, 0.7843137f, 1.0f / 3.0f, 187.25f, 1e-7f, 123456.79f, -0.0f}) {
        const std::string text = SavedText::FloatText(v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const float back = SavedText::LenientFloat(text);
        // The bytes are compared because -0.0f == 0.0f is true, and a lost sign would otherwise go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
    EXPECT_EQ(SavedText::LenientFloat("2,5"), 0) << "a decimal comma is not a number here";

    // In a whole record a decimal comma would do more than spoil one number: commas also part the
    // paint channels, so 0,7843137 would be split into two values.
    auto garage = Garage(3);
    MakeExampleCar(*garage[2]);
    garage[2]->m_BodyColor->SetColor("_Color", Color(0.7843137f, 0.1f, 1.0f / 3.0f, 1));
    garage[2]->m_Milleage = 12.345678f;
    const std::string record = CarInfoRecord::Build(*garage[2], 2);
    auto fresh = Garage(3);
    CarInfoRecord::Apply(record, fresh);
    EXPECT_EQ(fresh[2]->m_Color, Color(0.7843137f, 0.1f, 1.0f / 3.0f, 1));
    EXPECT_EQ(fresh[2]->m_Milleage, 12.345678f);
    EXPECT_EQ(CarInfoRecord::Build(*fresh[2], 2), record);
}

TEST(SavedTextTest, SplitKeepsEmptyPiecesAndNumbersAreWholeOrZero) {
    // The pieces are string_views and own no text, so the text being split must outlive them. The
    // literals here do.
    EXPECT_EQ(SavedText::Split("a::b", ':'), (std::vector<std::string_view>{"a", "", "b"}));
    // There is one piece more than there are separators, so even an empty text gives one empty
    // piece.
    EXPECT_EQ(SavedText::Split("", ':'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(SavedText::Split("1,", ','), (std::vector<std::string_view>{"1", ""}));

    // The whole text must be a number that fits the type, or the result is 0: a leading space, a
    // trailing letter or a plus sign spoils it. 99999999999 is too big for an int but fine as a
    // float, while 1e40 is too big for both. "nan" and "inf" give 0 too, so no such value enters
    // from a save.
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {
        {"42", 42, 42},
        {"-7", -7, -7},
        {"2.5", 0, 2.5f},
        {"", 0, 0},
        {" 1", 0, 0},
        {"1x", 0, 0},
        {"99999999999", 0, 1e11f},
        {"1e40", 0, 0},
        {"nan", 0, 0},
        {"inf", 0, 0},
        {"0x10", 0, 0},
        {"+3", 0, 0},
        {"1e+05", 0, 100000}, // how older saves wrote large floats
        {"2.5e-07", 0, 2.5e-7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedText::LenientInt(c.text), c.asInt);
        EXPECT_EQ(SavedText::LenientFloat(c.text), c.asFloat);
    }
}

TEST(SavedTextTest, FloatsAreWrittenAsPlainDecimalsThatReadBackExactly) {
    // Near 123456792 neighbouring floats are 8 apart, and this one is exactly a float, so all nine
    // digits can be expected in the text.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {100000.0f, "100000"},       {2.5f, "2.5"}, {-0.125f, "-0.125"}, {1e-7f, "0.0000001"},
        {123456792.0f, "123456792"}, {0.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedText::FloatText(c.value), c.text);
        // Compared exactly, not within a tolerance, since a save must give back the same float.
        EXPECT_EQ(SavedText::LenientFloat(c.text), c.value);
    }
    // The extremes still read back exactly and never use an exponent.
    for (float v : {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                    -std::numeric_limits<float>::min()}) {
        // Without an exponent these texts are long: the largest float takes 39 digits, and the
        // smallest has 44 zeros after the point before its first other digit.
        const std::string text = SavedText::FloatText(v);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // The smallest subnormal must come back as itself and not be taken for an underflow and
        // read as 0.
        EXPECT_EQ(SavedText::LenientFloat(text), v) << text;
    }
    // NaN has no plain decimal form. Writing "0" agrees with the reader, which turns "nan" into 0
    // as well.
    EXPECT_EQ(SavedText::FloatText(std::numeric_limits<float>::quiet_NaN()), "0");
}

} // namespace
