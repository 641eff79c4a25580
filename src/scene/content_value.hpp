// One value of a content file being read, with the checks every content reader shares: the
// type, and a range for every number, so that an authored typo (1e30 for 10) stops start-up
// with the file, the line and the key instead of driving, drawing or saving nonsense.
#pragma once

#include "scene/content_error.hpp"

#include <toml++/toml.h>

#include <cstddef>
#include <string>
#include <vector>

// The range a number must lie in. Every number read from content has one: there is no
// unbounded read.
struct ContentRange {
    double min;
    double max;
    bool aboveMin = false; // min itself is refused (for rates, sizes and speeds that must move)

    // [min, max]
    static ContentRange Between(double min, double max) { return {min, max, false}; }
    // (0, max]
    static ContentRange Positive(double max) { return {0.0, max, true}; }
    bool Holds(double v) const;
    // "must lie between 0 and 45", "must be greater than 0 and at most 100"
    std::string Describe() const;
};

struct ContentValue {
    const std::string& file;
    const toml::node& node;
    const std::string& key;

    int Line() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    // A finite number (integer or float) within `range`.
    double Number(ContentRange range) const;
    float Float(ContentRange range) const { return static_cast<float>(Number(range)); }
    // A whole number within [min, max].
    long long Integer(long long min, long long max) const;
    int Int(int min, int max) const { return static_cast<int>(Integer(min, max)); }
    bool Boolean() const;
    std::string String() const;
    // A list of minCount to maxCount numbers, each within `range`.
    std::vector<float> Floats(std::size_t minCount, std::size_t maxCount, ContentRange range) const;
};

// A number formatted for a message: the shortest text that reads back the same, never with an
// exponent for the ranges content uses.
std::string ContentNumberText(double v);
