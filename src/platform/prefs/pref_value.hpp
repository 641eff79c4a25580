// One saved preference: an int, a float or a string, kept by key.
#pragma once

#include <map>
#include <string>
#include <variant>

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

// The type names the store writes next to each value.
inline const char* PrefTypeName(const PrefValue& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}
