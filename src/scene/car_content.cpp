// Reads content/cars.toml into car records. Every problem names the file, the line and the key.
#include "scene/car_builder.hpp"
#include "scene/content_record.hpp"
#include "scene/content_value.hpp"
#include "scene/toml_source.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

using TomlSource::LineOf;
using Reader = ContentValue;

// Ranges wide enough for any car a designer would author, narrow enough that a typo cannot
// drive at 1e28 km/h or overflow the wallet. Speeds are m/s, rates m/s^2.
constexpr long long kMaxPrice = 100'000'000;
constexpr double kMaxSpeed = 150.0; // 540 km/h
constexpr double kMaxRate = 100.0;  // about 10 g
const ContentRange kSpeed = ContentRange::Positive(kMaxSpeed);
const ContentRange kRate = ContentRange::Positive(kMaxRate);
// Between includes both ends, so an angle of 0 (no roll or pitch at all) is accepted, while the
// Positive ranges above refuse 0 for speeds and rates.
const ContentRange kAngle = ContentRange::Between(0.0, 45.0);

// Looks the text up by exact, case-sensitive spelling, so "sedan" is refused while "SEDAN" is
// found. Fail never returns, which is why the iterator can be dereferenced after the check without
// an else.
EnumCarsType CarType(const Reader& r) {
    static const std::map<std::string, EnumCarsType> kTypes = {
        {"SEDAN", EnumCarsType::SEDAN},   {"HATCH_BACK", EnumCarsType::HATCH_BACK},
        {"JEEP", EnumCarsType::JEEP},     {"OFF_ROAD", EnumCarsType::OFF_ROAD},
        {"SPORTS", EnumCarsType::SPORTS},
    };
    std::string name = r.String();
    auto it = kTypes.find(name);
    if (it == kTypes.end())
        r.Fail("unknown car type \"" + name + "\" (SEDAN, HATCH_BACK, JEEP, OFF_ROAD or SPORTS)");
    return it->second;
}

using Field = ContentField<CarContent>;

// The table that drives ReadContentRecord: each TOML key maps to a required flag and a lambda that
// checks the value and stores it in the record. It is built once, on the first call, and shared by
// every car after that. A key marked false may be left out, and the record then keeps the default
// from CarContent, such as 200 for tyres_price. A new key needs an entry here, or files that use
// it fail as having an unknown key.
const std::map<std::string, Field>& Fields() {
    // The most tyre styles a car may offer: the tyre thumbnails hold 11 per family.
    constexpr int kMaxTyreStyles = 11;
    static const std::map<std::string, Field> kFields = {
        {"name",
         {true,
          [](const Reader& r, CarContent& c) {
              c.name = r.String();
              // The required flag only proves that the key is there; name = "" gets past it and
              // past String(), so it is refused here.
              if (c.name.empty()) r.Fail("must not be empty");
          }}},
        {"type", {true, [](const Reader& r, CarContent& c) { c.type = CarType(r); }}},
        {"price", {true, [](const Reader& r, CarContent& c) { c.price = r.Int(0, kMaxPrice); }}},
        {"locked", {false, [](const Reader& r, CarContent& c) { c.locked = r.Boolean(); }}},
        {"tyres_price",
         {false, [](const Reader& r, CarContent& c) { c.tyres_price = r.Int(0, kMaxPrice); }}},
        {"tyre_styles",
         {false, [](const Reader& r, CarContent& c) { c.tyre_styles = r.Int(1, kMaxTyreStyles); }}},
        {"color", {false, [](const Reader& r, CarContent& c) { c.color = ContentColour(r); }}},
        {"size",
         {false,
          [](const Reader& r, CarContent& c) {
              // Equal minimum and maximum counts make Floats throw unless the list has exactly
              // three numbers, so the three indexes below exist. The order is width, height,
              // length.
              std::vector<float> v = r.Floats(3, 3, ContentRange::Between(0.5, 10.0));
              c.size = Vector3(v[0], v[1], v[2]);
          }}},
        {"turn_speed",
         {true, [](const Reader& r,
                   CarContent& c) { c.turn_speed = r.Float(ContentRange::Positive(2.0)); }}},
        {"min_speed",
         {true,
          [](const Reader& r, CarContent& c) {
              // Unlike the other speeds, this one may be 0. That it stays below max_speed is
              // checked later, in CheckConsistency, when both values are known.
              c.min_speed = r.Float(ContentRange::Between(0.0, kMaxSpeed));
          }}},
        {"max_speed",
         {true, [](const Reader& r, CarContent& c) { c.max_speed = r.Float(kSpeed); }}},
        {"acceleration",
         {true, [](const Reader& r, CarContent& c) { c.acceleration = r.Float(kRate); }}},
        {"deceleration",
         {true, [](const Reader& r, CarContent& c) { c.deceleration = r.Float(kRate); }}},
        {"brake_deceleration",
         {true, [](const Reader& r, CarContent& c) { c.brake_deceleration = r.Float(kRate); }}},
        {"max_roll_angle",
         {true, [](const Reader& r, CarContent& c) { c.max_roll_angle = r.Float(kAngle); }}},
        {"max_pitch_angle",
         {true, [](const Reader& r, CarContent& c) { c.max_pitch_angle = r.Float(kAngle); }}},
        {"lerp_speed",
         {true, [](const Reader& r,
                   CarContent& c) { c.lerp_speed = r.Float(ContentRange::Positive(50.0)); }}},
        {"turn_limit",
         {true, [](const Reader& r,
                   CarContent& c) { c.turn_limit = r.Float(ContentRange::Positive(20.0)); }}},
        {"total_gears",
         {false, [](const Reader& r, CarContent& c) { c.total_gears = r.Int(1, 10); }}},
        {"max_upgradable_speed",
         {true, [](const Reader& r, CarContent& c) { c.max_upgradable_speed = r.Float(kSpeed); }}},
        {"max_upgradable_brakes",
         {true,
          [](const Reader& r, CarContent& c) {
              // The cap is a displayed rating, three times the deceleration, so its limit is
              // scaled the same way: 3 x 100 = 300. The highest brake_deceleration that is allowed
              // can then still have a valid cap.
              c.max_upgradable_brakes = r.Float(ContentRange::Positive(3.0 * kMaxRate));
          }}},
        {"max_upgradable_handling",
         {true,
          [](const Reader& r, CarContent& c) {
              // The handling rating is 10 x turn_limit, and turn_limit goes up to 20, so 200
              // leaves room for the rating of the highest turn_limit.
              c.max_upgradable_handling = r.Float(ContentRange::Positive(200.0));
          }}},
    };
    return kFields;
}

