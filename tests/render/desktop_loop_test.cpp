// The desktop loop on SDL's offscreen driver: frames, screenshots, quitting, F12 file names.
#include "app/desktop_loop.hpp"
#include "platform/application.hpp"
#include "platform/paths.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "render/gl_fixture.hpp"
#include "support/scoped_env.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace render_test;

namespace {
// Runs the real desktop loop on small scenes and checks its exit code, frame count, timing and
// files. FrameCounter adds to the fixture's counter on each Update and can ask the application to
// quit, which gives the tests a count independent of the loop's own. Builder connects the two and
// must set the frames pointer before the first Update. SetUp resets the application, clock and
// scheduler and picks a silent, unpaced loop with fixed steps, which single tests then adjust.
class FrameCounter : public ComponentOf<FrameCounter> {
public:
    int* frames = nullptr;
    int quitAfter = 0;
    void Update() override {
        ++*frames;
        if (quitAfter && *frames >= quitAfter) Application::Quit();
    }
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
    // If the file cannot be read the buffer stays zero and the size comes out as 0 by 0, which
    // fails the comparison.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // PNG stores numbers with the high byte first, width at byte 16 and height at byte 20. A width
    // of 320 is the bytes 0, 0, 1, 64, giving 256 + 64.
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

class DesktopLoopTest : public ::testing::Test {
protected:
    // As a member it is set before SetUp runs and lasts until after TearDown, so it covers any
    // window a test opens.
    ScopedEnv m_offscreen{"SDL_VIDEODRIVER", "offscreen"};
    void SetUp() override {
        Application::Reset();
        Time::Reset();
        Scheduler::Get().Clear();
        options.window.width = 320;
        options.window.height = 180;
        options.window.vsync = false;
        options.sound = false;
        options.fixedStep = true;
        options.paced = false;
    }
    void TearDown() override {
        Application::Reset();
        Screen::Reset();
    }
    // The returned builder captures the fixture by pointer, so it must not outlive the test. A
    // quitAfter of 0 means the counter does not ask to quit.
    SceneBuilder Builder(int quitAfter = 0) {
        return [this, quitAfter](Scene& scene) {
            AddCamera(scene, {0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
            auto* counter = scene.CreateGameObject("Counter")->AddComponent<FrameCounter>();
            counter->frames = &frames;
            counter->quitAfter = quitAfter;
        };
    }
    DesktopLoopOptions options;
    int frames = 0;
};
} // namespace

TEST_F(DesktopLoopTest, RunsTheFramesAskedAndSavesTheLastOne) {
    options.frames = 3;
    options.screenshot = testing::TempDir() + "/loop_shot.png";
    // Removes a shot left by an earlier run, which could otherwise pass the size check.
    std::filesystem::remove(options.screenshot);
    ASSERT_EQ(RunDesktopLoop(options, Builder()), 0);
    EXPECT_EQ(frames, 3);
    // Three fixed steps of a sixtieth make 0.05 seconds, however long the frames really took.
    EXPECT_FLOAT_EQ(Time::time(), 3.0f / 60.0f);
    EXPECT_EQ(PngSize(options.screenshot), std::make_pair(320, 180));
}

// The offscreen driver's swap returns at once, as Xvfb's does: without the pacer a small window
// would run hundreds of frames a second on every core it could get.
TEST_F(DesktopLoopTest, AWindowWhoseSwapDoesNotWaitIsHeldToTheDisplayRate) {
    std::string error;
    int hz = 0;
    // Opened just to read the rate; the window is closed at the end of this statement, before the
    // loop opens its own.
    if (auto window = SdlWindow::Open(options.window, error)) hz = window->refreshRate();
    if (hz <= 0) hz = 60;
    options.paced = true;
    // At 60 Hz the bound below is 12 / 60 * 0.9, or 0.18 seconds.
    options.frames = 13;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunDesktopLoop(options, Builder()), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(frames, 13);
    // Twelve waits between thirteen frames, each about a period (less its slack, and the
    // clock's and scheduler's rounding on a busy machine): an unpaced loop takes a fraction.
    EXPECT_GE(seconds, 12.0 / hz * 0.9) << hz << " Hz";
}

TEST_F(DesktopLoopTest, AScreenshotThatCannotBeWrittenFails) {
    options.frames = 1;
    options.screenshot = "/nonexistent/dir/shot.png";
    // The failed save has to show in the exit code even though the loop itself ran.
    EXPECT_EQ(RunDesktopLoop(options, Builder()), 1);
}

TEST_F(DesktopLoopTest, TheGameQuittingEndsTheLoop) {
    // The fifth Update asks to quit, and an ending asked for by the game still counts as success.
    EXPECT_EQ(RunDesktopLoop(options, Builder(5)), 0);
    EXPECT_EQ(frames, 5);
}

TEST_F(DesktopLoopTest, ScreenshotNamesGoToTheDataFolderAndNeverOverwrite) {
    const std::string dir = testing::TempDir() + "/lanerush_shots";
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    const std::string first = NextScreenshotPath();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(dir));
    // Creates the file, so the next call finds the first name taken and has to choose another.
    std::ofstream(first) << "taken";
    const std::string second = NextScreenshotPath();
    EXPECT_NE(second, first);
    Paths::SetDataDir("");
}

TEST_F(DesktopLoopTest, WithoutADisplayItSaysSoAndFails) {
    // Overrides the fixture's offscreen choice too, since that driver would work without a
    // display.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    const int code = RunDesktopLoop(options, Builder());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, std::string(kNoDisplayMessage) + "\n");
    // The loop has to give up before the first Update.
    EXPECT_EQ(frames, 0);
}
