/*
 * Checks how raw input fed through InputFeed turns into what Input reports frame by frame: touch
 * phases, button and key edges, pointer axes, acceleration and typed text. A test feeds events,
 * calls Frame() to close the batch, then reads Input; what was fed stays hidden until that call.
 * Both classes work on shared static state, so the fixture resets it around each test, and the
 * table-driven tests reset it or let a frame pass between cases. When one batch holds more changes
 * than a frame can show, the tables expect the remainder in the following frame.
 */
#include "platform/input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The input state outlives the test object, so it is cleared on both sides of a test: fingers or
// keys left held by one would otherwise show up in the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { InputFeed::Reset(); }
    void TearDown() override { InputFeed::Reset(); }
    // Closes the batch fed so far and starts a frame 0.1 seconds long; the touch times expected
    // below are multiples of that step.
    static void Frame() { InputFeed::BeginFrame(0.1f); }
};

// ---- Touch phases across frames ----

using Feed = std::function<void()>;
// These helpers return calls to be made later, so a table can describe a frame's input before any
// is fed. The point is captured by value because the parameter is gone when the call runs. They
// share finger 7, so a case follows one touch.
Feed Down(Vector2 p) {
    return [p] { InputFeed::TouchDown(7, p); };
}
Feed Move(Vector2 p) {
    return [p] { InputFeed::TouchMove(7, p); };
}
Feed Up(Vector2 p) {
    return [p] { InputFeed::TouchUp(7, p); };
}
Feed Cancel() {
    return [] { InputFeed::TouchCancel(7); };
}

// What finger 7 shows in one frame, or nothing.
struct Seen {
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};
// One frame of a case: the calls made before it, in order, and the touch expected after it. An
// empty feed is a frame without news; an empty seen means the touch count must be 0.
struct FrameStep {
    std::vector<Feed> feed;
    std::optional<Seen> seen;
};
struct PhaseCase {
    const char* name;
    std::vector<FrameStep> frames;
};

// Deltas run from the position shown in the previous frame, not from the last move: from {10, 20},
// moves to {15, 18} and {16, 26} give {6, 6}. Began takes a frame of its own, so a down and up in
// one batch spread over two frames, and the lift's {6, 5} appears in the second with delta {1, 0}.
TEST_F(InputTest, TouchPhaseSequences) {
    using P = TouchPhase;
    const std::vector<PhaseCase> cases = {
        {"press, hold, drag, hold, lift",
         {{{Down({10, 20})}, Seen{P::Began, {10, 20}, {0, 0}}},
          {{}, Seen{P::Stationary, {10, 20}, {0, 0}}},
          {{Move({15, 18}), Move({16, 26})}, Seen{P::Moved, {16, 26}, {6, 6}}},
          {{}, Seen{P::Stationary, {16, 26}, {0, 0}}},
          {{Up({20, 26})}, Seen{P::Ended, {20, 26}, {4, 0}}},
          {{}, std::nullopt}}},
        {"down and up between two frames is still seen beginning",
         {{{Down({5, 5}), Up({6, 5})}, Seen{P::Began, {5, 5}, {0, 0}}},
          {{}, Seen{P::Ended, {6, 5}, {1, 0}}},
          {{}, std::nullopt}}},
        {"moves in the frame it began leave it there without a delta",
         {{{Down({0, 0}), Move({3, 4})}, Seen{P::Began, {3, 4}, {0, 0}}},
          {{}, Seen{P::Stationary, {3, 4}, {0, 0}}}}},
        {"a move that comes back is stationary",
         {{{Down({1, 1})}, Seen{P::Began, {1, 1}, {0, 0}}},
          {{Move({9, 9}), Move({1, 1})}, Seen{P::Stationary, {1, 1}, {0, 0}}}}},
        {"cancel lasts one frame",
         {{{Down({1, 1})}, Seen{P::Began, {1, 1}, {0, 0}}},
          {{Move({2, 1}), Cancel()}, Seen{P::Canceled, {2, 1}, {1, 0}}},
          {{}, std::nullopt}}},
        {"lift and press again in one frame: ended now, began next",
         {{{Down({1, 1})}, Seen{P::Began, {1, 1}, {0, 0}}},
          {{Up({1, 1}), Down({50, 50})}, Seen{P::Ended, {1, 1}, {0, 0}}},
          {{}, Seen{P::Began, {50, 50}, {0, 0}}}}},
        {"a finger that is not down is ignored",
         {{{Move({1, 1}), Up({1, 1}), Cancel()}, std::nullopt}}},
        {"a second down of a finger that is down moves it",
         {{{Down({1, 1})}, Seen{P::Began, {1, 1}, {0, 0}}},
          {{Down({4, 1})}, Seen{P::Moved, {4, 1}, {3, 0}}}}},
    };
    for (const PhaseCase& c : cases) {
        // SetUp runs once for the whole table and some cases finish with finger 7 still down;
        // without this, the next case's Down would count as a move.
        InputFeed::Reset();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(f));
            for (const Feed& feed : c.frames[f].feed)
                feed();
            Frame();
            const auto& seen = c.frames[f].seen;
            ASSERT_EQ(Input::touchCount(), seen ? 1 : 0);
            if (!seen) continue;
            Touch t = Input::GetTouch(0);
            EXPECT_EQ(t.fingerId, 7);
            EXPECT_EQ(t.phase, seen->phase);
            EXPECT_EQ(t.position, seen->position);
            // Exact comparison works here because the coordinates are small whole numbers, which
            // floats hold and subtract without rounding.
            EXPECT_EQ(t.deltaPosition, seen->delta);
        }
    }
}

