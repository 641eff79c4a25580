// The file format of input recordings: what a player did in a session (the input feed frame by
// frame, focus changes, the screen size, each frame's time) with what the session started from
// (seed, version, content hash, the options that shape it, the device clock and the saved
// preferences), so that playing it back reproduces the session exactly.
//
// The file is text, one item a line, and ends with a checksum of everything above it:
//   lanerush replay 1
//   version 0.1.0
//   content 5f0c...            (ContentHash of the content folder)
//   seed 9
//   session window             (or headless)
//   option --quick-run         (each option that shapes the session, in order)
//   clock 2026-12-24 11:31:02
//   pref int Money 250         (string values are %-escaped)
//   frame 0.016666668          (a frame's time; the events below it arrive before it)
//   frames 120 0.016666668     (that many frames of that time without input)
//   key 80 1 / touchdown 0 640 360 / focus 0 / screen 1280 720 96 / ...
//   end 2 0123456789abcdef     (frames, checksum)
#pragma once

#include "game_flow/device_clock.hpp"
#include "platform/input.hpp"
#include "platform/prefs/pref_value.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest frame a recording holds. A window that stalls longer (a suspended laptop, a
// machine loaded many times over) records this instead: the game steps at most 0.1 s a frame
// anyway, and a recording must read back whatever it wrote.
inline constexpr float kLongestRecordedFrame = 1.0f;

struct ReplayEvent {
    enum class Kind { Input, Focus, Screen };
    Kind kind = Kind::Input;
    FedInput input;
    bool focus = true;
    int width = 0, height = 0;
    float dpi = 96.0f;
};

struct ReplayFrame {
    float seconds = 0;
    std::vector<ReplayEvent> events; // in the order they arrived, before the frame
};

struct Replay {
    std::string version;
    std::string content;
    uint32_t seed = 1;
    std::string session = "headless"; // "window" or "headless"
    std::vector<std::string> options;
    LocalDateTime clock;
    PrefMap prefs;
    std::vector<ReplayFrame> frames;
};

std::string WriteReplay(const Replay& replay);
// The recording in `text`, or nullopt with `error` saying where and what is wrong.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
// The file read and checked against this game: refused with one line in `error` when it cannot
// be read, is damaged, or comes from another version or other content.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, const std::string& content,
                                 std::string& error);

// A hash of every content file (*.toml of the folder, by name), as 16 hex digits.
std::string ContentHash(const std::filesystem::path& contentDir);
