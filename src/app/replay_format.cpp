/*
 * Writes a recording as lines of text and reads it back with strict checks. The header, options
 * and saved values come first, then the frames, each followed by its events, then an end line with
 * the frame count and a checksum. ParseReplay splits the text into lines and finds a read function
 * for each in kLines; a word not listed there is taken as an event of the latest frame. The shared
 * Parse carries the state between lines, and its Reader keeps the first error. LoadReplay adds the
 * checks on the file, the program version and the content.
 */
#include "app/replay_format.hpp"

#include "app/version.hpp"
#include "platform/format.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace {
// The first line of a file must equal this exactly, so changing it makes ParseReplay refuse
// recordings written before.
constexpr const char* kMagic = "lanerush replay 1";
// Beyond these a file is damaged, not long: two days of frames at 60 per second.
constexpr size_t kMaxFrames = 10'000'000;
constexpr size_t kMaxEventsPerFrame = 4096;
constexpr size_t kMaxPrefs = 100'000;
constexpr size_t kMaxOptions = 256;
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

// Mixes in one byte at a time, so passing an earlier result as `h` continues that hash over more
// bytes, as ContentHash does. Changing the start value or the multiplier makes existing recordings
// fail their checksum.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Fills the digits from the last to the first, with leading zeros: 255 gives fourteen zeros and
// then ff. ReadEnd compares this text itself, so width and lower case matter.
std::string Hex(uint64_t v) {
    char buf[17];
    for (int i = 15; i >= 0; --i, v >>= 4)
        buf[i] = "0123456789abcdef"[v & 15];
    buf[16] = '\0';
    return buf;
}

