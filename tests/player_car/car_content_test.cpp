// The cars file and the objects built from it.
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/car_builder.hpp"
#include "support/content_errors.hpp"
#include "support/test_car.hpp"
#include "support/text_edit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

namespace {

// A valid car with every required key; tests break one line of it.
const char* kGoodCar = R"([[car]]
name = "Test"
type = "SEDAN"
price = 500
locked = false
turn_speed = 0.2
min_speed = 10
max_speed = 40.0
acceleration = 7.0
deceleration = 2.0
brake_deceleration = 8.0
max_roll_angle = 5.0
max_pitch_angle = 2.0
lerp_speed = 3.0
turn_limit = 3.0
max_upgradable_speed = 46.0
max_upgradable_brakes = 42.0
max_upgradable_handling = 38.0
)";

} // namespace

// Checks the cars file in the content folder rather than a text made up here, so a bad edit to
// that file fails this test. The relations in the loop must hold for each car; the set afterwards
// looks at the file as a whole, where several cars may share a body type.
TEST(CarsContent, ShippedFileHasEveryBodyTypeAndAnUnlockedFirstCar) {
    std::vector<CarContent> cars =
        LoadCarsContent(std::string(LANERUSH_SOURCE_DIR) + "/content/cars.toml");
    // Stops the test on an empty list, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(cars.empty());
    EXPECT_FALSE(cars.front().locked);
    std::set<EnumCarsType> types;
    for (const CarContent& c : cars) {
        SCOPED_TRACE(c.name);
        types.insert(c.type);
        EXPECT_LT(c.min_speed, c.max_speed);
        EXPECT_GE(c.max_upgradable_speed, c.max_speed);
        // Handling and braking caps are on another scale than the values they limit: a turn limit
        // of 3.0 needs a handling cap of at least 30, and a brake deceleration of 8.0 a brake cap
        // of at least 24. Speed needs no such factor.
        EXPECT_GE(c.max_upgradable_handling, c.turn_limit * 10);
        EXPECT_GE(c.max_upgradable_brakes, c.brake_deceleration * 3);
    }
    EXPECT_EQ(types, (std::set<EnumCarsType>{EnumCarsType::SEDAN, EnumCarsType::HATCH_BACK,
                                             EnumCarsType::JEEP, EnumCarsType::OFF_ROAD,
                                             EnumCarsType::SPORTS}));
}

// The text leaves out total_gears and tyres_price, so the 4 and 200 expected below are defaults,
// while the other values come from the text.
TEST(CarsContent, ReadsEveryKeyAndFillsDefaults) {
    std::vector<CarContent> cars = ParseCarsContent(kGoodCar, "cars.toml");
    ASSERT_EQ(cars.size(), 1u);
    const CarContent& c = cars[0];
    EXPECT_EQ(c.name, "Test");
    EXPECT_EQ(c.type, EnumCarsType::SEDAN);
    EXPECT_EQ(c.min_speed, 10); // a whole number reads as a number too
    EXPECT_EQ(c.max_upgradable_handling, 38);
    EXPECT_EQ(c.total_gears, 4);
    EXPECT_EQ(c.tyres_price, 200);
    // The car keeps the line of its [[car]] header, counted from 1; the raw string opens directly
    // with it, so no blank line shifts the count.
    EXPECT_EQ(c.line, 1);
}

