// Reads content/environments.toml. Every problem names the file, the line and the key.
#include "scene/environment_content.hpp"

#include "scene/assets/building_models.hpp"
#include "scene/assets/environment_textures.hpp"
#include "scene/content_value.hpp"
#include "scene/toml_source.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {
using TomlSource::LineOf;

// The order matters as well as the names: ParseEnvironmentsContent compares the table at each
// position with the entry at the same index.
const std::vector<std::string> kTypes = {"CITY", "DESERT", "GREEN_VILLAGE", "JUNGLE", "SNOWY"};
// The strip names a roadside list may use; other names are refused while reading.
const std::vector<std::string> kRoadside = {"trees", "bushes", "palms", "cacti", "pines", "lamps"};
// Rows reach out to the hills; runs longer than a handful stop looking varied.
const ContentRange kAcross = ContentRange::Between(-120.0, 120.0);
// This only bounds the number itself. ReadKinds also compares the size with the length of the
// chosen model.
const ContentRange kSize = ContentRange::Positive(200.0);
// Removal lines are zero or negative, down to -200.
const ContentRange kLine = ContentRange::Between(-200.0, 0.0);
// Shared by colour channels and cloud cover, so colours are written as fractions, not as 0 to 255.
const ContentRange kUnit = ContentRange::Between(0.0, 1.0);

// Joins names for error messages: "trees" and "bushes" give "trees, bushes", and an empty list
// gives an empty string.
std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Accepts a string only if it equals one of the names exactly, so "city" does not pass for "CITY".
// The error lists every accepted name, which lets the writer of the content correct it without
// reading code.
std::string OneOf(const ContentValue& r, const std::vector<std::string>& names,
                  const std::string& what) {
    std::string v = r.String();
    if (std::find(names.begin(), names.end(), v) == names.end())
        r.Fail("unknown " + what + " \"" + v + "\" (" + List(names) + ")");
    return v;
}

// Asks for at least and at most three numbers, which the three indexes below rely on. Alpha is not
// part of the content and is set to 1.
Color ReadColor(const ContentValue& r) {
    std::vector<float> v = r.Floats(3, 3, kUnit);
    return Color(v[0], v[1], v[2], 1);
}

// One key of a table: whether it must be present, and how its value is checked and stored in the
// record.
template <class Record> struct Field {
    bool required;
    std::function<void(const ContentValue&, Record&)> read;
};

// Reads a table by looking up each key in a map of fields, so a new plain key needs only a new map
// entry. The optional callback sees each key first and returns true for those it has handled
// itself. Unknown keys are errors, so a misspelled optional key cannot silently leave a default in
// place.
template <class Record>
void ReadTable(const std::string& file, const toml::table& table,
               const std::map<std::string, Field<Record>>& fields, Record& out,
               const std::string& prefix,
               const std::function<bool(const std::string&, const toml::node&)>& other = {}) {
    // Holds only keys read through the fields map. A key taken by the callback is not recorded, so
    // it must not also be listed as required there.
    std::set<std::string> seen;
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        if (other && other(name, node)) continue;
        auto it = fields.find(name);
        if (it == fields.end())
            throw ContentError(file, LineOf(key.source()), prefix + name, "unknown key");
        // The prefix gives errors the full path: "x" inside a left row becomes
        // "environment.left.x".
        const std::string full = prefix + name;
        it->second.read(ContentValue{file, node, full}, out);
        seen.insert(name);
    }
    // Runs after all present keys are read, so a bad value is reported before a missing key. The
    // map is sorted, so if both "type" and "ground" are missing, "ground" is named.
    for (const auto& [name, field] : fields)
        if (field.required && !seen.count(name))
            throw ContentError(file, LineOf(table.source()), prefix + name, "missing required key");
}

