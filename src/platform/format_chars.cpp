// Format's number text and reading: the C++ library's own where it has the floating-point
// forms, else printf and strtod held to the same results.
#include "platform/format.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// libstdc++ names its floating-point to_chars with the feature macro; libc++ 13 has none.
#if defined(__cpp_lib_to_chars)
#define LANERUSH_STD_FLOAT_CHARS 1
#endif

namespace Format {
namespace {

// printf's text with the locale's decimal mark put back to a point.
std::string Printed(const char* format, int precision, double value) {
    // The largest double has 309 digits before the point, so it fits. With very many decimals the
    // text is cut: snprintf returns the length it wanted, which the next line limits to what the
    // buffer holds.
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, format, precision, value);
    std::string s(buf, n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1) : 0);
    const char* mark = std::localeconv()->decimal_point;
    if (mark && mark[0] && std::strcmp(mark, ".") != 0)
        if (size_t at = s.find(mark); at != std::string::npos)
            s.replace(at, std::strlen(mark), ".");
    return s;
}

// strtod with a point whatever the locale says.
template <class T> T ReadBack(std::string text, bool& range) {
    const char* mark = std::localeconv()->decimal_point;
    if (mark && mark[0] && std::strcmp(mark, ".") != 0)
        if (size_t at = text.find('.'); at != std::string::npos) text.replace(at, 1, mark);
    // strtof and strtod set errno on a range error but don't clear it on success, so an old ERANGE
    // would be taken for this call's.
    errno = 0;
    T v;
    // A float is read with strtof, since going through a double would round twice and could land
    // on a neighbouring float.
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(text.c_str(), nullptr);
    else
        v = std::strtod(text.c_str(), nullptr);
    // A subnormal result also sets ERANGE; only overflow and underflow to zero are out of range.
    range = errno == ERANGE && (std::isinf(v) || v == 0);
    return v;
}

// Follows the to_chars contract: no terminating null is written, and a range that is too small is
// left untouched and reported with `last`.
std::to_chars_result Put(char* first, char* last, const std::string& s) {
    if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, s.data(), s.size());
    return {first + s.size(), std::errc()};
}

// The shortest digits that read back as the same value, with the decimal exponent of the
// first: 1250 gives "125" and 3.
template <class T> void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 digits for a float and 17 for a double are enough to read back any value, so the last pass
    // skips the check and the loop ends with a result.
    const int most = std::numeric_limits<T>::max_digits10;
    for (int p = 1; p <= most; ++p) {
        // The precision of %e counts the digits after the point, so p - 1 gives p significant
        // digits. 0.1f already reads back from "1e-01", which yields "1" and -1.
        const std::string e = Printed("%.*e", p - 1, static_cast<double>(value));
        bool range = false;
        if (p < most && ReadBack<T>(e, range) != value) continue;
        digits.clear();
        size_t i = 0;
        // Collects the digits, passing over the point, and stops at the 'e'; atoi then reads the
        // signed exponent after it.
        for (; i < e.size() && e[i] != 'e'; ++i)
            if (e[i] >= '0' && e[i] <= '9') digits += e[i];
        exponent = std::atoi(e.c_str() + i + 1);
        // The writers below take their layout from the count of digits, so zeros at the end would
        // lengthen the text. One digit has to stay.
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        return;
    }
}

// Places the point by the exponent of the first digit. For "125", exponent 3 gives "1250", 1 gives
// "12.5" and -2 gives "0.0125".
std::string FixedFrom(const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1)
        return digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
    if (exponent >= 0)
        return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