template <class T> std::string Text(T v) {
    char buf[64];
    auto [end, ec] = Format::ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Spaces, control characters, bytes from 0x7f up and the percent sign become % and two hex digits,
// so a value cannot break its line or split into two words: "a b%" is written as a%20b%25. UTF-8
// text is escaped byte by byte.
std::string Escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f || c == '%') {
            out += '%';
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Used for writing and for reading, so both agree on the names. A kind left out of this map makes
// at() in EventLine throw.
const std::map<FedInput::Kind, const char*>& InputNames() {
    static const std::map<FedInput::Kind, const char*> kNames = {
        {FedInput::Kind::TouchDown, "touchdown"},
        {FedInput::Kind::TouchMove, "touchmove"},
        {FedInput::Kind::TouchUp, "touchup"},
        {FedInput::Kind::TouchCancel, "touchcancel"},
        {FedInput::Kind::Acceleration, "accel"},
        {FedInput::Kind::MouseMove, "mousemove"},
        {FedInput::Kind::MouseButton, "mousebutton"},
        {FedInput::Kind::Key, "key"},
        {FedInput::Kind::ReleaseAll, "releaseall"},
        {FedInput::Kind::Text, "text"},
        {FedInput::Kind::Accelerometer, "accelerometer"},
    };
    return kNames;
}

// The order of the values here must match the word positions that Reader::Event reads.
std::string EventLine(const ReplayEvent& e) {
    switch (e.kind) {
    case ReplayEvent::Kind::Focus:
        return std::string("focus ") + (e.focus ? "1" : "0");
    case ReplayEvent::Kind::Screen:
        return "screen " + Text(e.width) + " " + Text(e.height) + " " + Text(e.dpi);
    case ReplayEvent::Kind::Input:
        break;
    }
    const FedInput& in = e.input;
    std::string line = InputNames().at(in.kind);
    switch (in.kind) {
    case FedInput::Kind::TouchDown:
    case FedInput::Kind::TouchMove:
    case FedInput::Kind::TouchUp:
        return line + " " + Text(in.id) + " " + Text(in.value.x) + " " + Text(in.value.y);
    case FedInput::Kind::TouchCancel:
        return line + " " + Text(in.id);
    case FedInput::Kind::Acceleration:
        return line + " " + Text(in.value.x) + " " + Text(in.value.y) + " " + Text(in.value.z);
    case FedInput::Kind::MouseMove:
        return line + " " + Text(in.value.x) + " " + Text(in.value.y);
    case FedInput::Kind::MouseButton:
    case FedInput::Kind::Key:
        return line + " " + Text(in.id) + " " + (in.down ? "1" : "0");
    case FedInput::Kind::ReleaseAll:
        return line;
    case FedInput::Kind::Text:
        return line + " " + Text(in.id);
    case FedInput::Kind::Accelerometer:
        return line + " " + (in.down ? "1" : "0");
    }
    return line;
}

// Reading: one line at a time, every problem naming its line.
struct Reader {
    // Views into the text being parsed, replaced for each line; word 0 is the name of the item.
    std::vector<std::string_view> words;
    int line = 0;
    std::string error;

    // Keeps the first problem, which is the closest to the cause. It returns false so that a check
    // can report and give up in one expression.
    bool Fail(const std::string& problem) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + problem;
        return false;
    }
    // `n` counts the name too, so Count(2) means one value. Call it before reading any value,
    // because the functions below index `words` without a check.
    bool Count(size_t n) {
        return words.size() == n || Fail("'" + std::string(words[0]) + "' takes " +
                                         std::to_string(n - 1) + " value" + (n == 2 ? "" : "s"));
    }
    // The whole word must be used up and both limits are allowed: with limits 0 and 2, "2" passes,
    // while "2x" and "3" fail. A number too large for T is reported by from_chars and fails as
    // well.
    template <class T> bool Whole(size_t i, T lo, T hi, T& out) {
        std::string_view w = words[i];
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        if (ec != std::errc() || p != w.data() + w.size() || out < lo || out > hi)
            return Fail("'" + std::string(w) + "' is not a whole number from " + Text(lo) + " to " +
                        Text(hi));
        return true;
    }
    bool Real(size_t i, float lo, float hi, float& out) {
        std::string_view w = words[i];
        auto [p, ec] = Format::FromChars(w.data(), w.data() + w.size(), out);
        // The isfinite test is needed beside the limits, because NaN compares false with both of
        // them and would pass.
        if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(out) || out < lo ||
            out > hi)
            return Fail("'" + std::string(w) + "' is not a number from " + Text(lo) + " to " +
                        Text(hi));
        return true;
    }
    bool Flag(size_t i, bool& out) {
        if (words[i] != "0" && words[i] != "1") return Fail("expected 0 or 1");
        out = words[i] == "1";
        return true;
    }
    // Reverses Escaped: in "a%20b" the % is at index 1, the digits at 2 and 3 give 32, a space,
    // and `k` moves past them. Other characters are copied as they are.
    bool Unescaped(size_t i, std::string& out) {
        std::string_view w = words[i];
        out.clear();
        for (size_t k = 0; k < w.size(); ++k) {
            if (w[k] != '%') {
                out += w[k];
                continue;
            }
            unsigned v = 0;
            if (k + 2 >= w.size()) return Fail("a cut-off %-escape");
            auto [p, ec] = std::from_chars(w.data() + k + 1, w.data() + k + 3, v, 16);
            if (ec != std::errc() || p != w.data() + k + 3) return Fail("a bad %-escape");
            out += static_cast<char>(v);
            k += 2;
        }
        return true;
    }

    // Sets the kind from the first word, then checks the number of values and the range of each.
    // The ranges stop a damaged file from feeding the game positions, keys or touch ids far
    // outside what it expects.
    bool Event(ReplayEvent& e) {
        const std::string_view name = words[0];
        if (name == "focus") {
            e.kind = ReplayEvent::Kind::Focus;
            return Count(2) && Flag(1, e.focus);
        }
        if (name == "screen") {
            e.kind = ReplayEvent::Kind::Screen;
            return Count(4) && Whole(1, 1, 16384, e.width) && Whole(2, 1, 16384, e.height) &&
                   Real(3, 1.0f, 10000.0f, e.dpi);
        }
        e.kind = ReplayEvent::Kind::Input;
        FedInput& in = e.input;
        // The map is ordered by kind, so finding a name means going through its entries.
        auto it = std::find_if(InputNames().begin(), InputNames().end(),
                               [&](const auto& entry) { return name == entry.second; });
        if (it == InputNames().end()) return Fail("unknown item '" + std::string(name) + "'");
        in.kind = it->first;
        constexpr float kFar = 1e6f;
        switch (in.kind) {
        case FedInput::Kind::TouchDown:
        case FedInput::Kind::TouchMove:
        case FedInput::Kind::TouchUp:
            return Count(4) && Whole(1, 0, 1023, in.id) && Real(2, -kFar, kFar, in.value.x) &&
                   Real(3, -kFar, kFar, in.value.y);
        case FedInput::Kind::TouchCancel:
            return Count(2) && Whole(1, 0, 1023, in.id);
        case FedInput::Kind::Acceleration:
            return Count(4) && Real(1, -100, 100, in.value.x) && Real(2, -100, 100, in.value.y) &&
                   Real(3, -100, 100, in.value.z);
        case FedInput::Kind::MouseMove:
            return Count(3) && Real(1, -kFar, kFar, in.value.x) && Real(2, -kFar, kFar, in.value.y);
        case FedInput::Kind::MouseButton:
            return Count(3) && Whole(1, 0, 2, in.id) && Flag(2, in.down);
        case FedInput::Kind::Key:
            return Count(3) && Whole(1, 1, KeyCodeCount - 1, in.id) && Flag(2, in.down);
        case FedInput::Kind::ReleaseAll:
            return Count(1);
        case FedInput::Kind::Text:
            return Count(2) && Whole(1, 8, 0x10FFFF, in.id);
        case FedInput::Kind::Accelerometer:
            return Count(2) && Flag(1, in.down);
        }
        return Fail("unknown item");
    }
};

