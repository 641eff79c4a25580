// Reading one content record, a TOML table, key by key: every key must be one the record knows,
// and every required one must be there. Shared by the content readers.
#pragma once

#include "platform/math.hpp"
#include "scene/content_value.hpp"
#include "scene/toml_source.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>

// How one key of a record is read, and whether the record must have it.
template <class Record> struct ContentField {
    bool required;
    std::function<void(const ContentValue&, Record&)> read;
};

// Reads every key of `table` through `fields`: an unknown key or a missing required one fails.
template <class Record>
void ReadContentRecord(const std::string& file, const toml::table& table,
                       const std::map<std::string, ContentField<Record>>& fields, Record& out) {
    std::set<std::string> seen;
    for (const auto& [key, node] : table) {
        std::string name(key.str());
        auto it = fields.find(name);
        if (it == fields.end())
            throw ContentError(file, TomlSource::LineOf(key.source()), name, "unknown key");
        it->second.read(ContentValue{file, node, name}, out);
        seen.insert(name);
    }
    for (const auto& [name, field] : fields)
        if (field.required && !seen.count(name))
            throw ContentError(file, TomlSource::LineOf(table.source()), name,
                               "missing required key");
}

// A colour as three or four numbers from 0 to 1; alpha 1 when left out.
inline Color ContentColour(const ContentValue& v) {
    std::vector<float> c = v.Floats(3, 4, ContentRange::Between(0.0, 1.0));
    return Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
}
