// The small pieces every saved text record is made of: splitting at a separator, numbers read
// leniently, and float text that reads back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SavedText {
// Every piece between separators, empty ones included: "a::b" gives "a", "", "b" and "" gives
// one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator);

// A whole plain decimal number, or 0: anything else in the piece (a decimal comma, trailing
// letters, a value out of range, "nan") makes it unreadable, never an error.
int LenientInt(std::string_view piece);
float LenientFloat(std::string_view piece);

// The shortest plain decimal text (no exponent) that reads back to the same float, with "."
// whatever the locale; LenientFloat also reads the exponent form older saves hold. A value
// that is not finite is written as 0, as it would read back.
std::string FloatText(float value);
} // namespace SavedText