// The keys of one building kind. The map is built on the first call and lives until the program
// ends, so returning a reference is valid. Optional keys that are absent leave the record's
// defaults alone. Rules that involve two keys or the row are checked in ReadKinds, since a reader
// here sees a single value.
const std::map<std::string, Field<BuildingKindContent>>& KindFields() {
    using K = BuildingKindContent;
    static const std::map<std::string, Field<K>> kFields = {
        {"model",
         {true, [](const ContentValue& r,
                   K& k) { k.model = OneOf(r, Assets::BuildingModelNames(), "building model"); }}},
        {"first_model",
         {false,
          [](const ContentValue& r, K& k) {
              k.first_model = OneOf(r, Assets::BuildingModelNames(), "building model");
          }}},
        {"x", {true, [](const ContentValue& r, K& k) { k.x = r.Float(kAcross); }}},
        {"size", {true, [](const ContentValue& r, K& k) { k.size = r.Float(kSize); }}},
        {"min", {false, [](const ContentValue& r, K& k) { k.min = r.Int(0, 20); }}},
        {"max", {false, [](const ContentValue& r, K& k) { k.max = r.Int(0, 20); }}},
        {"remove_below",
         {false, [](const ContentValue& r, K& k) { k.remove_below = r.Float(kLine); }}},
    };
    return kFields;
}

// The plain keys of one environment. The keys left, right, middle and roadside are missing from
// this map because ReadEnvironment handles them in its callback; adding them here would have no
// effect on reading.
const std::map<std::string, Field<EnvironmentContent>>& EnvironmentFields() {
    using E = EnvironmentContent;
    static const std::map<std::string, Field<E>> kFields = {
        {"type",
         {true, [](const ContentValue& r, E& e) { e.type = OneOf(r, kTypes, "environment"); }}},
        {"unlock_km",
         {true, [](const ContentValue& r,
                   E& e) { e.unlock_km = r.Float(ContentRange::Between(0.0, 100000.0)); }}},
        {"ground",
         {true, [](const ContentValue& r,
                   E& e) { e.ground = OneOf(r, Assets::GroundTextureNames(), "ground texture"); }}},
        {"ground_normal",
         {false, [](const ContentValue& r, E& e) { e.ground_normal = r.Boolean(); }}},
        {"road",
         {true, [](const ContentValue& r,
                   E& e) { e.road = OneOf(r, Assets::RoadTextureNames(), "road texture"); }}},
        {"sky_zenith", {false, [](const ContentValue& r, E& e) { e.sky_zenith = ReadColor(r); }}},
        {"sky_horizon", {false, [](const ContentValue& r, E& e) { e.sky_horizon = ReadColor(r); }}},
        {"clouds", {false, [](const ContentValue& r, E& e) { e.clouds = r.Float(kUnit); }}},
        {"sun", {false, [](const ContentValue& r, E& e) { e.sun = ReadColor(r); }}},
        {"ambient", {false, [](const ContentValue& r, E& e) { e.ambient = ReadColor(r); }}},
    };
    return kFields;
}

