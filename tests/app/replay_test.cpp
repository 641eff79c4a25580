// Input recordings: the file format, damaged and foreign files, and sessions played back.
#include "app/command_line.hpp"
#include "app/replay.hpp"
#include "app/version.hpp"
#include "game_flow/global_info.hpp"
#include "platform/application.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "scene/content.hpp"
#include "support/text_edit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A small recording with one of each kind of item.
Replay Sample() {
    // The tests below edit the written text by literal pieces such as "seed 42", "text 233" and
    // "a%20b", so a value changed here has to be changed there too.
    Replay r;
    r.version = "0.1.0";
    r.content = "00112233aabbccdd";
    r.seed = 42;
    r.session = "window";
    r.options = {"--steering", "wheel"};
    r.clock = {2026, 2, 28, 23, 59, 30};
    // One preference of each type: whole number, fraction and text. The text holds a space, a
    // percent sign and a newline, which would break a line-based format if they were written
    // without escapes.
    r.prefs = {{"Money", 1250}, {"MusicVol", 0.75f}, {"Car Info", std::string("0:1:a b%c\n")}};
    // 1/60 has no short decimal form, so it shows whether the file keeps enough digits to restore
    // the exact float.
    ReplayFrame first{1.0f / 60.0f, {}};
    ReplayEvent screen;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.width = 1280;
    screen.height = 720;
    screen.dpi = 110.5f;
    first.events.push_back(screen);
    for (FedInput in : {FedInput{FedInput::Kind::TouchDown, 1, {640.25f, 360.5f, 0}, false},
                        FedInput{FedInput::Kind::TouchMove, 1, {700, 300, 0}, false},
                        FedInput{FedInput::Kind::TouchUp, 1, {700, 300, 0}, false},
                        FedInput{FedInput::Kind::TouchCancel, 2, {}, false},
                        FedInput{FedInput::Kind::Acceleration, 0, {0.3f, 0, -1}, false},
                        FedInput{FedInput::Kind::MouseMove, 0, {10, 20, 0}, false},
                        FedInput{FedInput::Kind::MouseButton, 0, {}, true},
                        FedInput{FedInput::Kind::Key, static_cast<int>(KeyCode::UpArrow), {}, true},
                        FedInput{FedInput::Kind::ReleaseAll, 0, {}, false},
                        FedInput{FedInput::Kind::Text, 0x00E9, {}, false},
                        FedInput{FedInput::Kind::Text, '\b', {}, false},
                        FedInput{FedInput::Kind::Accelerometer, 0, {}, true}}) {
        ReplayEvent e;
        e.input = in;
        first.events.push_back(e);
    }
    ReplayEvent focus;
    focus.kind = ReplayEvent::Kind::Focus;
    focus.focus = false;
    first.events.push_back(focus);
    // The three quiet frames of equal length are written as one line, "frames 3 0.02". With the
    // first frame that makes four, the number the end line carries.
    r.frames = {first, ReplayFrame{0.02f, {}}, ReplayFrame{0.02f, {}}, ReplayFrame{0.02f, {}}};
    return r;
}

bool operator==(const FedInput& a, const FedInput& b) {
    return a.kind == b.kind && a.id == b.id && a.value == b.value && a.down == b.down;
}

// Floats are compared exactly, without a tolerance, because a replay that is off by a rounding
// error would drift away from its session.
void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.session, b.session);
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.clock.year, b.clock.year);
    EXPECT_EQ(a.clock.month, b.clock.month);
    EXPECT_EQ(a.clock.day, b.clock.day);
    EXPECT_EQ(a.clock.hour, b.clock.hour);
    EXPECT_EQ(a.clock.minute, b.clock.minute);
    EXPECT_EQ(a.clock.second, b.clock.second);
    EXPECT_EQ(a.prefs, b.prefs);
    // The sizes must agree before the loops index both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t f = 0; f < a.frames.size(); ++f) {
        EXPECT_EQ(a.frames[f].seconds, b.frames[f].seconds);
        ASSERT_EQ(a.frames[f].events.size(), b.frames[f].events.size());
        for (size_t i = 0; i < a.frames[f].events.size(); ++i) {
            const ReplayEvent &x = a.frames[f].events[i], &y = b.frames[f].events[i];
            EXPECT_EQ(x.kind, y.kind);
            // The comparison is written out here because gtest's own templates would not find an
            // operator declared in this unnamed namespace.
            EXPECT_TRUE(x.input == y.input) << "frame " << f << " event " << i;
            EXPECT_EQ(x.focus, y.focus);
            EXPECT_EQ(x.width, y.width);
            EXPECT_EQ(x.dpi, y.dpi);
        }
    }
}

