// Input recordings: what a player did in a session (the input feed frame by frame, focus
// changes, the screen size, each frame's time) with what the session started from (seed,
// version, content hash, the options that shape it, the device clock and the saved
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

// The device clock of a recorded or replayed session: the recording's start plus the
// session's unscaled time, the same at recording and at every playback.
class SessionClock : public DeviceClock {
public:
    explicit SessionClock(LocalDateTime start) : m_start(start) {}
    LocalDateTime Now() const override;

private:
    LocalDateTime m_start;
};

// Records a session: the input fed and the focus changes made between BeginCapture and
// EndCapture (the backend's poll) belong to the next Frame.
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeginCapture();
    void EndCapture();
    // Closes a frame of `seconds`, noting the screen size when it changed.
    void Frame(float seconds);
    const Replay& replay() const { return m_replay; }
    void NotePrefs(PrefMap prefs) { m_replay.prefs = std::move(prefs); }
    void NoteClock(LocalDateTime start) { m_replay.clock = start; }
    bool Save(const std::filesystem::path& file, std::string& error) const;

private:
    Replay m_replay;
    std::vector<ReplayEvent> m_pending;
    int m_width = 0, m_height = 0;
    float m_dpi = 0;
};

// Plays a recording back frame by frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : m_replay(replay) {}
    bool done() const { return m_next >= m_replay.frames.size(); }
    // Feeds the next frame's input, focus and screen size; returns the frame's time.
    float Next();

private:
    const Replay& m_replay;
    size_t m_next = 0;
};

// The recording or the playback in force for the session being run, from construction to
// destruction; the runners ask it for each frame's time and open the preferences through it.
class SessionTape {
public:
    // Plays `replay` back, or records into `recorder` (one of them).
    SessionTape(const Replay* replay, ReplayRecorder* recorder);
    ~SessionTape();
    SessionTape(const SessionTape&) = delete;
    SessionTape& operator=(const SessionTape&) = delete;

    static bool Playing();
    static bool Recording();
    // The recording was made in a window (its input drives the window's controls).
    static bool WindowSession();
    // The frames to run: the recording's own when playing back, else `asked`.
    static int Frames(int asked);
    // Before each frame: its time. Playing back, the recorded time, with the frame's input,
    // focus changes and screen size fed; recording, `seconds`, noted with what was captured.
    static float Step(float seconds);
    // Around the backend's poll while recording: what it feeds belongs to the next frame.
    static void BeginCapture();
    static void EndCapture();
    // The session's game seconds: frames / 60 at the fixed step, else the sum of the steps.
    static double SimSeconds(int frames);
    // The saved preferences of the session: the player's store (noted in a recording), or
    // the recorded values in memory only when playing back, so a replay never saves.
    static void OpenPrefs();
    // A session that keeps a clock of its own notes its start in the recording.
    static void NoteClock(LocalDateTime start);
    // Tells the game whether the device has an accelerometer before the scene is loaded (the
    // start-up's saved defaults depend on it): playing back, as recorded; otherwise `present`,
    // noted in a recording's first frame.
    static void TellAccelerometer(bool present);

private:
    const Replay* m_replay;
    ReplayRecorder* m_recorder;
    std::optional<ReplayPlayer> m_player;
    double m_seconds = 0;
    bool m_fixed = true;
};
