// The ranges saved values are read with, and the one line a load gives for the values it found
// damaged. A value outside its range (a negative balance, a distance of 1e30, a top speed no
// upgrade reaches) is what a damaged disk or a hand edit leaves: it reads as its key's default,
// and the rest of the store is kept.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace SavedRange {
// Distances in km, lifetime and best run: far beyond any career, and well inside a float that
// still counts tenths of a km.
inline constexpr double kMostKm = 1e7;
// Top speed ever driven, km/h: 150 m/s, beyond the fastest car content can make.
inline constexpr double kFastestKmh = 540.0;

// Inclusive at both ends; NaN and the infinities are outside every range.
struct Range {
    double min;
    double max;
    bool Holds(double v) const { return std::isfinite(v) && v >= min && v <= max; }
};

// "inf", "-5", "1e+30": the stored value as a player editing the store would recognise it.
std::string ValueText(float v);

// The damaged values of one load, said in one line on stderr at the end of it.
class Damage {
public:
    // `what` names the key and, for a record, the field; `held` is the value found.
    void Add(const std::string& what, const std::string& held);
    void Add(const std::string& what, float held) { Add(what, ValueText(held)); }
    void Add(const std::string& what, int held) { Add(what, std::to_string(held)); }
    void Merge(const std::vector<std::string>& items, const std::string& prefix);
    bool empty() const { return m_items.empty(); }
    const std::vector<std::string>& items() const { return m_items; }
    // Nothing when nothing was damaged.
    void Say() const;

private:
    std::vector<std::string> m_items;
};
} // namespace SavedRange
