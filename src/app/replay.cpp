/*
 * Records a session's input frame by frame and feeds it back at playback. The recorder's taps fill
 * a pending list, and closing a frame stores that list with the frame's time; the player feeds the
 * stored events in the same order. SessionTape puts one of the two in force through g_tape, which
 * its static calls read, so one tape can be in force at a time. While recording, a frame's input
 * must be captured before Step, because Step closes the frame.
 */
#include "app/replay.hpp"

#include "platform/application.hpp"
#include "platform/file_write.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/render/screen.hpp"
#include "platform/time.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

LocalDateTime SessionClock::Now() const {
    using namespace std::chrono;
    const sys_days date{year{m_start.year} / m_start.month / m_start.day};
    const sys_seconds start =
        date + hours{m_start.hour} + minutes{m_start.minute} + seconds{m_start.second};
    // Whole seconds are added and carried through the calendar: a start at 23:59:50 with 15.7 s
    // elapsed adds 15 and reads 00:00:05 on the next day.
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
    // The taps hold a pointer to this recorder, so they must be gone before it is.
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
    // The remembered size starts at 0, so the first frame notes the real one and playback gets its
    // screen from the start. The event is placed behind the input already captured for this frame.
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
    // Needs done() to be false, which Step checks first; the index is not checked here.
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
        // The first frame is where a recording keeps this event. If it holds several, the last one
        // decides.
        if (!g_tape->m_replay->frames.empty())
            for (const ReplayEvent& e : g_tape->m_replay->frames.front().events)
                if (e.kind == ReplayEvent::Kind::Input &&
                    e.input.kind == FedInput::Kind::Accelerometer)
                    present = e.input.down;
        InputFeed::SetAccelerometerPresent(present);
        return;
    }
    // The taps are on for this one call. Its event waits in the pending list and joins the first
    // frame; without a recorder both capture calls do nothing.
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
    // ReadFrame refuses a frame above this length, so a longer one is shortened both for the game
    // and for the recording.
    seconds = std::min(seconds, kLongestRecordedFrame);
    if (g_tape->m_recorder) g_tape->m_recorder->Frame(seconds);
    g_tape->m_seconds += seconds;
    // A single step of another length clears this for the rest of the session, and SimSeconds then
    // reports the sum of the steps.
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
    // Dividing avoids the rounding error that adding 1/60 over and over gathers: 90 fixed frames
    // are exactly 1.5 s.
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
    // Noted straight after opening, before the run can change a value, so playback starts from
    // what this session started from.
    if (Recording()) g_tape->m_recorder->NotePrefs(PlayerPrefs::Entries());
}