// Finger 3 goes down before finger 1, so a list sorted by id would fail here.
TEST_F(InputTest, FingersKeepTheirOwnPhasesInTheOrderTheyWentDown) {
    InputFeed::TouchDown(3, {100, 100});
    Frame();
    InputFeed::TouchDown(1, {200, 50});
    InputFeed::TouchMove(3, {110, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].fingerId, 3);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touches()[1].fingerId, 1);
    EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Began);
    // The lifted finger keeps index 0 for its last frame. After that finger 1 slides from index 1
    // to 0, so an index does not identify a finger across frames; fingerId does.
    InputFeed::TouchUp(3, {110, 100});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2); // the ended one still counts this frame
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // One touch is left, so index 5 is past the end. The answer is a placeholder with finger -1
    // and phase Canceled, not a failure.
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
}

TEST_F(InputTest, WithoutMultiTouchASecondFingerIsIgnored) {
    Input::setMultiTouchEnabled(false);
    InputFeed::TouchDown(0, {1, 1});
    InputFeed::TouchDown(1, {2, 2});
    Frame();
    // Lifting the refused finger must not disturb finger 0, which has not moved and so is
    // Stationary in its second frame.
    InputFeed::TouchUp(1, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TouchTimesAndTapCounts) {
    InputFeed::TouchDown(0, {10, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    Frame();
    // The frame before this had no move, so the time reported next covers two frames of 0.1
    // seconds, not one.
    InputFeed::TouchMove(0, {11, 10});
    Frame();
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.2f, 1e-5f); // since it began
    InputFeed::TouchUp(0, {11, 10});
    Frame();
    InputFeed::TouchDown(0, {14, 12}); // soon and near: a second tap
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    InputFeed::TouchUp(0, {14, 12});
    Frame();
    // A full second passes with no finger down, so the count falls back to 1 even though the next
    // press lands on exactly the same spot.
    InputFeed::BeginFrame(1.0f); // too late for a third
    InputFeed::TouchDown(0, {14, 12});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

// ---- Buttons and keys ----

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrame) {
    // Answers expected after one frame. The down and up flags mark a change and last one frame,
    // while held is the lasting state; no row has both edges at once.
    struct Expect {
        bool held, down, up;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> feedPerFrame; // presses (true) and releases per frame
        std::vector<Expect> expected;
    };
    // A second change in one batch waits for the next frame: press and release gives down, then
    // up, and release and press while held gives up, then down. Repeating the current state adds
    // no edge, so two releases in a batch still give a single up.
    const std::vector<Case> cases = {
        {"press, hold, release",
         {{true}, {}, {false}, {}},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"press and release between two frames: down, then up",
         {{true, false}, {}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"repeats change nothing",
         {{true}, {true, true}, {false, false}},
         {{true, true, false}, {true, false, false}, {false, false, true}}},
        {"release, press in one frame while held",
         {{true}, {false, true}, {}},
         {{true, true, false}, {false, false, true}, {true, true, false}}},
    };
    for (const Case& c : cases) {
        InputFeed::Reset();
        for (size_t f = 0; f < c.feedPerFrame.size(); ++f) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(f));
            for (bool down : c.feedPerFrame[f]) {
                // The button and the key get the same sequence, so one expected row serves for
                // both and they cannot drift apart in behaviour.
                InputFeed::MouseButton(0, down);
                InputFeed::Key(KeyCode::Space, down);
            }
            Frame();
            const Expect& e = c.expected[f];
            EXPECT_EQ(Input::GetMouseButton(0), e.held);
            EXPECT_EQ(Input::GetMouseButtonDown(0), e.down);
            EXPECT_EQ(Input::GetMouseButtonUp(0), e.up);
            EXPECT_EQ(Input::GetKey(KeyCode::Space), e.held);
            EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), e.down);
            EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), e.up);
            EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
            EXPECT_FALSE(Input::GetMouseButton(1));
        }
    }
}

