/*
 * Turns numbers, names and content keys into text for the game. The number writers fill a buffer
 * on the stack and give "0" when the value is not finite or the conversion fails, so a caller gets
 * text in either case.
 */
#include "platform/format.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Format {

// The casts matter: tolower is undefined for a negative char, which bytes past 127 can be.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Alternatives(const std::vector<std::string>& names) {
    std::string out;
    // The first name is tested before the last, so a single name gets no " or " before it.
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

std::string Fixed(float value, int decimals) {
    if (!std::isfinite(value)) return "0";
    if (decimals < 0) decimals = 0;
    const double scale = std::pow(10.0, decimals);
    // Rounded here because to_chars takes exact halves to the even digit: 2.5 with no decimals
    // becomes 3, where to_chars alone would write "2".
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0"
    std::array<char, 400> buf{};
    auto [end, ec] = ToCharsFixed(buf.data(), buf.data() + buf.size(), rounded, decimals);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

std::string Int(long long value) {
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

std::string Shortest(float value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) value = 0; // no "-0"
    // In plain notation the largest floats take 39 digits and the smallest under 50 characters, so
    // 64 is enough.
    std::array<char, 64> buf{};
    auto [end, ec] = ToCharsFixed(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

std::string Title(const std::string& key) {
    std::string out;
    bool start = true;
    for (char c : key) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        out += start ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        start = false;
    }
    return out;
}

} // namespace Format
