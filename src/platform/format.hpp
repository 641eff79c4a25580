// The game's number texts. Every one is written with a point, whatever the process's locale
// says, so a player's regional settings never turn "2.5Km" into "2,5Km".
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Format {

// A fixed count of decimals, halves rounded away from zero, never "-0": "F0", "F1", "0.0".
std::string Fixed(float value, int decimals);
inline std::string F0(float value) {
    return Fixed(value, 0);
}
inline std::string F1(float value) {
    return Fixed(value, 1);
}

// A whole number in plain decimal, without separators.
std::string Int(long long value);

// The shortest plain decimal that reads back as the same float: 5 is "5", 12.5 is "12.5".
std::string Shortest(float value);

// A content key as a title: "GREEN_VILLAGE" reads "Green Village".
std::string Title(const std::string& key);

// Whether two names are the same letters, whatever their case ("settings", "Settings").
bool SameLetters(std::string_view a, std::string_view b);

// One name per value of an enum, in one table that both writes and reads the names.
template <class E> struct Named {
    E value;
    const char* name;
};

// The name of `value`; `otherwise` for a value the table lacks.
template <class E, std::size_t N>
const char* NameOf(const Named<E> (&table)[N], E value, const char* otherwise = "") {
    for (const Named<E>& entry : table)
        if (entry.value == value) return entry.name;
    return otherwise;
}

// The value `name` names, letter for letter or, with `anyCase`, in any case.
template <class E, std::size_t N>
std::optional<E> ValueNamed(const Named<E> (&table)[N], std::string_view name,
                            bool anyCase = false) {
    for (const Named<E>& entry : table)
        if (anyCase ? SameLetters(entry.name, name) : name == entry.name) return entry.value;
    return std::nullopt;
}

// Names as a message offers them: "buttons, tilt or wheel".
std::string Alternatives(const std::vector<std::string>& names);

// Every name of the table, as Alternatives writes them.
template <class E, std::size_t N> std::string NameList(const Named<E> (&table)[N]) {
    std::vector<std::string> names;
    for (const Named<E>& entry : table)
        names.push_back(entry.name);
    return Alternatives(names);
}

// Locale-free number text and reading with std::to_chars and std::from_chars's results. A C++
// library without their floating-point forms gets the same from the Fallback versions.
std::to_chars_result ToChars(char* first, char* last, float value);  // shortest
std::to_chars_result ToChars(char* first, char* last, double value); // shortest
template <std::integral T> std::to_chars_result ToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
// A number for a summary or report that tools read (JSON, CSV): the shortest text that reads
// back the same, and "null" for NaN and the infinities, which JSON has no number for.
template <class T> std::string Number(T value) {
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return "null";
    char buf[48];
    auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
// Fixed notation: the shortest digits that read back the same, or `decimals` of them.
std::to_chars_result ToCharsFixed(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
// Plain or scientific decimal, "inf" and "nan" (std::chars_format::general).
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
template <std::integral T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

namespace Fallback {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToCharsFixed(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
} // namespace Fallback

} // namespace Format
