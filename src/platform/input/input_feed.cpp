/*
 * Collects reported input and turns it into one frame's view of it. Finger, button and key changes
 * go into an ordered queue, while pointer movement, scrolling, acceleration and text gather in
 * separate fed fields. BeginFrame advances the clock, drops finished touches, clears the one-frame
 * flags and replays the queue through Apply, holding back events whose channel has closed. Settle
 * then works out deltas, phases and taps and publishes the touch list, after which the fed fields
 * are copied over. Recordable calls also pass through Tell, so that Feed can repeat them later.
 */
#include "platform/input/input_feed.hpp"

#include "platform/input/input_state.hpp"
#include "platform/time.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using InputDetail::Event;
using InputDetail::Finger;
using InputDetail::GetState;
using InputDetail::State;

namespace {
// A second tap counts as part of a multi-tap when it begins this soon after the last tap
// ended, this close to it; a tap itself lasts no longer and moves no farther.
constexpr float kTapSeconds = 0.5f;
constexpr float kTapRadius = 40.0f;

// Made on first use, so a tap can be set from another unit's static initialiser.
InputFeed::Tap& TheTap() {
    static InputFeed::Tap tap;
    return tap;
}
int g_untapped = 0; // within ReleaseAll: its own calls are not seen again

void Tell(FedInput::Kind kind, int id, Vector3 value = {0, 0, 0}, bool down = false) {
    if (TheTap() && g_untapped == 0) TheTap()(FedInput{kind, id, value, down});
}

// Does no range check: Apply uses button and key numbers as array indexes, so callers must refuse
// bad ones before queueing.
void Push(Event::Kind kind, int id, Vector2 position = {0, 0}, bool down = false) {
    GetState().queue.push_back(Event{kind, id, position, down});
}

// The pointer goes stale once a finger is added to or erased from the vector, so use it at once
// and don't keep it.
Finger* FindFinger(State& s, int id) {
    for (Finger& f : s.fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

bool Ending(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Applies one event; false when it must wait for the next frame.
bool Apply(State& s, const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::TouchDown: {
        // A repeated down must not add a second entry with the same id, as lookups by id would
        // only ever find the first.
        if (Finger* f = FindFinger(s, e.id)) {
            f->touch.position = e.position;
            return true;
        }
        // The refused finger gets no entry, so its later moves and its up find nothing and do
        // nothing.
        if (!s.multiTouch && !s.fingers.empty()) return true; // ignored
        Finger f;
        f.touch.fingerId = e.id;
        f.touch.position = e.position;
        f.touch.phase = TouchPhase::Began;
        // With a tap that ended at clock 1.0, a down at 1.3 within 40 pixels gives tapCount 2; one
        // at 1.6 starts again at 1.
        bool quick = s.clock - s.lastTapEnd <= kTapSeconds &&
                     glm::length(e.position - s.lastTapPosition) <= kTapRadius;
        f.touch.tapCount = quick ? s.lastTapCount + 1 : 1;
        f.framePosition = e.position;
        f.lastChange = f.beganAt = s.clock;
        f.beganPosition = e.position;
        s.fingers.push_back(f);
        return true;
    }
    case K::TouchMove:
        if (Finger* f = FindFinger(s, e.id)) f->touch.position = e.position;
        return true;
    case K::TouchUp:
    case K::TouchCancel: {
        Finger* f = FindFinger(s, e.id);
        if (!f) return true;
        // BeginFrame resets the phase to Stationary next frame, so the held-back up or cancel goes
        // through then.
        if (f->touch.phase == TouchPhase::Began) return false; // seen beginning first
        if (e.kind == K::TouchUp) f->touch.position = e.position;
        f->touch.phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case K::MouseButton:
        // Redundant has already dropped repeats, so this is a real change and may set the Down or
        // Up flag.
        s.buttons[static_cast<std::size_t>(e.id)] = e.down;
        (e.down ? s.buttonsDown : s.buttonsUp)[static_cast<std::size_t>(e.id)] = true;
        return true;
    case K::Key:
        s.keys[static_cast<std::size_t>(e.id)] = e.down;
        (e.down ? s.keysDown : s.keysUp)[static_cast<std::size_t>(e.id)] = true;
        return true;
    }
    return true;
}

// Whether an event changes a button or key at all (repeats change nothing).
bool Redundant(const State& s, const Event& e) {
    if (e.kind == Event::Kind::MouseButton)
        return s.buttons[static_cast<std::size_t>(e.id)] == e.down;
    if (e.kind == Event::Kind::Key) return s.keys[static_cast<std::size_t>(e.id)] == e.down;
    return false;
}

// The finger, button or key an event is about.
std::pair<int, int> Channel(const Event& e) {
    // The first number keeps the id spaces apart: finger 1, button 1 and key 1 can change in the
    // same frame without holding each other back.
    switch (e.kind) {
    case Event::Kind::MouseButton:
        return {1, e.id};
    case Event::Kind::Key:
        return {2, e.id};
    default:
        return {0, e.id};
    }
}

// Whether applying the event closes its channel for the rest of the frame.
bool Closes(const State& s, const Event& e) {
    switch (e.kind) {
    case Event::Kind::TouchUp:
    case Event::Kind::TouchCancel: {
        // Only a finger that really ended closes its channel. An up for an unknown finger leaves
        // it open, so a down queued behind it still begins this frame.
        for (const Finger& f : s.fingers)
            if (f.touch.fingerId == e.id) return Ending(f.touch.phase);
        return false;
    }
    case Event::Kind::MouseButton:
    case Event::Kind::Key:
        return true;
    default:
        return false;
    }
}

// The code points of `utf8`, stopping nowhere: a byte that does not start or continue a
// well-formed character is skipped.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The lead byte's top bits tell how many continuation bytes follow: 0xC3 gives 1, 0xE2
        // gives 2, 0xF0 gives 3. A stray continuation byte gives -1.
        int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (more < 0 || i + static_cast<size_t>(more) >= n) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 more
        // bytes. For C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t c = more == 0 ? b : b & (0x3F >> more);
        bool ok = true;
        for (int k = 1; k <= more && ok; ++k) {
            const unsigned char t = p[i + static_cast<size_t>(k)];
            ok = (t >> 6) == 2;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        ok = ok && c >= kLeast[more] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!ok) {
            // Moves on by a single byte, so a good character right after a broken lead survives:
            // C3 41 loses C3 but keeps the A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(more) + 1;
    }
    return out;
}

bool Typeable(char32_t c) {
    // Besides Backspace, this lets through no control characters: tab, newline, Delete (0x7F) and
    // the range 0x80 to 0x9F are dropped.
    return c == U'\b' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Both Text and a played-back recording come through here, so they share the same filter.
void TypeCharacter(char32_t c) {
    if (!Typeable(c)) return;
    Tell(FedInput::Kind::Text, static_cast<int>(c));
    AppendUtf8(GetState().fedText, c);
}

// Runs after the queue has been replayed, so several moves in one frame add up to one delta from
// the frame's starting position.
void Settle(State& s) {
    for (Finger& f : s.fingers) {
        Touch& t = f.touch;
        if (t.phase == TouchPhase::Began) {
            f.framePosition = t.position;
            t.deltaPosition = {0, 0};
            t.deltaTime = 0.0f;
            continue;
        }
        t.deltaPosition = t.position - f.framePosition;
        bool moved = t.deltaPosition != Vector2(0, 0);
        if (!Ending(t.phase)) t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        // Measured before lastChange moves on. With frames of 0.02 s, a finger that rests for two
        // frames and moves in the third reads 0.06 there, then 0.02 if it moves again.
        t.deltaTime = s.clock - f.lastChange;
        if (moved || Ending(t.phase)) f.lastChange = s.clock;
        if (t.phase == TouchPhase::Ended) {
            bool tap = s.clock - f.beganAt <= kTapSeconds &&
                       glm::length(t.position - f.beganPosition) <= kTapRadius;
            // The far-past time makes the next down fail the quick test, so a long press or a drag
            // breaks a run of taps.
            s.lastTapEnd = tap ? s.clock : -1e9f;
            s.lastTapPosition = t.position;
            s.lastTapCount = tap ? t.tapCount : 0;
        } else if (t.phase == TouchPhase::Canceled) {
            s.lastTapEnd = -1e9f;
        }
    }
    // Readers get copies, so an ended touch stays listed until the next BeginFrame even though its
    // finger is then erased.
    s.touches.clear();
    for (const Finger& f : s.fingers)
        s.touches.push_back(f.touch);
}
} // namespace

void InputFeed::TouchDown(int fingerId, Vector2 position) {
    Tell(FedInput::Kind::TouchDown, fingerId, {position, 0});
    Push(Event::Kind::TouchDown, fingerId, position);
}
void InputFeed::TouchMove(int fingerId, Vector2 position) {
    Tell(FedInput::Kind::TouchMove, fingerId, {position, 0});
    Push(Event::Kind::TouchMove, fingerId, position);
}
void InputFeed::TouchUp(int fingerId, Vector2 position) {
    Tell(FedInput::Kind::TouchUp, fingerId, {position, 0});
    Push(Event::Kind::TouchUp, fingerId, position);
}
void InputFeed::TouchCancel(int fingerId) {
    Tell(FedInput::Kind::TouchCancel, fingerId);
    Push(Event::Kind::TouchCancel, fingerId);
}

void InputFeed::SetAcceleration(const Vector3& acceleration) {
    Tell(FedInput::Kind::Acceleration, 0, acceleration);
    GetState().fedAcceleration = acceleration;
}

void InputFeed::MouseMove(Vector2 position) {
    Tell(FedInput::Kind::MouseMove, 0, {position, 0});
    State& s = GetState();
    // Movement adds up over the reports of a frame; positions 10, 14 and 11 after a start at 10
    // give a net 1. Until a first position is known there is nothing to measure from.
    if (s.mouseKnown) s.fedMouseDelta += position - s.fedMousePosition;
    s.mouseKnown = true;
    s.fedMousePosition = position;
}

// Movement already gathered this frame is kept; only the point that the next move is measured from
// changes.
void InputFeed::MouseWarp(Vector2 position) {
    State& s = GetState();
    s.mouseKnown = true;
    s.fedMousePosition = position;
}

void InputFeed::MouseScroll(Vector2 notches) {
    GetState().fedScroll += notches;
}

void InputFeed::MouseButton(int button, bool down) {
    // Checked before Tell, so a recording never holds a button that playback would refuse.
    if (button < 0 || button >= InputDetail::kMouseButtons) return;
    Tell(FedInput::Kind::MouseButton, button, {0, 0, 0}, down);
    Push(Event::Kind::MouseButton, button, {0, 0}, down);
}

void InputFeed::Key(KeyCode key, bool down) {
    int k = static_cast<int>(key);
    if (k <= 0 || k >= KeyCodeCount) return;
    Tell(FedInput::Kind::Key, k, {0, 0, 0}, down);
    Push(Event::Kind::Key, k, {0, 0}, down);
}

void InputFeed::Text(const std::string& utf8) {
    for (char32_t c : CodePoints(utf8))
        TypeCharacter(c);
}

void InputFeed::SetAccelerometerPresent(bool present) {
    Tell(FedInput::Kind::Accelerometer, 0, {0, 0, 0}, present);
    GetState().accelerometer = present;
}

void InputFeed::ReleaseAll() {
    Tell(FedInput::Kind::ReleaseAll, 0);
    // The calls below go through the public functions, which would otherwise record their own
    // releases beside the single ReleaseAll.
    ++g_untapped;
    State& s = GetState();
    std::set<int> fingers;
    for (const Finger& f : s.fingers)
        fingers.insert(f.touch.fingerId);
    // A down still in the queue has no Finger yet. Without its id here, it would begin next frame
    // and stay down with nothing to cancel it.
    for (const Event& e : s.queue)
        if (e.kind == Event::Kind::TouchDown) fingers.insert(e.id);
    for (int id : fingers)
        TouchCancel(id);
    // Releases are queued for unheld buttons and keys too; BeginFrame drops those as redundant. A
    // press still queued shows Down first and is released a frame later.
    for (int b = 0; b < InputDetail::kMouseButtons; ++b)
        MouseButton(b, false);
    for (int k = 1; k < KeyCodeCount; ++k)
        Key(static_cast<KeyCode>(k), false);
    --g_untapped;
}

void InputFeed::BeginFrame() {
    BeginFrame(Time::unscaledDeltaTime());
}

void InputFeed::BeginFrame(float frameSeconds) {
    State& s = GetState();
    // A zero, negative or non-finite time leaves the clock alone; a single NaN would otherwise
    // spoil every later tap and deltaTime comparison.
    if (std::isfinite(frameSeconds) && frameSeconds > 0.0f) s.clock += frameSeconds;

    // Last frame's ended touches go; the rest start the frame where they were.
    std::erase_if(s.fingers, [](const Finger& f) { return Ending(f.touch.phase); });
    // Must come before the queue is replayed, so that Began can only mean a touch that began in
    // this frame.
    for (Finger& f : s.fingers) {
        f.framePosition = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
    }
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);

    std::vector<Event> later;
    std::set<std::pair<int, int>> closed;
    for (const Event& e : s.queue) {
        auto channel = Channel(e);
        // Tested before Redundant: a held-back event has to be compared with the state of the
        // frame it is applied in. For press, release, press, the frames show Down, Up, Down.
        if (closed.count(channel)) {
            later.push_back(e);
            continue;
        }
        // A repeat doesn't close the channel, so a real change queued behind it still applies this
        // frame.
        if (Redundant(s, e)) continue;
        if (!Apply(s, e)) {
            later.push_back(e);
            closed.insert(channel);
            continue;
        }
        if (Closes(s, e)) closed.insert(channel);
    }
    // Events held back keep their order and go ahead of anything fed later.
    s.queue = std::move(later);
    Settle(s);

    // Acceleration and pointer position are levels and stay as last fed; movement, scroll and text
    // are amounts and start again from nothing.
    s.acceleration = s.fedAcceleration;
    s.mousePosition = s.fedMousePosition;
    s.mouseDelta = s.fedMouseDelta;
    s.fedMouseDelta = {0, 0};
    s.scrollDelta = s.fedScroll;
    s.fedScroll = {0, 0};
    s.text = std::move(s.fedText);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    s.fedText.clear();
}

void InputFeed::Reset() {
    // The tap lives outside State and stays installed; multi-touch goes back to on.
    GetState() = State{};
}

void InputFeed::SetTap(Tap tap) {
    TheTap() = std::move(tap);
}

void InputFeed::Feed(const FedInput& in) {
    const Vector2 at(in.value.x, in.value.y);
    switch (in.kind) {
    case FedInput::Kind::TouchDown:
        return TouchDown(in.id, at);
    case FedInput::Kind::TouchMove:
        return TouchMove(in.id, at);
    case FedInput::Kind::TouchUp:
        return TouchUp(in.id, at);
    case FedInput::Kind::TouchCancel:
        return TouchCancel(in.id);
    case FedInput::Kind::Acceleration:
        return SetAcceleration(in.value);
    case FedInput::Kind::MouseMove:
        return MouseMove(at);
    case FedInput::Kind::MouseButton:
        return MouseButton(in.id, in.down);
    case FedInput::Kind::Key:
        return Key(static_cast<KeyCode>(in.id), in.down);
    case FedInput::Kind::ReleaseAll:
        return ReleaseAll();
    case FedInput::Kind::Text:
        if (in.id >= 0) TypeCharacter(static_cast<char32_t>(in.id));
        return;
    case FedInput::Kind::Accelerometer:
        return SetAccelerometerPresent(in.down);
    }
}