// Reads one row of building kinds, then checks the rules that need several values at once. The
// middle flag tells which models the row may use.
std::vector<BuildingKindContent> ReadKinds(const std::string& file, const toml::node& node,
                                           const std::string& key, bool middle) {
    // The key is a path such as "environment.left"; the error text cuts it after the last dot to
    // show "[[environment.left]]".
    const toml::array* list = node.as_array();
    if (!list || !list->is_array_of_tables())
        throw ContentError(file, LineOf(node.source()), key,
                           "expected [[environment." + key.substr(key.rfind('.') + 1) +
                               "]] tables");
    std::vector<BuildingKindContent> kinds;
    for (const toml::node& item : *list) {
        // The check above proved that each item is a table, so the pointer is not null here.
        const toml::table& table = *item.as_table();
        BuildingKindContent kind;
        kind.line = LineOf(table.source());
        ReadTable(file, table, KindFields(), kind, key + ".");
        // Points at the line of the key if it was written, and otherwise at the table, as when max
        // was left out and its default is below min.
        auto fail = [&](const std::string& k, const std::string& problem) {
            const toml::node* n = table.get(k);
            throw ContentError(file, LineOf(n ? n->source() : table.source()), key + "." + k,
                               problem);
        };
        // Equal values pass, so min = 3 with max = 3 is accepted and max = 2 is not. Defaults take
        // part in the comparison too.
        if (kind.max < kind.min) fail("max", "must be at least min");
        // Works both ways: a spanning model is refused in a side row, and a side model in the
        // middle row.
        if (Assets::IsMiddleBuildingModel(kind.model) != middle)
            fail("model", middle ? "a middle row needs a model that spans the road"
                                 : "a side row needs a model built for one side");
        if (!kind.first_model.empty() && !middle)
            fail("first_model", "only middle rows start with a model of their own");
        // The size may equal the model's length but not be less: for a length of 10, 10 passes and
        // 9.5 fails.
        if (kind.size < Assets::BuildingFootprint(kind.model))
            fail("size", "must be at least the model's length along the road (" +
                             ContentNumberText(Assets::BuildingFootprint(kind.model)) + ")");
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Reads one [[environment]] table. Plain keys go through the fields map, while the three rows and
// the roadside list are read by the callback, which makes them optional.
EnvironmentContent ReadEnvironment(const std::string& file, const toml::table& table) {
    EnvironmentContent env;
    env.line = LineOf(table.source());
    ReadTable(file, table, EnvironmentFields(), env, "",
              [&](const std::string& name, const toml::node& node) {
                  const std::string key = "environment." + name;
                  if (name == "left")
                      env.left = ReadKinds(file, node, key, false);
                  else if (name == "right")
                      env.right = ReadKinds(file, node, key, false);
                  else if (name == "middle")
                      env.middle = ReadKinds(file, node, key, true);
                  else if (name == "roadside") {
                      // Strip names are kept in the order written, and repeats are not filtered
                      // out. An empty list is accepted.
                      const toml::array* list = node.as_array();
                      if (!list)
                          throw ContentError(file, LineOf(node.source()), name,
                                             "expected a list of strip names");
                      for (const toml::node& item : *list)
                          env.roadside.push_back(
                              OneOf(ContentValue{file, item, name}, kRoadside, "roadside strip"));
                  } else
                      return false;
                  // Reached only for the four keys handled above; it stops ReadTable from
                  // reporting them as unknown.
                  return true;
              });
    return env;
}
} // namespace

// Parses the whole text and returns a complete, ordered list or throws; a partly read list never
// reaches the caller.
std::vector<EnvironmentContent> ParseEnvironmentsContent(std::string_view text,
                                                         const std::string& sourceName) {
    // The nodes used below belong to this table, so it has to stay alive until reading is done.
    const toml::table root = TomlSource::Parse(text, sourceName);
    for (const auto& [key, node] : root)
        if (key.str() != "environment")
            throw ContentError(sourceName, LineOf(key.source()), std::string(key.str()),
                               "unknown key (environments are [[environment]] tables)");
    const toml::node* list = root.get("environment");
    if (!list || !list->is_array_of_tables())
        throw ContentError(sourceName, 1, "environment",
                           "missing required key: no [[environment]] table");
    std::vector<EnvironmentContent> out;
    for (const toml::node& node : *list->as_array()) {
        EnvironmentContent env = ReadEnvironment(sourceName, *node.as_table());
        // In the game's order, so the environment screen's buttons line up with the records.
        const size_t index = out.size();
        // The count read so far is the position expected next: the second table has index 1 and
        // must be DESERT. This one test catches a wrong order, a repeated type and a sixth table.
        // The size comparison comes first so that the index never runs past the list.
        if (index >= kTypes.size() || env.type != kTypes[index])
            throw ContentError(sourceName, env.line, "type",
                               "the environments go in the order " + List(kTypes) +
                                   ", each once; expected " +
                                   (index < kTypes.size() ? kTypes[index] : "no more"));
        // The last stored entry is still the previous environment, because this one is added only
        // afterwards. Equal distances are allowed: 0, 5, 5 passes and 0, 5, 4 does not.
        if (!out.empty() && env.unlock_km < out.back().unlock_km)
            throw ContentError(sourceName, env.line, "unlock_km",
                               "must not be below the previous environment's");
        out.push_back(std::move(env));
    }
    // Only a list that is too short can fail here, since extra tables were refused inside the
    // loop.
    if (out.size() != kTypes.size())
        throw ContentError(sourceName, 1, "environment",
                           "all five environments are needed: " + List(kTypes));
    return out;
}

// The path doubles as the source name, so errors name the file that was loaded.
std::vector<EnvironmentContent> LoadEnvironmentsContent(const std::filesystem::path& file) {
    return ParseEnvironmentsContent(TomlSource::ReadFile(file), file.string());
}
