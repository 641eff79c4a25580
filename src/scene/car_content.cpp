// Reads content/cars.toml into car records. Every problem names the file, the line and the key.
#include "scene/car_builder.hpp"
#include "scene/toml_source.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string Describe(const std::string& file, int line, const std::string& key,
                     const std::string& problem) {
    std::ostringstream out;
    out << file << ":" << line << ": " << key << ": " << problem;
    return out.str();
}

using TomlSource::LineOf;

// One record being read: where the errors point.
struct Reader {
    const std::string& file;
    const toml::node& node;
    const std::string& key;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ContentError(file, LineOf(node.source()), key, problem);
    }
    float Number(float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max()) const {
        if (!node.is_number()) Fail("expected a number");
        double v = node.value<double>().value_or(0.0);
        if (!std::isfinite(v)) Fail("expected a finite number");
        if (v < min || v > max) {
            std::ostringstream out;
            out << "must lie between " << min << " and " << max;
            Fail(out.str());
        }
        return static_cast<float>(v);
    }
    float Positive() const {
        float v = Number(0.0f);
        if (v <= 0.0f) Fail("must be greater than 0");
        return v;
    }
    int Integer(int min, int max) const {
        if (!node.is_integer()) Fail("expected a whole number");
        int64_t v = node.as_integer()->get();
        if (v < min || v > max)
            Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<int>(v);
    }
    bool Boolean() const {
        if (!node.is_boolean()) Fail("expected true or false");
        return node.as_boolean()->get();
    }
    std::string String() const {
        if (!node.is_string()) Fail("expected a string");
        return node.as_string()->get();
    }
    std::vector<float> Numbers(size_t minCount, size_t maxCount, float min, float max) const {
        const toml::array* arr = node.as_array();
        if (!arr || arr->size() < minCount || arr->size() > maxCount) {
            Fail(minCount == maxCount
                     ? "expected a list of " + std::to_string(minCount) + " numbers"
                     : "expected a list of " + std::to_string(minCount) + " to " +
                           std::to_string(maxCount) + " numbers");
        }
        std::vector<float> out;
        for (const toml::node& element : *arr)
            out.push_back(Reader{file, element, key}.Number(min, max));
        return out;
    }
};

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

struct Field {
    bool required;
    std::function<void(const Reader&, CarContent&)> read;
};

const std::map<std::string, Field>& Fields() {
    // The most tyre styles a car may offer: the tyre thumbnails hold 11 per family.
    constexpr int kMaxTyreStyles = 11;
    static const std::map<std::string, Field> kFields = {
        {"name",
         {true,
          [](const Reader& r, CarContent& c) {
              c.name = r.String();
              if (c.name.empty()) r.Fail("must not be empty");
          }}},
        {"type", {true, [](const Reader& r, CarContent& c) { c.type = CarType(r); }}},
        {"price",
         {true, [](const Reader& r,
                   CarContent& c) { c.price = r.Integer(0, std::numeric_limits<int>::max()); }}},
        {"locked", {false, [](const Reader& r, CarContent& c) { c.locked = r.Boolean(); }}},
        {"tyres_price",
         {false,
          [](const Reader& r, CarContent& c) {
              c.tyres_price = r.Integer(0, std::numeric_limits<int>::max());
          }}},
        {"tyre_styles",
         {false,
          [](const Reader& r, CarContent& c) { c.tyre_styles = r.Integer(1, kMaxTyreStyles); }}},
        {"color",
         {false,
          [](const Reader& r, CarContent& c) {
              std::vector<float> v = r.Numbers(3, 4, 0.0f, 1.0f);
              c.color = Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f);
          }}},
        {"size",
         {false,
          [](const Reader& r, CarContent& c) {
              std::vector<float> v = r.Numbers(3, 3, 0.5f, 10.0f);
              c.size = Vector3(v[0], v[1], v[2]);
          }}},
        {"turn_speed", {true, [](const Reader& r, CarContent& c) { c.turn_speed = r.Positive(); }}},
        {"min_speed", {true, [](const Reader& r, CarContent& c) { c.min_speed = r.Number(0.0f); }}},
        {"max_speed", {true, [](const Reader& r, CarContent& c) { c.max_speed = r.Positive(); }}},
        {"acceleration",
         {true, [](const Reader& r, CarContent& c) { c.acceleration = r.Positive(); }}},
        {"deceleration",
         {true, [](const Reader& r, CarContent& c) { c.deceleration = r.Positive(); }}},
        {"brake_deceleration",
         {true, [](const Reader& r, CarContent& c) { c.brake_deceleration = r.Positive(); }}},
        {"max_roll_angle",
         {true, [](const Reader& r, CarContent& c) { c.max_roll_angle = r.Number(0.0f, 45.0f); }}},
        {"max_pitch_angle",
         {true, [](const Reader& r, CarContent& c) { c.max_pitch_angle = r.Number(0.0f, 45.0f); }}},
        {"lerp_speed", {true, [](const Reader& r, CarContent& c) { c.lerp_speed = r.Positive(); }}},
        {"turn_limit", {true, [](const Reader& r, CarContent& c) { c.turn_limit = r.Positive(); }}},
        {"total_gears",
         {false, [](const Reader& r, CarContent& c) { c.total_gears = r.Integer(1, 10); }}},
        {"max_upgradable_speed",
         {true, [](const Reader& r, CarContent& c) { c.max_upgradable_speed = r.Positive(); }}},
        {"max_upgradable_brakes",
         {true, [](const Reader& r, CarContent& c) { c.max_upgradable_brakes = r.Positive(); }}},
        {"max_upgradable_handling",
         {true, [](const Reader& r, CarContent& c) { c.max_upgradable_handling = r.Positive(); }}},
    };
    return kFields;
}

