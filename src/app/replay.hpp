// Recording a session's input and playing it back (the file format is in replay_format.hpp):
// the recorder, the player, the session's clock and the tape in force for the session run.
#pragma once

#include "app/replay_format.hpp"
#include "game_flow/device_clock.hpp"
#include "platform/prefs/pref_value.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
