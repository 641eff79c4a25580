/*
 * Turns the program's arguments into an Options, or into one error line at the first argument that
 * fails. ParseOptions makes a single pass: it checks an option for repetition, takes its value if
 * it has one, checks that value and stores it. The small parsers in the anonymous namespace accept
 * a number only when the whole text is used up. Arguments that shape play are also copied,
 * unparsed and in the order given, into sessionArgs. Nothing is applied here; the caller acts on
 * the result.
 */
#include "app/command_line.hpp"

#include "menus/menu_manager.hpp"
#include "platform/format.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus either. The
// end test refuses trailing text: "12x" stops at the x, so *p is not the terminator. Empty text or
// a number too large sets ec and leaves out as it was, so callers read it only after true.
bool ParseUnsigned(const char* s, unsigned& out) {
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == '\0';
}
// A leading minus is accepted, so "-5" parses and the callers test the range themselves.
bool ParseInt(const char* s, int& out) {
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == '\0';
}
// Plain decimal only: no hexadecimal, no "nan" or "inf", no spaces, whatever the locale.
bool ParseDouble(const char* s, double& out) {
    auto [p, ec] = Format::FromChars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == '\0' && std::isfinite(out);
}
// Whether an option changes what happens in a session, so a recording keeps it. The rest say
// where output goes, how it is shown, or how long to run (a recording has its own length).
bool ShapesTheSession(const std::string& option) {
    // These are the exceptions, so a new option counts as shaping the session until it is named
    // here.
    static const char* const kElsewhere[] = {
        "--help",        "--version", "--headless",   "--data-dir", "--seed",   "--size",
        "--fullscreen",  "--frames",  "--screenshot", "--summary",  "--report", "--verbose",
        "--sim-seconds", "--record",  "--replay",     "--uncapped"};
    for (const char* o : kElsewhere)
        if (option == o) return false;
    return true;
}
} // namespace

