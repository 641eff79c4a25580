#include "app/desktop_loop.hpp"

#include "app/replay.hpp"

#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/backends/gl/gl_renderer.hpp"
#include "platform/backends/openal/open_audio.hpp"
#include "platform/backends/sdl/sdl_input.hpp"
#include "platform/engine.hpp"
#include "platform/frame_pacer.hpp"
#include "platform/paths.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/sdks.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {
constexpr float kFixedStep = 1.0f / 60.0f;
// The rate to keep when the display reports none.
constexpr double kDefaultRate = 60.0;

// When each frame was shown and the process's CPU time then (every thread's), for the
// benchmarks that measure pacing and CPU share from outside: LANERUSH_FRAME_LOG=FILE writes
// one line per frame, "seconds cpu_seconds", when the loop ends.
class FrameLog {
public:
    FrameLog() {
        if (const char* path = std::getenv("LANERUSH_FRAME_LOG"); path && *path) {
            m_path = path;
            m_rows.reserve(4096);
            m_start = std::chrono::steady_clock::now();
        }
    }
    void Shown() {
        if (m_path.empty()) return;
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        m_rows.push_back(
            {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(),
             static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9});
    }
    ~FrameLog() {
        if (m_path.empty()) return;
        if (std::FILE* f = std::fopen(m_path.c_str(), "w")) {
            for (const auto& [wall, cpu] : m_rows)
                std::fprintf(f, "%.6f %.6f\n", wall, cpu);
            std::fclose(f);
        }
    }

private:
    std::string m_path;
    std::chrono::steady_clock::time_point m_start;
    std::vector<std::pair<double, double>> m_rows;
};

int Fail(const std::string& message) {
    // The no-display line is the one a player meets most: it stands alone, word for word.
    if (message == kNoDisplayMessage)
        std::fprintf(stderr, "%s\n", message.c_str());
    else
        std::fprintf(stderr, "lanerush: %s\n", message.c_str());
    return 1;
}

bool SaveScreen(GlRenderer& renderer, const std::string& path, std::string& error) {
    return WritePng(path, renderer.ReadScreen(), &error);
}
} // namespace

std::string NextScreenshotPath(std::string* error) {
    if (!Paths::EnsureDataDir(error)) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = Paths::DataDir() + "/lanerush-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

int RunDesktopLoop(const DesktopLoopOptions& options, SceneBuilder builder) {
    std::string error;
    auto window = SdlWindow::Open(options.window, error);
    if (!window) return Fail(error);
    auto renderer = GlRenderer::Create(&error);
    if (!renderer) return Fail(error);

    Application::SetHeadless(false);
    Application::SetScreenSleepHandler(
        [](bool neverSleep) { SdlWindow::SetScreenSaver(!neverSleep); });
    Screen::SetSize(window->pixelWidth(), window->pixelHeight());
    Screen::SetDpi(window->dpi());
    Screen::setFullScreen(window->fullscreen());
    AudioSystem::Get().SetDevice(options.sound ? OpenAudioOrSilence() : nullptr);

    int result = 0;
    {
        SdlInput input(*window);
        Engine engine;
        engine.SetRenderer(renderer.get());
        // A recording played brings its own device, told before the scene was built.
        if (!SessionTape::Playing()) SessionTape::TellAccelerometer(input.hasAccelerometer());
        engine.Load(std::move(builder));

        FramePacer pacer;
        FrameLog log;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (int frame = 0;; ++frame) {
            const auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (options.fixedStep || frame == 0) dt = kFixedStep;

            // A recording being played drives the game; the player's own input only asks the
            // loop for what it does itself (quit, full screen, screenshots).
            SessionTape::BeginCapture();
            const SdlInput::Requests requests =
                SessionTape::Playing() ? input.PollRequests() : input.Poll(dt);
            SessionTape::EndCapture();
            if (requests.quit || Application::quitRequested()) break;
            if (requests.toggleFullscreen) Screen::setFullScreen(!Screen::fullScreen());
            // The game may ask for full screen too; the window follows whoever asked last.
            if (Screen::fullScreen() != window->fullscreen()) {
                window->SetFullscreen(Screen::fullScreen());
                Screen::setFullScreen(window->fullscreen());
            }
            if (!SessionTape::Playing())
                Screen::SetSize(window->pixelWidth(), window->pixelHeight());

            engine.Frame(SessionTape::Step(dt));
            const bool over = options.afterFrame && options.afterFrame();

            // Pictures are read from the frame just drawn, before the window shows it.
            if (requests.screenshot) {
                const std::string path = NextScreenshotPath(&error);
                if (!path.empty() && SaveScreen(*renderer, path, error))
                    std::printf("lanerush: screenshot saved to %s\n", path.c_str());
                else
                    Fail("screenshot not saved: " + error);
            }
            const bool last = over || (options.frames > 0 && frame + 1 >= options.frames);
            if (last && !options.screenshot.empty() &&
                !SaveScreen(*renderer, options.screenshot, error))
                result = Fail(error);
            window->Swap();
            log.Shown();
            if (last) break;
            if (options.paced) {
                const int hz = window->refreshRate();
                pacer.SetRate(hz > 0 ? hz : kDefaultRate);
                pacer.Wait();
            }
        }
        // Leaving: an advert on screen is dropped unrewarded while the scene is still here to
        // take what the services had already reported.
        Sdks::Shutdown();
        if (options.atEnd) options.atEnd();
        engine.SetRenderer(nullptr);
    }
    AudioSystem::Get().SetDevice(nullptr);
    Application::SetScreenSleepHandler(nullptr);
    Application::SetHeadless(true);
    return result;
}