// Splits at each single space and copies nothing, so the text must outlive the words. Two spaces
// in a row leave an empty word between them: "frame  0.5" gives three words, and Count(2) refuses
// it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        words.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return words;
}

bool ValidDate(const LocalDateTime& t) {
    using namespace std::chrono;
    // The calendar check catches days that a month does not have, such as 30 February, which a
    // plain range of 1 to 31 would let through.
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    return ymd.ok() && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60;
}
} // namespace

// The order of the lines is part of the format: ParseReplay refuses header lines, options and
// saved values once a frame has been read, and gives an event to the frame line before it.
std::string WriteReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << "\n"
        << "version " << r.version << "\n"
        << "content " << r.content << "\n"
        << "seed " << r.seed << "\n"
        << "session " << r.session << "\n";
    for (const std::string& o : r.options)
        out << "option " << Escaped(o) << "\n";
    char clock[64];
    std::snprintf(clock, sizeof clock, "clock %04d-%02d-%02d %02d:%02d:%02d\n", r.clock.year,
                  r.clock.month, r.clock.day, r.clock.hour, r.clock.minute, r.clock.second);
    out << clock;
    for (const auto& [key, value] : r.prefs) {
        out << "pref " << PrefTypeName(value) << " " << Escaped(key) << " ";
        if (const int* i = std::get_if<int>(&value))
            out << Text(*i);
        else if (const float* f = std::get_if<float>(&value))
            out << Text(*f);
        else
            out << Escaped(std::get<std::string>(value));
        out << "\n";
    }
    for (size_t i = 0; i < r.frames.size();) {
        const ReplayFrame& f = r.frames[i];
        // A stretch of quiet frames of one length is one line.
        size_t same = 1;
        // Times are compared exactly, so no frame changes its length. For example, 120 quiet
        // frames of one length followed by a frame with a touch become one "frames 120" line, a
        // "frame" line and the touch line. A frame with events fails the first test and stays
        // alone.
        while (f.events.empty() && i + same < r.frames.size() &&
               r.frames[i + same].events.empty() && r.frames[i + same].seconds == f.seconds)
            ++same;
        if (same > 1)
            out << "frames " << same << " " << Text(f.seconds) << "\n";
        else
            out << "frame " << Text(f.seconds) << "\n";
        for (const ReplayEvent& e : f.events)
            out << EventLine(e) << "\n";
        i += same;
    }
    // Taken before the end line is added, because the checksum covers the lines above it and
    // cannot cover itself.
    const std::string body = out.str();
    return body + "end " + std::to_string(r.frames.size()) + " " + Hex(Fnv1a(body)) + "\n";
}