// Relations between keys that one key alone cannot check.
void CheckConsistency(const std::string& file, const toml::table& table, const CarContent& c) {
    auto fail = [&](const std::string& key, const std::string& problem) {
        const toml::node* node = table.get(key);
        throw ContentError(file, LineOf(node ? node->source() : table.source()), key, problem);
    };
    if (c.min_speed >= c.max_speed) fail("min_speed", "must be below max_speed");
    if (c.max_upgradable_speed < c.max_speed)
        fail("max_upgradable_speed", "must be at least max_speed");
    if (c.max_upgradable_handling < c.turn_limit * 10.0f)
        fail("max_upgradable_handling", "must be at least the handling rating (10 x turn_limit)");
    if (c.max_upgradable_brakes < c.brake_deceleration * 3.0f)
        fail("max_upgradable_brakes", "must be at least the brake rating (3 x brake_deceleration)");
}

CarContent ReadCar(const std::string& file, const toml::table& table) {
    CarContent car;
    car.line = LineOf(table.source());
    std::set<std::string> seen;
    for (const auto& [key, node] : table) {
        std::string name(key.str());
        auto it = Fields().find(name);
        if (it == Fields().end())
            throw ContentError(file, LineOf(key.source()), name, "unknown key");
        it->second.read(Reader{file, node, name}, car);
        seen.insert(name);
    }
    for (const auto& [name, field] : Fields())
        if (field.required && !seen.count(name))
            throw ContentError(file, car.line, name, "missing required key");
    CheckConsistency(file, table, car);
    return car;
}

} // namespace

ContentError::ContentError(std::string file_, int line_, std::string key_,
                           const std::string& problem)
    : std::runtime_error(Describe(file_, line_, key_, problem)), file(std::move(file_)),
      line(line_), key(std::move(key_)) {}

std::vector<CarContent> ParseCarsContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    for (const auto& [key, node] : root)
        if (key.str() != "car")
            throw ContentError(sourceName, LineOf(key.source()), std::string(key.str()),
                               "unknown key (cars are [[car]] tables)");
    const toml::node* cars = root.get("car");
    if (!cars) throw ContentError(sourceName, 1, "car", "missing required key: no [[car]] table");
    const toml::array* list = cars->as_array();
    if (!list || !list->is_array_of_tables())
        throw ContentError(sourceName, LineOf(cars->source()), "car", "expected [[car]] tables");
    std::vector<CarContent> out;
    for (const toml::node& node : *list)
        out.push_back(ReadCar(sourceName, *node.as_table()));
    if (out.empty()) throw ContentError(sourceName, 1, "car", "at least one car is needed");
    if (out.front().locked)
        throw ContentError(sourceName, out.front().line, "locked",
                           "the first car must be unlocked: a new player owns it");
    return out;
}

std::vector<CarContent> LoadCarsContent(const std::filesystem::path& file) {
    return ParseCarsContent(TomlSource::ReadFile(file), file.string());
}
