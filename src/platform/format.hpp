// The game's number texts. Every one is written with a point, whatever the process's locale
// says, so a player's regional settings never turn "2.5Km" into "2,5Km".
#pragma once

#include <string>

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

} // namespace Format