namespace {
// What reading a recording carries from line to line.
struct Parse {
    Reader r;
    Replay replay;
    // The whole text, kept so that ReadEnd can hash it from the beginning.
    std::string_view text;
    std::string_view line;
    // Offset of the current line in `text`; on the end line it marks where the checksummed part
    // stops.
    size_t lineStart = 0;
    bool ended = false;
};

bool ReadVersion(Parse& p) {
    if (!p.r.Count(2)) return false;
    p.replay.version = std::string(p.r.words[1]);
    return true;
}

// The hash is taken as it stands here; LoadReplay compares it with that of the content in use.
bool ReadContent(Parse& p) {
    if (!p.r.Count(2)) return false;
    p.replay.content = std::string(p.r.words[1]);
    return true;
}

bool ReadSeed(Parse& p) {
    return p.r.Count(2) && p.r.Whole(1, 0u, 4294967295u, p.replay.seed);
}

bool ReadSession(Parse& p) {
    if (!p.r.Count(2)) return false;
    p.replay.session = std::string(p.r.words[1]);
    if (p.replay.session != "window" && p.replay.session != "headless")
        return p.r.Fail("the session is window or headless");
    return true;
}

bool ReadOption(Parse& p) {
    std::string option;
    if (!p.r.Count(2) || !p.r.Unescaped(1, option)) return false;
    // Options may repeat, and their order is kept, but they must come before the first frame.
    if (p.replay.options.size() >= kMaxOptions || !p.replay.frames.empty())
        return p.r.Fail("an option out of place");
    p.replay.options.push_back(option);
    return true;
}

bool ReadClock(Parse& p) {
    LocalDateTime& c = p.replay.clock;
    // The two lengths are checked because %2d also accepts a single digit: 9:05:00 has 7
    // characters, not 8, and is refused. sscanf needs a terminated string, which a view into the
    // text is not, hence the copy.
    if (!p.r.Count(3) || p.r.words[1].size() != 10 || p.r.words[2].size() != 8 ||
        std::sscanf(std::string(p.line).c_str(), "clock %4d-%2d-%2d %2d:%2d:%2d", &c.year, &c.month,
                    &c.day, &c.hour, &c.minute, &c.second) != 6 ||
        !ValidDate(c))
        return p.r.Fail("the clock reads YYYY-MM-DD HH:MM:SS");
    return true;
}

bool ReadPref(Parse& p) {
    Reader& r = p.r;
    std::string key, value;
    if (!r.Count(4) || !r.Unescaped(2, key)) return false;
    if (!p.replay.frames.empty() || p.replay.prefs.size() >= kMaxPrefs)
        return r.Fail("a saved value out of place");
    // The type word decides which type is stored, and OpenPrefs later picks the setter by that
    // type, so an int is not turned into a float on the way. A key that appears twice keeps its
    // last value.
    if (r.words[1] == "int") {
        int v = 0;
        if (!r.Whole(3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            return false;
        p.replay.prefs[key] = v;
    } else if (r.words[1] == "float") {
        float v = 0;
        if (!r.Real(3, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), v))
            return false;
        p.replay.prefs[key] = v;
    } else if (r.words[1] == "string") {
        if (!r.Unescaped(3, value)) return false;
        p.replay.prefs[key] = value;
    } else {
        return r.Fail("a saved value is int, float or string");
    }
    return true;
}

bool ReadFrame(Parse& p) {
    ReplayFrame f;
    // The lower limit keeps out zero and negative times, so each frame played back moves time
    // forward.
    if (!p.r.Count(2) || !p.r.Real(1, 1e-6f, kLongestRecordedFrame, f.seconds)) return false;
    if (p.replay.frames.size() >= kMaxFrames) return p.r.Fail("more frames than any session holds");
    p.replay.frames.push_back(std::move(f));
    return true;
}

bool ReadFrames(Parse& p) {
    size_t count = 0;
    float seconds = 0;
    // Starts at 2 because WriteReplay uses this form for two or more equal frames. The count is
    // limited before the list grows, so a damaged number cannot ask for a huge amount of memory.
    if (!p.r.Count(3) || !p.r.Whole(1, size_t{2}, kMaxFrames, count) ||
        !p.r.Real(2, 1e-6f, kLongestRecordedFrame, seconds))
        return false;
    if (p.replay.frames.size() + count > kMaxFrames)
        return p.r.Fail("more frames than any session holds");
    p.replay.frames.resize(p.replay.frames.size() + count, ReplayFrame{seconds, {}});
    return true;
}

bool ReadEnd(Parse& p) {
    size_t frames = 0;
    if (!p.r.Count(3) || !p.r.Whole(1, size_t{0}, kMaxFrames, frames)) return false;
    // Compared before the checksum, so that a wrong number of frames gets the more telling
    // message.
    if (frames != p.replay.frames.size())
        return p.r.Fail("the end line counts " + std::to_string(frames) +
                        " frames, the file holds " + std::to_string(p.replay.frames.size()));
    // Hashes everything from the first line up to the line break before this one, the same bytes
    // that WriteReplay hashed as `body`.
    if (p.r.words[2] != Hex(Fnv1a(p.text.substr(0, p.lineStart))))
        return p.r.Fail("the checksum does not match: the file was changed or damaged");
    p.ended = true;
    return true;
}

// Any other line is input, focus or the screen size, arriving before the last frame.
bool ReadEvent(Parse& p) {
    if (p.replay.frames.empty())
        return p.r.Fail("'" + std::string(p.r.words[0]) + "' before the first frame");
    ReplayEvent e;
    if (!p.r.Event(e)) return false;
    // After a "frames" line this is the last frame of the stretch. WriteReplay does not produce
    // that case, since it folds only frames without events.
    std::vector<ReplayEvent>& events = p.replay.frames.back().events;
    if (events.size() >= kMaxEventsPerFrame)
        return p.r.Fail("more input in one frame than any player makes");
    events.push_back(e);
    return true;
}

struct LineKind {
    const char* name;
    // A header line: required, once, before the first frame.
    bool header;
    bool (*read)(Parse&);
};
// A new kind of line needs an entry here, or ReadEvent takes it for input and fails. Marking an
// entry as header makes it required, so recordings without that line are then refused.
constexpr LineKind kLines[] = {
    {"version", true, ReadVersion}, {"content", true, ReadContent}, {"seed", true, ReadSeed},
    {"session", true, ReadSession}, {"option", false, ReadOption},  {"clock", true, ReadClock},
    {"pref", false, ReadPref},      {"frame", false, ReadFrame},    {"frames", false, ReadFrames},
    {"end", false, ReadEnd},
};

// Null is not an error here: it tells ParseReplay to read the line as an event.
const LineKind* KindOf(std::string_view name) {
    for (const LineKind& kind : kLines)
        if (name == kind.name) return &kind;
    return nullptr;
}
} // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    Parse p;
    p.text = text;
    auto fail = [&]() -> std::optional<Replay> {
        error = p.r.error;
        return std::nullopt;
    };
    if (text.substr(0, text.find('\n')) != kMagic) {
        error = "not a Lane Rush recording";
        return std::nullopt;
    }
    std::map<std::string, bool> seen;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a line break is still read; `at` then passes the end of the text and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        p.line = text.substr(at, end - at);
        p.lineStart = at;
        at = end + 1;
        ++p.r.line;
        // The first line was compared above, but it is counted, so that error messages name the
        // line a text editor shows.
        if (p.r.line == 1) continue;
        if (p.ended) {
            p.r.Fail("text after the end line");
            return fail();
        }
        p.r.words = Words(p.line);
        // The second test catches a line that begins with a space, whose first word is empty.
        if (p.r.words.empty() || p.r.words[0].empty()) {
            p.r.Fail("an empty line");
            return fail();
        }
        const std::string name(p.r.words[0]);
        const LineKind* kind = KindOf(name);
        if (kind && kind->header) {
            if (seen[name]) {
                p.r.Fail("a second '" + name + "' line");
                return fail();
            }
            // Refused here for all header lines at once; ReadOption and ReadPref make the same
            // test themselves.
            if (!p.replay.frames.empty()) {
                p.r.Fail("'" + name + "' after the first frame");
                return fail();
            }
            seen[name] = true;
        }
        if (!(kind ? kind->read(p) : ReadEvent(p))) return fail();
    }
    // Checked before the end line, so a file cut off inside its header is reported by the header
    // line it lacks.
    for (const LineKind& kind : kLines)
        if (kind.header && !seen[kind.name]) {
            error = std::string("no '") + kind.name + "' line";
            return std::nullopt;
        }
    if (!p.ended) {
        error = "the recording stops before its end line: it was cut short";
        return std::nullopt;
    }
    // An end line that counts 0 frames passes ReadEnd, so this needs a check of its own. A
    // recording that is returned has at least one frame.
    if (p.replay.frames.empty()) {
        error = "the recording holds no frames";
        return std::nullopt;
    }
    // A member of a local object is not moved by a plain return, so without std::move all the
    // frames would be copied.
    return std::move(p.replay);
}

