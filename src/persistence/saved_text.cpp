#include "persistence/saved_text.hpp"

#include "platform/format.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace SavedText {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// from_chars ignores the locale, which is the point: a German phone must read "2.5" as 2.5.
int LenientInt(std::string_view piece) {
    int value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

float LenientFloat(std::string_view piece) {
    float value = 0.0f;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = Format::FromChars(piece.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) ? value : 0.0f;
}

// Fixed notation, never "1e+05": the other saved numbers are plain decimals, and so is what a
// player or a tool editing the store expects. The longest float written this way (the smallest
// subnormal) takes 48 characters.
std::string FloatText(float value) {
    if (!std::isfinite(value)) return "0";
    std::array<char, 64> buf{};
    auto [end, ec] = Format::ToCharsFixed(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

} // namespace SavedText