// `text` with its checksum made right again, as an editor that knows the format would.
std::string Resealed(std::string text) {
    // Everything from the last "end " on is cut off. A text without an end line is kept whole, as
    // rfind then gives npos, so cut-off samples can be sealed too.
    text = text.substr(0, text.rfind("end "));
    // The start value and the multiplier have to be the ones the writer uses, which
    // EveryItemReadsBackExactly checks. The product wraps at 64 bits by design.
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that a byte above 127 is not sign-extended and does not flip the upper bits of
    // the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    // Fills the digits from the right, four bits at a time, so leading zeros are kept and there
    // are always 16. A hash of 0x2a ends in "2a" after fourteen zeros.
    for (int i = 15; i >= 0; --i, h >>= 4)
        hex[i] = "0123456789abcdef"[h & 15];
    hex[16] = '\0';
    size_t frames = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The space in "frame " keeps this from matching a "frames " line, which counts as many
        // frames as its number says. The sample gives 1 + 3 = 4.
        if (line.rfind("frame ", 0) == 0) ++frames;
        if (line.rfind("frames ", 0) == 0) frames += std::stoul(line.substr(7));
    }
    return text + "end " + std::to_string(frames) + " " + hex + "\n";
}

} // namespace

TEST(ReplayFormat, EveryItemReadsBackExactly) {
    const Replay sample = Sample();
    const std::string text = WriteReplay(sample);
    std::string error;
    std::optional<Replay> back = ParseReplay(text, error);
    ASSERT_TRUE(back) << error;
    ExpectSame(sample, *back);
    // Writing the parsed recording again must give the same text, which catches a loss that the
    // comparison field by field does not look at.
    EXPECT_EQ(WriteReplay(*back), text);
    EXPECT_EQ(Resealed(text), text); // the test's own sealing agrees with the writer's
}