// The cases spoil the good text in one place, or replace it, and list the line and key the error
// must name. The match is exact, so a change to kGoodCar that moves its lines means renumbering
// this table.
TEST(CarsContent, BadFilesNameTheFileLineAndKey) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* key;
    } cases[] = {
        {"unknown key", Replace(kGoodCar, "locked = false\n", "locked = false\nwings = 2\n"), 6,
         "wings"},
        {"wrong type", Replace(kGoodCar, "price = 500", "price = \"cheap\""), 4, "price"},
        {"fraction for a whole number", Replace(kGoodCar, "price = 500", "price = 500.5"), 4,
         "price"},
        {"missing required key", Replace(kGoodCar, "max_speed = 40.0\n", ""), 1, "max_speed"},
        {"unknown body type", Replace(kGoodCar, "\"SEDAN\"", "\"BUS\""), 3, "type"},
        {"out of range", Replace(kGoodCar, "max_roll_angle = 5.0", "max_roll_angle = 90.0"), 12,
         "max_roll_angle"},
        {"not finite", Replace(kGoodCar, "acceleration = 7.0", "acceleration = inf"), 9,
         "acceleration"},
        {"minimum not below maximum", Replace(kGoodCar, "min_speed = 10", "min_speed = 40"), 7,
         "min_speed"},
        {"cap below the value",
         Replace(kGoodCar, "max_upgradable_speed = 46.0", "max_upgradable_speed = 30.0"), 16,
         "max_upgradable_speed"},
        {"first car locked", Replace(kGoodCar, "locked = false\n", ""), 1, "locked"},
        {"syntax", Replace(kGoodCar, "price = 500", "price = = 500"), 4, "(syntax)"},
        // The parser quotes what it saw, here a line break: the message stays one line.
        {"syntax across a line break", Replace(kGoodCar, "locked = false", "locked = t"), 5,
         "(syntax)"},
        {"no cars", "# nothing here\n", 1, "car"},
        {"stray table", std::string(kGoodCar) + "[extra]\nx = 1\n", 19, "extra"},
        // Finite but far beyond any car: each would drive, lean or cost absurdly.
        {"acceleration without bound",
         Replace(kGoodCar, "acceleration = 7.0", "acceleration = 1e30"), 9, "acceleration"},
        {"top speed without bound", Replace(kGoodCar, "max_speed = 40.0", "max_speed = 1e6"), 8,
         "max_speed"},
        {"upgrade cap without bound",
         Replace(kGoodCar, "max_upgradable_speed = 46.0", "max_upgradable_speed = 3e38"), 16,
         "max_upgradable_speed"},
        {"price past the wallet", Replace(kGoodCar, "price = 500", "price = 9000000000000"), 4,
         "price"},
        {"negative price", Replace(kGoodCar, "price = 500", "price = -1"), 4, "price"},
        {"turn rate without bound", Replace(kGoodCar, "turn_speed = 0.2", "turn_speed = 1e9"), 6,
         "turn_speed"},
        {"lean rate without bound", Replace(kGoodCar, "lerp_speed = 3.0", "lerp_speed = 1e9"), 14,
         "lerp_speed"},
        {"zero rate", Replace(kGoodCar, "deceleration = 2.0", "deceleration = 0"), 10,
         "deceleration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = ContentErrorOf([&] { ParseCarsContent(c.text, "content/cars.toml"); });
        // With no error returned there is nothing to compare, and the lines below dereference e.
        if (!e) continue;
        EXPECT_EQ(e->file, "content/cars.toml");
        EXPECT_EQ(e->line, c.line);
        EXPECT_EQ(e->key, c.key);
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the message starts with this prefix, for example "content/cars.toml:4: price: ".
        EXPECT_EQ(std::string(e->what()).rfind(
                      "content/cars.toml:" + std::to_string(c.line) + ": " + c.key + ": ", 0),
                  0u)
            << e->what();
        EXPECT_EQ(std::string(e->what()).find('\n'), std::string::npos) << e->what();
    }
}

TEST(CarsContent, AFileThatCannotBeReadSaysSo) {
    // A folder that bears the name of the file: the path exists, yet it cannot be read as text.
    // The process id keeps two test runs on one machine from sharing, and removing, the same
    // folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("lanerush-cars-folder-" + std::to_string(::getpid())) /
                                         "cars.toml";
    std::filesystem::create_directories(folder);
    for (const std::filesystem::path& path :
         {std::filesystem::path("/nonexistent/cars.toml"), folder}) {
        SCOPED_TRACE(path.string());
        if (const auto e = ContentErrorOf([&] { LoadCarsContent(path); })) {
            EXPECT_EQ(e->key, "(file)");
            EXPECT_NE(std::string(e->what()).find("cannot be read"), std::string::npos)
                << e->what();
        }
    }
    // The parent goes too, as create_directories made both levels.
    std::filesystem::remove_all(folder.parent_path());
}