// The exponent has a sign and at least two digits, as in to_chars: "125" and -7 give "1.25e-07". A
// single digit gets no point, as in "1e+20".
std::string ScientificFrom(const std::string& digits, int exponent) {
    std::string s = digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

// Infinity, NaN and zero, as the library writes them; false for every other value.
template <class T> bool Special(T value, std::string& s) {
    // signbit also sees the sign of -0 and of a NaN, which a comparison with 0 would miss.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        s = sign + "nan";
    else if (std::isinf(value))
        s = sign + "inf";
    else if (value == 0)
        s = sign + "0";
    else
        return false;
    return true;
}

// Writes the shortest text that reads back the same. Unless `fixed` is set, plain and scientific
// notation compete on length and a tie goes to plain: 10000 stays "10000", equal in length to
// "1e+04", but 100000 becomes "1e+05".
template <class T> std::to_chars_result Shortest(char* first, char* last, T value, bool fixed) {
    std::string s;
    if (!Special(value, s)) {
        std::string digits;
        int exponent = 0;
        // These digits identify the value but needn't be all of it: the float 1073741824 gives
        // "10737418" and 9. Filling up with zeros would write 1073741800, so such a whole number
        // is printed from the value itself.
        ShortestDigits(std::fabs(value), digits, exponent);
        // A whole number past its shortest digits is written with every digit it has.
        const std::string plain = exponent >= static_cast<int>(digits.size()) - 1
                                      ? Printed("%.*f", 0, static_cast<double>(std::fabs(value)))
                                      : FixedFrom(digits, exponent);
        const std::string sci = ScientificFrom(digits, exponent);
        s = (value < 0 ? "-" : "") + (fixed || plain.size() <= sci.size() ? plain : sci);
    }
    return Put(first, last, s);
}

// The longest text std::from_chars reads in general form; its length, 0 for none.
size_t Matched(const char* first, const char* last) {
    // Only a minus may lead. A plus sign or a space matches nothing, as in from_chars, although
    // strtod would accept both.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // Compares in any case against a lower-case word, and moves p only when the whole word is
    // there, so a failed try leaves p in place for the next.
    auto word = [&](const char* w) {
        const size_t n = std::strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(p[i])) != w[i]) return false;
        p += n;
        return true;
    };
    // The longer word is tried first; otherwise "infinity" would match only its first three
    // letters.
    if (word("infinity") || word("inf")) return static_cast<size_t>(p - first);
    if (word("nan")) {
        // The bracketed part counts only when it is closed: "nan(1)" matches whole, "nan(1" just
        // its "nan".
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    // Moves p past a run of digits and returns how many there were.
    auto digits = [&] {
        const char* s = p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p;
        return p - s;
    };
    auto whole = digits();
    auto fraction = 0;
    if (p < last && *p == '.') {
        ++p;
        fraction = static_cast<int>(digits());
    }
    // One side of the point may be empty, so "5." and ".5" are numbers, but a lone "." or "-" is
    // not.
    if (whole == 0 && fraction == 0) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        // An exponent without digits isn't part of the number: p goes back to the 'e', so "12e+"
        // matches "12".
        if (digits() == 0) p = mark;
    }
    return static_cast<size_t>(p - first);
}

template <class T> std::from_chars_result Read(const char* first, const char* last, T& value) {
    // Matched sets the limit because strtod accepts more than from_chars does: of "0x10" only "0"
    // is passed on. The copy also gives strtod the terminating null that the caller's range may
    // lack.
    const size_t n = Matched(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    bool range = false;
    const T v = ReadBack<T>(std::string(first, n), range);
    // Out of range still returns the end of the number, so a caller can go on after it. In both
    // failures `value` keeps what it had.
    if (range) return {first + n, std::errc::result_out_of_range};
    value = v;
    return {first + n, std::errc()};
}

} // namespace

namespace Fallback {
// `false` lets scientific notation win when it is shorter; the ToCharsFixed pair below passes
// `true` to rule it out.
std::to_chars_result ToChars(char* first, char* last, float value) {
    return Shortest(first, last, value, false);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
    return Shortest(first, last, value, false);
}
std::to_chars_result ToCharsFixed(char* first, char* last, float value) {
    return Shortest(first, last, value, true);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
    return Shortest(first, last, value, true);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
    std::string s;
    // Special gives zero as a bare "0", so zero goes to printf as well to get its decimals: with
    // two it is "0.00". Infinity and NaN keep Special's text.
    if (!Special(value, s) || value == 0) s = Printed("%.*f", decimals < 0 ? 0 : decimals, value);
    return Put(first, last, s);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
} // namespace Fallback

#ifdef LANERUSH_STD_FLOAT_CHARS
// Without a chars_format, std::to_chars picks the shorter of plain and scientific notation, plain
// on a tie, which is the rule Fallback's Shortest follows.
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
// An exact half goes to the even digit here, so 2.5 with no decimals is "2"; Fixed rounds before
// it calls this.
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
// The same functions passed on to Fallback, so callers needn't know which library they are built
// with. The Fallback versions are compiled in either case and can be called by name beside the
// library's own.
std::to_chars_result ToChars(char* first, char* last, float value) {
    return Fallback::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
    return Fallback::ToChars(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, float value) {
    return Fallback::ToCharsFixed(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
    return Fallback::ToCharsFixed(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
    return Fallback::ToCharsFixed(first, last, value, decimals);
}
// As with std::from_chars, check the returned ec before using `value`, which is left unchanged on
// failure.
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Fallback::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Fallback::FromChars(first, last, value);
}
#endif

} // namespace Format
