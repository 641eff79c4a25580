/*
 * Turns parsed TOML nodes into checked C++ values, and turns whatever it refuses into a
 * ContentError. Each typed reader tests the node's type first and then, for numbers, the range; a
 * failed test goes through Fail, which adds the file, the node's line and the key. Fail throws, so
 * the code after a test may dereference the typed node without a null check. The message is
 * escaped on its way into the exception, which keeps it to one line.
 */
#include "scene/content_value.hpp"

#include "platform/format.hpp"
#include "scene/toml_source.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {
// One line whatever the file holds: the parser quotes what it saw, line breaks included.
std::string Printable(const std::string& text) {
    std::string out;
    // Unsigned, so the bytes of UTF-8 text, 0x80 and up, cannot turn negative and pass for control
    // characters below 0x20.
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: byte 0x1b gives 1 and 11, written as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::string Describe(const std::string& file, int line, const std::string& key,
                     const std::string& problem) {
    std::ostringstream out;
    out << Printable(file) << ":" << line << ": " << Printable(key) << ": " << Printable(problem);
    return out.str();
}
} // namespace

// The base is initialised before the members, so Describe reads file_ and key_ before they are
// moved from.
ContentError::ContentError(std::string file_, int line_, std::string key_,
                           const std::string& problem)
    : std::runtime_error(Describe(file_, line_, key_, problem)), file(std::move(file_)),
      line(line_), key(std::move(key_)) {}

std::string ContentNumberText(double v) {
    char buffer[64];
    auto [end, ec] = Format::ToCharsFixed(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buffer, end);
}

bool ContentRange::Holds(double v) const {
    if (!std::isfinite(v) || v > max) return false;
    // Positive(100) thus refuses 0 and takes 100, while Between(0, 100) takes both ends.
    return aboveMin ? v > min : v >= min;
}

std::string ContentRange::Describe() const {
    if (aboveMin)
        return "must be greater than " + ContentNumberText(min) + " and at most " +
               ContentNumberText(max);
    return "must lie between " + ContentNumberText(min) + " and " + ContentNumberText(max);
}

int ContentValue::Line() const {
    return TomlSource::LineOf(node.source());
}

void ContentValue::Fail(const std::string& problem) const {
    throw ContentError(file, Line(), key, problem);
}

double ContentValue::Number(ContentRange range) const {
    if (!node.is_number()) Fail("expected a number");
    // An integer read as a double would give nothing (and so 0) past 2^53, where doubles stop
    // holding every integer; taken as the nearest double it meets the range check instead.
    const double v = node.is_integer() ? static_cast<double>(node.as_integer()->get())
                                       : node.as_floating_point()->get();
    // TOML has inf and nan as float values; they get a message of their own rather than the range
    // text.
    if (!std::isfinite(v)) Fail("expected a finite number");
    if (!range.Holds(v)) Fail(range.Describe());
    return v;
}

long long ContentValue::Integer(long long min, long long max) const {
    // A float is refused even when its value is whole, such as 3.0.
    if (!node.is_integer()) Fail("expected a whole number");
    long long v = node.as_integer()->get();
    // Compared as long long, so Int's later cast to int cannot lose anything.
    if (v < min || v > max)
        Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return v;
}

bool ContentValue::Boolean() const {
    if (!node.is_boolean()) Fail("expected true or false");
    return node.as_boolean()->get();
}

std::string ContentValue::String() const {
    if (!node.is_string()) Fail("expected a string");
    return node.as_string()->get();
}

std::vector<float> ContentValue::Floats(std::size_t minCount, std::size_t maxCount,
                                        ContentRange range) const {
    const toml::array* arr = node.as_array();
    if (!arr || arr->size() < minCount || arr->size() > maxCount) {
        Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                  : "expected a list of " + std::to_string(minCount) + " to " +
                                        std::to_string(maxCount) + " numbers");
    }
    std::vector<float> out;
    // Each element is read under the list's key but with its own node, so an error names the line
    // of the bad element.
    for (const toml::node& element : *arr)
        out.push_back(ContentValue{file, element, key}.Float(range));
    return out;
}