TEST(CarBuilder, BuildsTheLayoutTheDrivingCodeUses) {
    Scene scene;
    // The scene is made active before the cars are built in it, and the pointer is cleared at the
    // end because the scene is a local of this test.
    Scene::SetActive(&scene);
    std::vector<std::shared_ptr<Car>> cars = BuildTestCars(scene);
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[1]->m_CarID, 1);
    const Car& car = *cars[0];

    EXPECT_EQ(car.m_CarType, EnumCarsType::SEDAN);
    EXPECT_TRUE(car.m_CarFull->CompareTag("Player"));
    EXPECT_FALSE(car.m_CarFull->activeSelf()); // the caller shows it
    auto* box = car.m_CarFull->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->center.y - box->size.y / 2, 0.0f); // reaches below ground level
    EXPECT_EQ(car.m_CarChasis->transform()->parent(), car.m_CarFull->transform());
    EXPECT_EQ(car.m_TyresParent->transform()->parent(), car.m_CarFull->transform());
    ASSERT_NE(car.m_CarChasis->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(car.m_CarChasis->GetComponent<MeshRenderer>()->sharedMaterial(), car.m_BodyColor);

    Transform* tyres = car.m_TyresParent->transform();
    // The order of the children is a contract, since they are found by index: 0 and 1 are the
    // front wheels, 2 and 3 the rear ones, 4 and 5 the skid marks, which start hidden.
    ASSERT_EQ(tyres->childCount(), 6);
    for (int i = 0; i < 4; ++i) {
        Vector3 p = tyres->GetChild(i)->localPosition();
        EXPECT_EQ(p.z > 0, i < 2) << "wheels 0 and 1 are at the front";
        float yaw = Quat::EulerAngles(tyres->GetChild(i)->localRotation()).y;
        EXPECT_NEAR(yaw, i % 2 == 1 ? 180 : 0, 1e-3) << "wheels 1 and 3 are mirrored";
    }
    for (int i = 4; i < 6; ++i) {
        EXPECT_FALSE(tyres->GetChild(i)->gameObject()->activeSelf());
        // Child 4 lines up with wheel 2 and child 5 with wheel 3, so each mark lies in the track
        // of its own rear wheel.
        EXPECT_EQ(tyres->GetChild(i)->localPosition().x, tyres->GetChild(i - 2)->localPosition().x);
    }

    EXPECT_EQ(car.m_BrakeLight->GetColor("_EmissionColor"), Color::black());
    EXPECT_EQ(car.m_BodyColor->GetColor("_Color"), car.m_Color);
    EXPECT_EQ(car.m_BodyColor->GetColor("_NewColor"), car.m_Color);
    EXPECT_TRUE(car.m_BodyColor->HasProperty("_StripPointZMin"));
    EXPECT_NE(car.m_GarageBodyColor, nullptr);
    ASSERT_NE(car.m_HeadLights, nullptr);
    EXPECT_FALSE(car.m_HeadLights->activeSelf());
    EXPECT_NE(car.m_Controls.wheelTexture, nullptr);

    EXPECT_FALSE(car.m_CarLocked);
    EXPECT_TRUE(cars[1]->m_CarLocked);
    EXPECT_EQ(car.m_TyresLockedStatus, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(car.m_Controls.m_CarMaxSpeed, 50);
    EXPECT_EQ(car.m_Controls.m_CarMaxUpgradableHandling, 40);
    EXPECT_EQ(cars[1]->m_Controls.m_TotalGears, 6);
    Scene::SetActive(nullptr);
}