// Relations between keys that one key alone cannot check.
void CheckConsistency(const std::string& file, const toml::table& table, const CarContent& c) {
    // Reports the line of the key's own value, or the line where the record starts if the key is
    // not in the table.
    auto fail = [&](const std::string& key, const std::string& problem) {
        const toml::node* node = table.get(key);
        throw ContentError(file, LineOf(node ? node->source() : table.source()), key, problem);
    };
    // Equal speeds are refused too, so the car always has some range between its slowest and
    // fastest speed.
    if (c.min_speed >= c.max_speed) fail("min_speed", "must be below max_speed");
    // A cap equal to the starting value passes here and in the two checks below; only a cap under
    // what the car already has is refused. With turn_limit 3 the handling rating is 30, so a cap
    // of 30 is accepted and 29 is not. With brake_deceleration 8 the brake rating is 24.
    if (c.max_upgradable_speed < c.max_speed)
        fail("max_upgradable_speed", "must be at least max_speed");
    if (c.max_upgradable_handling < c.turn_limit * 10.0f)
        fail("max_upgradable_handling", "must be at least the handling rating (10 x turn_limit)");
    if (c.max_upgradable_brakes < c.brake_deceleration * 3.0f)
        fail("max_upgradable_brakes", "must be at least the brake rating (3 x brake_deceleration)");
}

// The order matters: the consistency check compares values that must already have been read and
// have passed their own ranges. The line is kept in the record so that ParseCarsContent can still
// name it once the table is out of reach.
CarContent ReadCar(const std::string& file, const toml::table& table) {
    CarContent car;
    car.line = LineOf(table.source());
    ReadContentRecord(file, table, Fields(), car);
    CheckConsistency(file, table, car);
    return car;
}

} // namespace

std::vector<CarContent> ParseCarsContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    // Stray top-level keys are reported before a missing car list, so a misspelt [[cars]] is named
    // as the unknown key at its own line.
    for (const auto& [key, node] : root)
        if (key.str() != "car")
            throw ContentError(sourceName, LineOf(key.source()), std::string(key.str()),
                               "unknown key (cars are [[car]] tables)");
    const toml::node* cars = root.get("car");
    if (!cars) throw ContentError(sourceName, 1, "car", "missing required key: no [[car]] table");
    // as_array gives null for anything but an array, such as a single [car] table. Once both
    // conditions hold, as_table in the loop below cannot return null.
    const toml::array* list = cars->as_array();
    if (!list || !list->is_array_of_tables())
        throw ContentError(sourceName, LineOf(cars->source()), "car", "expected [[car]] tables");
    std::vector<CarContent> out;
    for (const toml::node& node : *list)
        out.push_back(ReadCar(sourceName, *node.as_table()));
    if (out.empty()) throw ContentError(sourceName, 1, "car", "at least one car is needed");
    // Only the first car is checked. Since locked defaults to true, that car has to say locked =
    // false; leaving the key out is refused as well. The check for an empty list must come first,
    // because front() needs an element.
    if (out.front().locked)
        throw ContentError(sourceName, out.front().line, "locked",
                           "the first car must be unlocked: a new player owns it");
    return out;
}

// The path doubles as the source name, so errors from parsing and from the checks name the file
// that was read.
std::vector<CarContent> LoadCarsContent(const std::filesystem::path& file) {
    return ParseCarsContent(TomlSource::ReadFile(file), file.string());
}