std::optional<Replay> LoadReplay(const std::filesystem::path& file, const std::string& content,
                                 std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    // Tested first, because on some systems a folder can be opened as a stream and would give a
    // puzzling error later.
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot replay " + name + ": it is a folder";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "cannot read the recording " + name;
        return std::nullopt;
    }
    // Checked before the text is read, so an oversized file is not loaded into memory.
    if (size > kMaxFileBytes) {
        error = "cannot replay " + name + ": larger than any recording";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<Replay> replay = ParseReplay(text.str(), why);
    if (!replay) {
        error = "cannot replay " + name + ": " + why;
        return std::nullopt;
    }
    // Runs after the parse, so damage is reported ahead of a version mismatch. The versions must
    // be equal; a newer program does not accept an older recording.
    if (replay->version != LaneRushVersion()) {
        error = "cannot replay " + name + ": it was recorded with lanerush " + replay->version +
                " and this is " + LaneRushVersion() + "; record the session again";
        return std::nullopt;
    }
    if (replay->content != content) {
        error = "cannot replay " + name +
                ": it was recorded with other content (the game's content files changed since); "
                "record the session again";
        return std::nullopt;
    }
    return replay;
}

// Hashes the name and the bytes of each .toml file directly in `dir`, without subfolders. Renaming
// a file changes the result just as editing one does, and earlier recordings are then refused.
std::string ContentHash(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".toml") files.push_back(entry.path());
    // A directory is listed in no guaranteed order, so without sorting the same files could give
    // different hashes.
    std::sort(files.begin(), files.end());
    uint64_t h = Fnv1a("");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        h = Fnv1a(file.filename().string(), h);
        // The zero byte separates the name from the text, so moving a character from one to the
        // other changes the hash. The length 1 is needed because a view made from the literal
        // alone would stop at the zero and be empty.
        h = Fnv1a(std::string_view("\0", 1), h);
        h = Fnv1a(text.str(), h);
        h = Fnv1a(std::string_view("\0", 1), h);
    }
    return Hex(h);
}
