#include "app/replay.hpp"

#include "app/version.hpp"
#include "platform/application.hpp"
#include "platform/file_write.hpp"
#include "platform/format.hpp"
#include "platform/prefs.hpp"
#include "platform/render/screen.hpp"
#include "platform/time.hpp"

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
constexpr const char* kMagic = "lanerush replay 1";
// Beyond these a file is damaged, not long: two days of frames at 60 per second.
constexpr size_t kMaxFrames = 10'000'000;
constexpr size_t kMaxEventsPerFrame = 4096;
constexpr size_t kMaxPrefs = 100'000;
constexpr size_t kMaxOptions = 256;
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

uint64_t Fnv1a(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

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
    std::vector<std::string_view> words;
    int line = 0;
    std::string error;

    bool Fail(const std::string& problem) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + problem;
        return false;
    }
    bool Count(size_t n) {
        return words.size() == n || Fail("'" + std::string(words[0]) + "' takes " +
                                         std::to_string(n - 1) + " value" + (n == 2 ? "" : "s"));
    }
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
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    return ymd.ok() && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60;
}
} // namespace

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
    const std::string body = out.str();
    return body + "end " + std::to_string(r.frames.size()) + " " + Hex(Fnv1a(body)) + "\n";
}

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    Reader r;
    Replay replay;
    auto fail = [&]() -> std::optional<Replay> {
        error = r.error;
        return std::nullopt;
    };
    if (text.substr(0, text.find('\n')) != kMagic) {
        error = "not a Lane Rush recording";
        return std::nullopt;
    }
    std::map<std::string, bool> seen;
    size_t at = 0;
    bool ended = false;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        const size_t lineStart = at;
        at = end + 1;
        ++r.line;
        if (r.line == 1) continue;
        if (ended) {
            r.Fail("text after the end line");
            return fail();
        }
        r.words = Words(line);
        if (r.words.empty() || r.words[0].empty()) {
            r.Fail("an empty line");
            return fail();
        }
        const std::string name(r.words[0]);
        const bool once = name == "version" || name == "content" || name == "seed" ||
                          name == "session" || name == "clock";
        if (once) {
            if (seen[name]) {
                r.Fail("a second '" + name + "' line");
                return fail();
            }
            if (!replay.frames.empty()) {
                r.Fail("'" + name + "' after the first frame");
                return fail();
            }
            seen[name] = true;
        }
        if (name == "version" || name == "content") {
            if (!r.Count(2)) return fail();
            (name == "version" ? replay.version : replay.content) = std::string(r.words[1]);
        } else if (name == "seed") {
            if (!r.Count(2) || !r.Whole(1, 0u, 4294967295u, replay.seed)) return fail();
        } else if (name == "session") {
            if (!r.Count(2)) return fail();
            replay.session = std::string(r.words[1]);
            if (replay.session != "window" && replay.session != "headless") {
                r.Fail("the session is window or headless");
                return fail();
            }
        } else if (name == "option") {
            std::string option;
            if (!r.Count(2) || !r.Unescaped(1, option)) return fail();
            if (replay.options.size() >= kMaxOptions || !replay.frames.empty()) {
                r.Fail("an option out of place");
                return fail();
            }
            replay.options.push_back(option);
        } else if (name == "clock") {
            LocalDateTime& c = replay.clock;
            if (!r.Count(3) || r.words[1].size() != 10 || r.words[2].size() != 8 ||
                std::sscanf(std::string(line).c_str(), "clock %4d-%2d-%2d %2d:%2d:%2d", &c.year,
                            &c.month, &c.day, &c.hour, &c.minute, &c.second) != 6 ||
                !ValidDate(c)) {
                r.Fail("the clock reads YYYY-MM-DD HH:MM:SS");
                return fail();
            }
        } else if (name == "pref") {
            std::string key, value;
            if (!r.Count(4) || !r.Unescaped(2, key)) return fail();
            if (!replay.frames.empty() || replay.prefs.size() >= kMaxPrefs) {
                r.Fail("a saved value out of place");
                return fail();
            }
            if (r.words[1] == "int") {
                int v = 0;
                if (!r.Whole(3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             v))
                    return fail();
                replay.prefs[key] = v;
            } else if (r.words[1] == "float") {
                float v = 0;
                if (!r.Real(3, -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::max(), v))
                    return fail();
                replay.prefs[key] = v;
            } else if (r.words[1] == "string") {
                if (!r.Unescaped(3, value)) return fail();
                replay.prefs[key] = value;
            } else {
                r.Fail("a saved value is int, float or string");
                return fail();
            }
        } else if (name == "frame") {
            ReplayFrame f;
            if (!r.Count(2) || !r.Real(1, 1e-6f, 1.0f, f.seconds)) return fail();
            if (replay.frames.size() >= kMaxFrames) {
                r.Fail("more frames than any session holds");
                return fail();
            }
            replay.frames.push_back(std::move(f));
        } else if (name == "frames") {
            size_t count = 0;
            float seconds = 0;
            if (!r.Count(3) || !r.Whole(1, size_t{2}, kMaxFrames, count) ||
                !r.Real(2, 1e-6f, 1.0f, seconds))
                return fail();
            if (replay.frames.size() + count > kMaxFrames) {
                r.Fail("more frames than any session holds");
                return fail();
            }
            replay.frames.resize(replay.frames.size() + count, ReplayFrame{seconds, {}});
        } else if (name == "end") {
            size_t frames = 0;
            if (!r.Count(3) || !r.Whole(1, size_t{0}, kMaxFrames, frames)) return fail();
            if (frames != replay.frames.size()) {
                r.Fail("the end line counts " + std::to_string(frames) +
                       " frames, the file holds " + std::to_string(replay.frames.size()));
                return fail();
            }
            if (r.words[2] != Hex(Fnv1a(text.substr(0, lineStart)))) {
                r.Fail("the checksum does not match: the file was changed or damaged");
                return fail();
            }
            ended = true;
        } else {
            if (replay.frames.empty()) {
                r.Fail("'" + name + "' before the first frame");
                return fail();
            }
            ReplayEvent e;
            if (!r.Event(e)) return fail();
            std::vector<ReplayEvent>& events = replay.frames.back().events;
            if (events.size() >= kMaxEventsPerFrame) {
                r.Fail("more input in one frame than any player makes");
                return fail();
            }
            events.push_back(e);
        }
    }
    for (const char* required : {"version", "content", "seed", "session", "clock"})
        if (!seen[required]) {
            error = std::string("no '") + required + "' line";
            return std::nullopt;
        }
    if (!ended) {
        error = "the recording stops before its end line: it was cut short";
        return std::nullopt;
    }
    if (replay.frames.empty()) {
        error = "the recording holds no frames";
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> LoadReplay(const std::filesystem::path& file, const std::string& content,
                                 std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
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

std::string ContentHash(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".toml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    uint64_t h = Fnv1a("");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        h = Fnv1a(file.filename().string(), h);
        h = Fnv1a(std::string_view("\0", 1), h);
        h = Fnv1a(text.str(), h);
        h = Fnv1a(std::string_view("\0", 1), h);
    }
    return Hex(h);
}

LocalDateTime SessionClock::Now() const {
    using namespace std::chrono;
    const sys_days date{year{m_start.year} / m_start.month / m_start.day};
    const sys_seconds start =
        date + hours{m_start.hour} + minutes{m_start.minute} + seconds{m_start.second};
    const auto elapsed = seconds{static_cast<long long>(std::floor(Time::unscaledTime()))};
    const sys_seconds now = start + elapsed;
    const sys_days nowDate = floor<days>(now);
    const year_month_day ymd{nowDate};
    const hh_mm_ss clock{now - nowDate};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(unsigned(ymd.month())),
            static_cast<int>(unsigned(ymd.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

ReplayRecorder::ReplayRecorder(Replay header) : m_replay(std::move(header)) {}

ReplayRecorder::~ReplayRecorder() {
    EndCapture();
}

void ReplayRecorder::BeginCapture() {
    InputFeed::SetTap([this](const FedInput& in) {
        ReplayEvent e;
        e.input = in;
        m_pending.push_back(e);
    });
    Application::SetFocusTap([this](bool focus) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Focus;
        e.focus = focus;
        m_pending.push_back(e);
    });
}

void ReplayRecorder::EndCapture() {
    InputFeed::SetTap(nullptr);
    Application::SetFocusTap(nullptr);
}

void ReplayRecorder::Frame(float seconds) {
    if (Screen::width() != m_width || Screen::height() != m_height || Screen::dpi() != m_dpi) {
        m_width = Screen::width();
        m_height = Screen::height();
        m_dpi = Screen::dpi();
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Screen;
        e.width = m_width;
        e.height = m_height;
        e.dpi = m_dpi;
        m_pending.push_back(e);
    }
    m_replay.frames.push_back({seconds, std::move(m_pending)});
    m_pending.clear();
}

bool ReplayRecorder::Save(const std::filesystem::path& file, std::string& error) const {
    // Written whole under another name first, so a crash never leaves half a recording.
    std::string why;
    if (WriteFileWhole(file, WriteReplay(m_replay), why)) return true;
    error = "cannot write the recording " + file.string() + ": " + why;
    return false;
}

float ReplayPlayer::Next() {
    const ReplayFrame& frame = m_replay.frames[m_next++];
    for (const ReplayEvent& e : frame.events) {
        switch (e.kind) {
        case ReplayEvent::Kind::Input:
            InputFeed::Feed(e.input);
            break;
        case ReplayEvent::Kind::Focus:
            Application::SetFocus(e.focus);
            break;
        case ReplayEvent::Kind::Screen:
            Screen::SetSize(e.width, e.height);
            Screen::SetDpi(e.dpi);
            break;
        }
    }
    return frame.seconds;
}

namespace {
SessionTape* g_tape = nullptr;
constexpr float kFixedStep = 1.0f / 60.0f;
} // namespace

SessionTape::SessionTape(const Replay* replay, ReplayRecorder* recorder)
    : m_replay(replay), m_recorder(recorder) {
    if (m_replay) m_player.emplace(*m_replay);
    const Replay& start = m_replay ? *m_replay : m_recorder->replay();
    DeviceClock::Use(std::make_shared<SessionClock>(start.clock));
    g_tape = this;
}

SessionTape::~SessionTape() {
    if (m_recorder) m_recorder->EndCapture();
    DeviceClock::Use(nullptr);
    g_tape = nullptr;
}

bool SessionTape::Playing() {
    return g_tape && g_tape->m_replay;
}

bool SessionTape::Recording() {
    return g_tape && g_tape->m_recorder;
}

void SessionTape::TellAccelerometer(bool present) {
    if (g_tape && g_tape->m_replay) {
        // Recordings made before the device said so played on a phone's defaults.
        present = true;
        if (!g_tape->m_replay->frames.empty())
            for (const ReplayEvent& e : g_tape->m_replay->frames.front().events)
                if (e.kind == ReplayEvent::Kind::Input &&
                    e.input.kind == FedInput::Kind::Accelerometer)
                    present = e.input.down;
        InputFeed::SetAccelerometerPresent(present);
        return;
    }
    BeginCapture();
    InputFeed::SetAccelerometerPresent(present);
    EndCapture();
}

bool SessionTape::WindowSession() {
    if (!g_tape) return false;
    const Replay& r = g_tape->m_replay ? *g_tape->m_replay : g_tape->m_recorder->replay();
    return r.session == "window";
}

int SessionTape::Frames(int asked) {
    return Playing() ? static_cast<int>(g_tape->m_replay->frames.size()) : asked;
}

float SessionTape::Step(float seconds) {
    if (!g_tape) return seconds;
    if (g_tape->m_player && !g_tape->m_player->done()) seconds = g_tape->m_player->Next();
    if (g_tape->m_recorder) g_tape->m_recorder->Frame(seconds);
    g_tape->m_seconds += seconds;
    g_tape->m_fixed = g_tape->m_fixed && seconds == kFixedStep;
    return seconds;
}

void SessionTape::BeginCapture() {
    if (Recording()) g_tape->m_recorder->BeginCapture();
}

void SessionTape::EndCapture() {
    if (Recording()) g_tape->m_recorder->EndCapture();
}

double SessionTape::SimSeconds(int frames) {
    return g_tape && !g_tape->m_fixed ? g_tape->m_seconds : frames / 60.0;
}

void SessionTape::NoteClock(LocalDateTime start) {
    if (Recording()) g_tape->m_recorder->NoteClock(start);
}

void SessionTape::OpenPrefs() {
    if (Playing()) {
        PlayerPrefs::Close();
        for (const auto& [key, value] : g_tape->m_replay->prefs) {
            if (const int* i = std::get_if<int>(&value))
                PlayerPrefs::SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value))
                PlayerPrefs::SetFloat(key, *f);
            else
                PlayerPrefs::SetString(key, std::get<std::string>(value));
        }
        return;
    }
    PlayerPrefs::Open();
    if (Recording()) g_tape->m_recorder->NotePrefs(PlayerPrefs::Entries());
}
