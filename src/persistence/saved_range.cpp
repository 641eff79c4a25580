/*
 * Turns out-of-range saved values into short texts, gathers them in one list and prints that list
 * as a single stderr line. Items come in through Add or Merge, and Say only reads them, so a
 * second Say would print the same line again.
 */
#include "persistence/saved_range.hpp"

#include "platform/format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace SavedRange {

std::string ValueText(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    std::array<char, 32> buf{};
    auto [end, ec] = Format::ToChars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

void Damage::Add(const std::string& what, const std::string& held) {
    constexpr size_t kLongest = 24;
    m_items.push_back(what + " " +
                      (held.size() > kLongest ? held.substr(0, kLongest) + "..." : held));
}

// Appends to the same list Say reads; `items` must not be this object's own list, since growing it
// would invalidate the loop.
void Damage::Merge(const std::vector<std::string>& items, const std::string& prefix) {
    for (const std::string& item : items)
        m_items.push_back(prefix + item);
}

void Damage::Say() const {
    if (m_items.empty()) return;
    // A store damaged all over still gives one readable line.
    constexpr size_t kNamed = 6;
    std::string line = "lanerush: saved values out of their range were read as their defaults (";
    for (size_t i = 0; i < m_items.size() && i < kNamed; ++i) {
        if (i) line += ", ";
        for (char c : m_items[i])
            line += c == '\n' || c == '\r' ? ' ' : c;
    }
    // With 9 items, six are named and the line ends "and 3 more".
    if (m_items.size() > kNamed)
        line += " and " + std::to_string(m_items.size() - kNamed) + " more";
    line += "); the rest of the saves is kept";
    std::fprintf(stderr, "%s\n", line.c_str());
}
} // namespace SavedRange