TEST_F(InputTest, UnknownButtonsAndKeysAreIgnored) {
    // Indexes beyond both ends are fed and later read back, so the setters and the getters must
    // each tolerate them; the getters answer false.
    InputFeed::MouseButton(7, true);
    InputFeed::MouseButton(-1, true);
    InputFeed::Key(KeyCode::None, true);
    InputFeed::Key(static_cast<KeyCode>(500), true);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(500)));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    InputFeed::TouchDown(2, {5, 5});
    InputFeed::MouseButton(0, true);
    InputFeed::Key(KeyCode::LeftArrow, true);
    Frame();
    // The kinds let go differently: the touch ends as Canceled, not Ended, while the button and
    // the key give an ordinary up edge.
    InputFeed::ReleaseAll();
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// ---- Pointer, axes and accelerometer ----

TEST_F(InputTest, PointerAxesAreThisFramesMovementScaled) {
    InputFeed::MouseMove({300, 200}); // first report only places the pointer
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // The axes measure net movement between frames: x goes from 300 to 320, giving 20, and y from
    // 200 to 230, giving 30. The dip to 195 leaves no trace.
    InputFeed::MouseMove({310, 195});
    InputFeed::MouseMove({320, 230}); // up is positive: the origin is at the bottom left
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(320, 230, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * Input::kMouseAxisScale);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 30 * Input::kMouseAxisScale);
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    Frame(); // no movement
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, FedValuesShowOnlyFromTheNextFrame) {
    InputFeed::SetAcceleration({0.3f, -0.9f, 0.1f});
    InputFeed::TouchDown(0, {1, 1});
    InputFeed::Key(KeyCode::H, true);
    // Before the frame begins, the readers still give the state left by the reset, for state
    // values and events alike.
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::H));
    Frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.9f, 0.1f));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetKey(KeyCode::H));
}

// ---- Text ----

TEST_F(InputTest, TextTypedShowsInTheNextFrameOnlyAsWholeCharacters) {
    // Text is fed as UTF-8. Backspace passes through, while tab, newline, 0x7F and the two-byte
    // control C2 85 are dropped. E6 announces three bytes, so E6 97 alone is incomplete. In the
    // last case 80 has no lead byte, C0 AF is an overlong form and ED A0 80 encodes a surrogate;
    // they vanish and the letters between them stay.
    const struct {
        const char* what;
        std::string fed;
        std::string seen;
    } cases[] = {
        {"letters and a space", "Ann Lee", "Ann Lee"},
        {"accents and a wider script", "Zo\xC3\xAB \xE6\x97\xA5", "Zo\xC3\xAB \xE6\x97\xA5"},
        {"Backspace", "ab\b", "ab\b"},
        {"control characters", "a\tb\nc\x7F\xC2\x85", "abc"},
        {"a cut-off character", "ok\xE6\x97", "ok"},
        {"stray and overlong bytes", "\x80x\xC0\xAFy\xED\xA0\x80", "xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputFeed::Text(c.fed);
        EXPECT_EQ(Input::inputString(), "");
        Frame();
        EXPECT_EQ(Input::inputString(), c.seen);
        Frame();
        EXPECT_EQ(Input::inputString(), "");
    }
}

TEST_F(InputTest, TextIsRecordedOneCharacterAtATimeAndPlaysBackTheSame) {
    std::vector<FedInput> taped;
    // The tap is called while input is being fed, before any frame: three characters and the
    // accelerometer flag make four records. It refers to the local vector, so it has to be removed
    // before that vector goes away.
    InputFeed::SetTap([&](const FedInput& in) { taped.push_back(in); });
    InputFeed::Text("h\xC3\xA9\b");
    InputFeed::SetAccelerometerPresent(true);
    InputFeed::SetTap(nullptr);
    ASSERT_EQ(taped.size(), 4u);
    EXPECT_EQ(taped[1].kind, FedInput::Kind::Text);
    // The record holds the code point, not the bytes: C3 A9 decodes to 0x03 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(taped[1].id, 0xE9);
    EXPECT_EQ(taped[3].kind, FedInput::Kind::Accelerometer);

    // Wipes what the live feeding left, so that the text and the flag seen below can come only
    // from the playback.
    InputFeed::Reset();
    EXPECT_FALSE(Input::accelerometerPresent());
    for (const FedInput& in : taped)
        InputFeed::Feed(in);
    Frame();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9\b");
    EXPECT_TRUE(Input::accelerometerPresent());
}

} // namespace