// The density range is typed out in this text, while ParseOptions checks
// TrafficManager::kMostDensity, so a change to that limit needs an edit here too.
std::string UsageText() {
    return "Usage: lanerush [options]\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       keep saves and screenshots in DIR\n"
           "  --seed N             seed the random numbers (a run is then reproducible)\n"
           "  --size WxH           window size (default 1280x720)\n"
           "  --fullscreen         start in full screen (F11 toggles)\n"
           "  --uncapped           draw frames as fast as they come, without vsync or the\n"
           "                       display's rate\n"
           "  --steering MODE      buttons, tilt or wheel\n"
           "  --traffic MODE       one-way or two-way traffic for this run (not saved)\n"
           "  --density N          traffic density 0 to 40 for this run (not saved)\n"
           "  --environment NAME   drive in CITY, DESERT, GREEN_VILLAGE, JUNGLE or SNOWY,\n"
           "                       locked or not (a preview: nothing is saved of it)\n"
           "  --headless           no window and no sound device\n"
           "  --quick-run          start driving at once\n"
           "  --menu NAME          open a screen after the start-up: Start, CarSelection,\n"
           "                       CUSTOMIZE, TrafficSelection, EnvironmentSelection,\n"
           "                       Settings, EXIT or DailyReward (any case)\n"
           "  --autopilot          let the game drive\n"
           "  --sim-seconds S      headless: game seconds to simulate\n"
           "  --frames N           frames to run before exiting\n"
           "  --screenshot FILE    save the last frame as PNG and exit (a quick run is\n"
           "                       driven by the autopilot)\n"
           "  --summary json       headless: print a JSON summary of the run\n"
           "  --report FILE.csv    autopilot session: write one CSV row per run\n"
           "  --record FILE        write the session's input to FILE to replay it\n"
           "  --replay FILE        play a recorded session back (in a window, or --headless)\n"
           "  --verbose            echo the debug log to stderr\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        // Remembers where the option stands, because value() moves i on to its argument; the copy
        // into sessionArgs needs both ends.
        const int first = i;
        // Names enter the set with -h folded into --help, so "-h --help" counts as a repeat. A
        // switch without a value, such as --headless, may not be repeated either.
        std::string a = argv[i];
        // A second value would silently win over the first: the player meant one of them.
        if (!given.insert(a == "-h" ? "--help" : a).second) {
            error = a + " is given twice: keep the one you mean";
            return std::nullopt;
        }
        // Captures i by reference, so taking a value also makes the loop skip it. The next
        // argument is taken whatever it looks like: "--density -5" reaches the range check and
        // gets that message.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // --help and --version only set a flag and parsing goes on, so a bad option after them
        // still makes the whole call fail.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--quick-run")
            o.quickRun = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--seed") {
            // Left unset on purpose: a failed parse returns before s is read. Zero is a valid
            // seed.
            unsigned s;
            if (!value(v)) return std::nullopt;
            if (!ParseUnsigned(v, s)) {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--sim-seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            // The parse has to come first, since s holds no value until it succeeds. The upper
            // limit also keeps the frame count in range: 1000000 s at 60 frames a second is
            // 60000000, which fits an int.
            if (!ParseDouble(v, s) || s <= 0 || s > 1e6) {
                error = "--sim-seconds needs a number of seconds above 0 and up to 1000000, not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
            o.simSeconds = s;
        } else if (a == "--frames") {
            int n;
            if (!value(v)) return std::nullopt;
            // Zero is refused because the window's loop takes 0 frames to mean no limit.
            if (!ParseInt(v, n) || n < 1) {
                error = "--frames needs a positive whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            std::string s = v;
            size_t x = s.find('x');
            int w = 0, h = 0;
            // For "1280x720" x is 4, so the parts are "1280" and "720". The split is at the first
            // x, and "1280x720x2" fails because "720x2" does not parse to its end. The npos test
            // must stay in front, as the substr calls rely on a real position. Both limits are
            // inclusive: 160 to 16384 wide, 120 to 16384 high.
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), w) ||
                !ParseInt(s.substr(x + 1).c_str(), h) || w < 160 || h < 120 || w > 16384 ||
                h > 16384) {
                error = "--size needs WIDTHxHEIGHT such as 1280x720, not '" + s + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // An empty name would quietly mean the player's own save folder.
            if (!*v) {
                error = "--data-dir needs a folder name, not an empty one";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // Empty would mean no picture at all, and the run would still exit as if saved.
            if (!*v) {
                error = "--screenshot needs a file name, not an empty one";
                return std::nullopt;
            }
            o.screenshot = v;
        } else if (a == "--summary") {
            if (!value(v)) return std::nullopt;
            // Made a string so that the text is compared, not the two pointers.
            if (std::string(v) != "json") {
                error = "--summary supports only 'json'";
                return std::nullopt;
            }
            o.summary = v;
        } else if (a == "--report") {
            if (!value(v)) return std::nullopt;
            if (!*v) {
                error = "--report needs a file name, not an empty one";
                return std::nullopt;
            }
            o.report = v;
        } else if (a == "--steering") {
            if (!value(v)) return std::nullopt;
            o.steering = SteeringOption(v);
            if (!o.steering) {
                error = "--steering is " + SteeringNames() + ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--menu") {
            if (!value(v)) return std::nullopt;
            // Only a place for the parser to write to. o.menu is set after success, so it stays
            // empty when no screen was asked for, which later code tells apart from asking for
            // Start.
            EnumMenus menu = EnumMenus::Start;
            if (!ParseOpenableMenu(v, menu)) {
                error =
                    "--menu is one of " + OpenableMenuNames() + ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.menu = menu;
        } else if (a == "--traffic") {
            if (!value(v)) return std::nullopt;
            o.traffic = TrafficOption(v);
            if (!o.traffic) {
                error = "--traffic is " + TrafficNames() + ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--density") {
            int n;
            if (!value(v)) return std::nullopt;
            // Zero is allowed and differs from leaving the option out, which keeps o.density
            // empty.
            if (!ParseInt(v, n) || n < 0 || n > TrafficManager::kMostDensity) {
                error = "--density needs a whole number from 0 to " +
                        std::to_string(TrafficManager::kMostDensity) + ", not '" + std::string(v) +
                        "'";
                return std::nullopt;
            }
            o.density = n;
        } else if (a == "--record" || a == "--replay") {
            // Both options share these checks; the conditional expression below yields the field
            // itself, so the assignment goes to the one that was named.
            if (!value(v)) return std::nullopt;
            if (!*v) {
                error = a + " needs a file name, not an empty one";
                return std::nullopt;
            }
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--environment") {
            if (!value(v)) return std::nullopt;
            o.environment = EnvironmentFromName(v);
            if (!o.environment) {
                error = "--environment is " + EnvironmentNames() + ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else {
            // Names must match exactly, so "--seed=5" and a bare word without dashes end up here
            // too.
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
        // Reached only once the option was accepted. With "--density 20" as the first arguments,
        // first is 1 and i is 2, so the range from argv + 1 up to but excluding argv + 3 copies
        // both words.
        if (ShapesTheSession(a))
            o.sessionArgs.insert(o.sessionArgs.end(), argv + first, argv + i + 1);
    }
    return o;
}