// A window's frames differ in length from one to the next, and quiet stretches of one length
// are packed into one line: every frame must come back with its own length and its own input.
TEST(ReplayFormat, FramesOfDifferentLengthsAndTheirInputReadBackFrameForFrame) {
    const float a = 1.0f / 60.0f, b = 0.0331f, c = 0.0172f;
    // A stretch has to end where the length changes and also where input arrives. The list has
    // both: a lone b between frames of a, a key in the middle of a run of a, and two keys in a row
    // at the end of a run of c.
    const std::vector<std::pair<float, bool>> frames = {
        {a, false}, {a, false}, {b, false}, {a, false}, {a, true},  {a, false}, {c, false},
        {c, false}, {c, true},  {c, true},  {b, false}, {b, false}, {b, false}, {a, false}};
    Replay r = Sample();
    r.frames.clear();
    for (const auto& [seconds, key] : frames) {
        ReplayFrame f{seconds, {}};
        if (key) {
            ReplayEvent e;
            e.input = FedInput{FedInput::Kind::Key, static_cast<int>(KeyCode::Space), {}, true};
            f.events.push_back(e);
        }
        r.frames.push_back(f);
    }
    const std::string text = WriteReplay(r);
    std::string error;
    std::optional<Replay> back = ParseReplay(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ExpectSame(r, *back);
    // The first two frames are quiet and equally long, so they must share one line. Without this
    // check a writer that never packs would pass too.
    EXPECT_NE(text.find("frames 2 "), std::string::npos) << "quiet stretches are not packed";
}

// Every field of the clock a recording starts from, each alone distinguishable from the others.
TEST(ReplayFormat, TheClockReadsBackFieldForField) {
    // The first clock has a different number in each field, so swapped fields show. The others
    // cover the end of a year, a leap day at midnight, two-digit minutes and seconds, and the
    // largest year of four digits.
    const LocalDateTime clocks[] = {{2026, 3, 4, 5, 6, 7},
                                    {2027, 12, 31, 23, 59, 59},
                                    {2028, 2, 29, 0, 0, 0},
                                    {2026, 1, 1, 12, 30, 45},
                                    {9999, 11, 10, 9, 8, 1}};
    for (const LocalDateTime& clock : clocks) {
        Replay r = Sample();
        r.clock = clock;
        std::string error;
        std::optional<Replay> back = ParseReplay(WriteReplay(r), error);
        ASSERT_TRUE(back) << error;
        ExpectSame(r, *back);
    }
}

TEST(ReplayFormat, DamagedFilesAreRefusedSayingWhere) {
    const std::string good = WriteReplay(Sample());
    // Edits are sealed again where the parser must get past the checksum to the damage itself. The
    // changed seed is left unsealed on purpose. The wrong frame count needs no sealing, as the
    // checksum covers only the text before the end line. 1114112 is one more than the highest
    // Unicode code point.
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a Lane Rush recording"},
        {"other file", "PNG\n", "not a Lane Rush recording"},
        {"cut short", good.substr(0, good.size() / 2), ""},
        {"no end line", good.substr(0, good.rfind("end ")), "cut short"},
        {"one byte changed", Replace(good, "seed 42", "seed 43"), "checksum"},
        {"unknown item", Resealed(Replace(good, "releaseall", "jump 3")), "unknown item 'jump'"},
        {"key out of range", Resealed(Replace(good, "key 42 1", "key 99999 1")), "line "},
        {"character out of range", Resealed(Replace(good, "text 233", "text 1114112")), "line "},
        {"frame time not finite", Resealed(Replace(good, "frames 3 0.02", "frames 3 nan")),
         "'nan' is not a number"},
        {"frame time too long", Resealed(Replace(good, "frames 3 0.02", "frame 30")), "number"},
        {"bad escape", Resealed(Replace(good, "a%20b", "a%2")), "escape"},
        {"bad date", Resealed(Replace(good, "2026-02-28", "2026-02-30")), "clock"},
        {"second seed", Resealed(Replace(good, "seed 42\n", "seed 42\nseed 7\n")), "second"},
        {"input before a frame",
         Resealed(Replace(good, "session window\n", "session window\nkey 32 1\n")),
         "before the first frame"},
        {"frame count wrong", Replace(good, "end 4 ", "end 3 "), "counts 3 frames"},
        {"a stretch of one frame", Resealed(Replace(good, "frames 3 0.02", "frames 1 0.02")),
         "line "},
        {"no frames", Resealed(good.substr(0, good.find("frame "))), "no frames"},
        {"text after the end", good + "frame 0.1\n", "after the end"},
        {"too many frames", Resealed(Replace(good, "frames 3 0.02", "frames 99999999999 0.02")),
         "line "},
        {"unknown session", Resealed(Replace(good, "session window", "session phone")), "session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new string for each case, so a message from the case before cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message has to fit on one line, since the program reports a bad recording in a
        // single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ReplayRecorder, CapturesWhatIsFedAndThePlayerFeedsItBack) {
    // The feed is shared by the whole program, so input left over from another test is cleared
    // before the recorder listens.
    InputFeed::Reset();
    Replay header;
    header.clock = {2026, 1, 1, 0, 0, 0};
    ReplayRecorder recorder(header);
    recorder.BeginCapture();
    InputFeed::TouchDown(3, {10, 20});
    InputFeed::Key(KeyCode::H, true);
    recorder.EndCapture();
    InputFeed::Key(KeyCode::Space, true); // fed by the game itself: not the player's
    // Closes the frame: what was captured since the last one is stored with this length.
    recorder.Frame(0.016f);
    recorder.BeginCapture();
    InputFeed::ReleaseAll();
    Application::SetFocus(false);
    recorder.EndCapture();
    recorder.Frame(0.017f);
    // Focus and feed are put back outside a capture, so these calls do not end up in the
    // recording.
    Application::SetFocus(true);
    InputFeed::Reset();

    const Replay& r = recorder.replay();
    ASSERT_EQ(r.frames.size(), 2u);
    // The screen size is recorded although nobody fed it, and it comes after the input. The second
    // frame has no such event, as the size did not change.
    ASSERT_EQ(r.frames[0].events.size(), 3u); // touch, key, then the screen size
    EXPECT_EQ(r.frames[0].events[0].input.kind, FedInput::Kind::TouchDown);
    EXPECT_EQ(r.frames[0].events[1].input.id, static_cast<int>(KeyCode::H));
    EXPECT_EQ(r.frames[0].events[2].kind, ReplayEvent::Kind::Screen);
    ASSERT_EQ(r.frames[1].events.size(), 2u); // ReleaseAll once, then the focus change
    EXPECT_EQ(r.frames[1].events[0].input.kind, FedInput::Kind::ReleaseAll);
    EXPECT_EQ(r.frames[1].events[1].kind, ReplayEvent::Kind::Focus);
    EXPECT_EQ(r.frames[1].seconds, 0.017f);

    // Played back, the same calls reach the feed in the same order.
    std::vector<FedInput> seen;
    // The tap sees what reaches the feed during playback. It refers to the local list, so it has
    // to be removed before the list goes away.
    InputFeed::SetTap([&](const FedInput& in) { seen.push_back(in); });
    ReplayPlayer player(r);
    // Each call to Next feeds the events of one frame and returns that frame's length.
    EXPECT_EQ(player.Next(), 0.016f);
    EXPECT_EQ(player.Next(), 0.017f);
    EXPECT_TRUE(player.done());
    InputFeed::SetTap(nullptr);
    // Focus was set back to true before playback, so it can only be false because the player
    // repeated the recorded change.
    EXPECT_FALSE(Application::isFocused());
    Application::SetFocus(true);
    InputFeed::Reset();
    // Touch, key and release. The screen size and the focus change do not pass through the tap,
    // and the Space key was never recorded.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 3);
    EXPECT_EQ(seen[2].kind, FedInput::Kind::ReleaseAll);
}

// A window that stalls for seconds (a loaded machine, a suspended laptop) still writes a
// recording that reads back, and its session time counts what the recording holds.
TEST(ReplayRecorder, AFrameLongerThanARecordingHoldsIsRecordedAtTheLongest) {
    Replay header = Sample();
    // The recorder adds its frames to the header it is given, so the sample's own four must go for
    // the count of two to hold.
    header.frames.clear();
    ReplayRecorder recorder(header);
    {
        // Step and SimSeconds are static and work on the tape that is alive, so the object only
        // has to exist. The block ends it before the recording is read.
        SessionTape tape(nullptr, &recorder);
        EXPECT_EQ(SessionTape::Step(0.02f), 0.02f);
        // The shortened length is returned as well as recorded. A game that moved on by the full
        // 4.5 s would not match its own replay.
        EXPECT_EQ(SessionTape::Step(4.5f), kLongestRecordedFrame);
        EXPECT_NEAR(SessionTape::SimSeconds(2), 0.02 + kLongestRecordedFrame, 1e-6);
    }
    std::string error;
    std::optional<Replay> back = ParseReplay(WriteReplay(recorder.replay()), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->frames.size(), 2u);
    EXPECT_EQ(back->frames.back().seconds, kLongestRecordedFrame);
}

TEST(SessionClock, RunsFromTheRecordedStartAcrossMidnightAndMonths) {
    Time::Reset();
    // This clock runs on game time, not on the device's, so the same frames lead to the same date
    // wherever they are played.
    SessionClock clock({2026, 2, 28, 23, 59, 30});
    const LocalDateTime start = clock.Now();
    EXPECT_EQ(start.day, 28);
    EXPECT_EQ(start.second, 30);
    // 23:59:30 plus about 40 s passes midnight on the last day of February, as 2026 is no leap
    // year. Minute, hour, day and month all have to carry over.
    for (int i = 0; i < 400; ++i) // 40 s of game time
        Time::BeginFrame(0.1f);
    const LocalDateTime later = clock.Now();
    EXPECT_EQ(later.year, 2026);
    EXPECT_EQ(later.month, 3);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.hour, 0);
    EXPECT_EQ(later.minute, 0);
    EXPECT_EQ(later.second, 9); // 30 s + 40 s, floored: 39.99 s of float time
    // Game time is shared too, so the next test must not start 40 s in.
    Time::Reset();
}
