// Reads content/traffic.toml into traffic templates. Every problem names the file, the line
// and the key.
#include "scene/content_record.hpp"
#include "scene/traffic_builder.hpp"

namespace {

using TomlSource::LineOf;
using Field = ContentField<TrafficCarContent>;

// Names must match exactly, capitals included. Fail must not return here, because the last line
// would then read past the end of the map.
EnumCarsType BodyType(const ContentValue& r) {
    static const std::map<std::string, EnumCarsType> kTypes = {
        {"SEDAN", EnumCarsType::SEDAN},   {"HATCH_BACK", EnumCarsType::HATCH_BACK},
        {"JEEP", EnumCarsType::JEEP},     {"OFF_ROAD", EnumCarsType::OFF_ROAD},
        {"VAN", EnumCarsType::VAN},       {"BUS", EnumCarsType::BUS},
        {"SPORTS", EnumCarsType::SPORTS},
    };
    std::string name = r.String();
    auto it = kTypes.find(name);
    if (it == kTypes.end())
        r.Fail("unknown body type \"" + name +
               "\" (SEDAN, HATCH_BACK, JEEP, OFF_ROAD, VAN, BUS or SPORTS)");
    return it->second;
}

// Speeds a road car can hold, m/s (up to 180 km/h), and rates no road car exceeds.
const ContentRange kSpeed = ContentRange::Between(0.0, 50.0);
// Shares the upper limit of kSpeed, so a cruise speed that stands in for a missing start speed
// stays under the same cap.
const ContentRange kCruise = ContentRange::Positive(50.0);
const ContentRange kAcceleration = ContentRange::Positive(20.0);
const ContentRange kBraking = ContentRange::Positive(40.0);

// Maps each key to whether it is required and how its value is stored. Oncoming cars may leave out
// start_speed, acceleration and brake_deceleration, keeping 2 and 6 for the last two, but must
// give cruise_speed.
std::map<std::string, Field> Fields(bool oncoming) {
    std::map<std::string, Field> fields = {
        {"name",
         {true,
          [](const ContentValue& r, TrafficCarContent& c) {
              c.name = r.String();
              if (c.name.empty()) r.Fail("must not be empty");
          }}},
        {"type", {true, [](const ContentValue& r, TrafficCarContent& c) { c.type = BodyType(r); }}},
        {"size",
         {true,
          [](const ContentValue& r, TrafficCarContent& c) {
              // Narrow enough for a 2.2 m lane, short enough for the 8 m spawn spacing.
              std::vector<float> w = r.Floats(3, 3, ContentRange::Between(0.5, 8.0));
              // The range above covers all three numbers, and width and length are then held
              // tighter: 1.8, 1.45, 4.4 passes, while a width of 2.2 fails here. Height has no
              // further limit.
              if (w[0] > 2.1f) r.Fail("the width (first number) must be at most 2.1");
              if (w[2] > 7.6f) r.Fail("the length (third number) must be at most 7.6");
              c.size = Vector3(w[0], w[1], w[2]);
          }}},
        {"colors",
         {true,
          [](const ContentValue& r, TrafficCarContent& c) {
              const toml::array* list = r.node.as_array();
              // The pointer is null when the value is not a list. Refusing an empty list also
              // matters to BuildTrafficTemplate, which paints with the first colour.
              if (!list || list->empty()) r.Fail("expected a list of at least one colour");
              c.colors.clear();
              // Each entry is wrapped with its own node but the list's key, so a bad colour is
              // reported against that entry.
              for (const toml::node& colour : *list)
                  c.colors.push_back(ContentColour(ContentValue{r.file, colour, r.key}));
          }}},
        {"start_speed",
         {!oncoming,
          [](const ContentValue& r, TrafficCarContent& c) { c.start_speed = r.Float(kSpeed); }}},
        {"acceleration",
         {!oncoming, [](const ContentValue& r,
                        TrafficCarContent& c) { c.acceleration = r.Float(kAcceleration); }}},
        {"brake_deceleration",
         {!oncoming, [](const ContentValue& r,
                        TrafficCarContent& c) { c.brake_deceleration = r.Float(kBraking); }}},
        {"right_indicator_color",
         {true, [](const ContentValue& r,
                   TrafficCarContent& c) { c.right_indicator_color = ContentColour(r); }}},
        {"headlights",
         {false, [](const ContentValue& r, TrafficCarContent& c) { c.headlights = r.Boolean(); }}},
    };
    if (oncoming)
        fields["cruise_speed"] = {true, [](const ContentValue& r, TrafficCarContent& c) {
                                      c.cruise_speed = r.Float(kCruise);
                                  }};
    return fields;
}

// Turns one list of tables into records in file order. The same reader serves both directions, and
// the flag picks the fields and the defaults.
std::vector<TrafficCarContent> ReadList(const std::string& file, const toml::node& node,
                                        const std::string& key, bool oncoming) {
    const toml::array* list = node.as_array();
    // This check is what lets the loop below use as_table() without testing for null.
    if (!list || !list->is_array_of_tables())
        throw ContentError(file, LineOf(node.source()), key, "expected [[" + key + "]] tables");
    const std::map<std::string, Field> fields = Fields(oncoming);
    std::vector<TrafficCarContent> out;
    for (const toml::node& entry : *list) {
        const toml::table& table = *entry.as_table();
        TrafficCarContent car;
        car.line = LineOf(table.source());
        // Set before the record is read, so that a headlights key in the file can override it.
        car.headlights = oncoming;
        // The start speed can fall back only after this call has filled in cruise_speed: an
        // oncoming car with a cruise_speed of 22 and no start_speed enters at 22, not at the
        // default 15.
        ReadContentRecord(file, table, fields, car);
        // An oncoming car enters at the speed it keeps unless the file says otherwise.
        if (oncoming && !table.contains("start_speed")) car.start_speed = car.cruise_speed;
        out.push_back(std::move(car));
    }
    return out;
}

} // namespace

TrafficContent ParseTrafficContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    TrafficContent content;
    // Top-level keys may come in either order, and any other key is an error, so a misspelt list
    // name is reported instead of being skipped.
    for (const auto& [key, node] : root) {
        std::string name(key.str());
        if (name == "same_way")
            content.same_way = ReadList(sourceName, node, name, false);
        else if (name == "oncoming")
            content.oncoming = ReadList(sourceName, node, name, true);
        else
            throw ContentError(sourceName, LineOf(key.source()), name,
                               "unknown key (traffic is [[same_way]] and [[oncoming]] tables)");
    }
    if (content.same_way.empty())
        throw ContentError(sourceName, 1, "same_way",
                           "missing required key: at least one [[same_way]] car is needed");
    if (content.oncoming.empty())
        throw ContentError(sourceName, 1, "oncoming",
                           "missing required key: at least one [[oncoming]] car is needed");
    return content;
}

// The path doubles as the source name, so errors from reading and from parsing name the same file.
TrafficContent LoadTrafficContent(const std::filesystem::path& file) {
    return ParseTrafficContent(TomlSource::ReadFile(file), file.string());
}
