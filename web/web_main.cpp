// `lanerush` as a web page: the desktop game's start-up sequence, one frame per animation frame
// of the browser, with the page's canvas, events and Web Audio, and the saves in IndexedDB
// (pre.js reads them into /data before main and writes them back after every save).
//
// The page's address may carry the options a desktop command line would:
// ?seed=N&quick-run&traffic=two-way&density=12&steering=tilt&environment=city&menu=NAME.
#include "app/backends.hpp"
#include "presentation/desktop_controls.hpp"
#include "app/headless_runner.hpp"
#include "app/local_services.hpp"
#include "game_flow/quick_run.hpp"
#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/backends/gl/gl_renderer.hpp"
#include "platform/backends/openal/open_audio.hpp"
#include "platform/backends/web/web_input.hpp"
#include "platform/backends/web/web_window.hpp"
#include "platform/engine.hpp"
#include "platform/format.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/render/screen.hpp"
#include "platform/scene.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/ui.hpp"
#include "platform/ui/selectable.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "world/environment_manager.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {
constexpr const char* kDataDir = "/data";

EM_JS(void, ShowProblem, (const char* text), { Module.showProblem(UTF8ToString(text)); });
EM_JS(void, PublishState, (const char* json, double frameMs),
      { Module.publishState(UTF8ToString(json), frameMs); });
EM_JS(void, KeepSaves, (), { Module.keepSaves(); });
EM_JS(void, ShowClosed, (), { Module.showClosed(); });

struct Page {
    GameContent content;
    std::unique_ptr<WebWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<WebInput> input;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<Engine> engine;
    QuickRunTracker tracker;
    unsigned seed = 1;
    int frames = 0;
    double last = 0;
    // Frames since the pace was last looked at, and when that was (seconds).
    int paceFrames = 0;
    double paceSince = 0;
    bool fixedRatio = false;
    // The saves file as last written back (size and time), to see a new save.
    long long savedSize = -1;
    double savedTime = -1;
};
Page* g_page = nullptr;

// `--name value` and `--flag` pairs from pre.js, which reads them off the address.
std::map<std::string, std::string> Arguments(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0) continue;
        key = key.substr(2);
        std::string value;
        if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) value = argv[++i];
        args[key] = value;
    }
    return args;
}

std::string Get(const std::map<std::string, std::string>& args, const std::string& key) {
    const auto it = args.find(key);
    return it == args.end() ? std::string() : it->second;
}

// A device that cannot hold this many frames a second draws fewer pixels.
constexpr double kSlowFps = 25;
constexpr double kPaceSeconds = 2;

void KeepPace(Page& p, double now) {
    if (p.fixedRatio) return;
    if (p.paceFrames++ == 0) p.paceSince = now;
    if (now - p.paceSince < kPaceSeconds) return;
    const double fps = (p.paceFrames - 1) / (now - p.paceSince);
    p.paceFrames = 0;
    if (fps < kSlowFps) p.window->DrawFewerPixels();
}

// Writes the saves back to IndexedDB when the file changed since the last time.
void KeepNewSaves(Page& p) {
    struct stat st {};
    if (stat(Paths::PrefsFile().c_str(), &st) != 0) return;
    const double time = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
    if (st.st_size == p.savedSize && time == p.savedTime) return;
    p.savedSize = st.st_size;
    p.savedTime = time;
    KeepSaves();
}

float CarX() {
    CarManager* cars = CarManager::Instance();
    GameObject* car = cars && cars->m_selectedCar ? cars->m_selectedCar->m_CarFull : nullptr;
    return car ? car->transform()->position().x : 0.0f;
}

void Frame() {
    Page& p = *g_page;
    const double now = emscripten_get_now() / 1000.0;
    // The engine caps a long frame (a tab in the background) as on the desktop.
    const double dt = p.frames == 0 ? kQuickRunFrameTime : now - p.last;
    p.last = now;

    if (Application::quitRequested()) {
        // A page cannot close itself: the saves are kept and the page says how to come back.
        PlayerPrefs::Save();
        KeepNewSaves(p);
        Sdks::Shutdown();
        emscripten_cancel_main_loop();
        ShowClosed();
        return;
    }
    if (Screen::fullScreen() != p.window->fullscreen())
        p.window->SetFullscreen(Screen::fullScreen());
    p.input->BeforeFrame();
    KeepPace(p, now);
    p.window->RefreshSize();
    Screen::SetSize(p.window->pixelWidth(), p.window->pixelHeight());

    const double began = emscripten_get_now();
    p.engine->Frame(static_cast<float>(dt));
    const double frameMs = emscripten_get_now() - began;
    p.tracker.AfterFrame();
    ++p.frames;
    // The headless summary, where the car is across the road (tests of steering read it) and the
    // drawing pixels per CSS pixel.
    std::string state = p.tracker.Finish(p.seed, p.frames).ToJson();
    state.pop_back();
    state += ", \"car_x\": " + Format::Shortest(CarX()) +
             ", \"pixel_ratio\": " + Format::Shortest(static_cast<float>(p.window->pixelRatio())) +
             "}";
    PublishState(state.c_str(), frameMs);
    KeepNewSaves(p);
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
} // namespace

// The buttons a finger could press now, with their centre and size in the page's CSS pixels
// (from the canvas's top left), as JSON: what a test of the page taps.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_buttons() {
    static std::string json;
    json = "[";
    Scene* scene = Scene::Active();
    if (scene && g_page) {
        const WebWindow& w = *g_page->window;
        const double sx = w.cssWidth() / std::max(1, w.pixelWidth());
        const double sy = w.cssHeight() / std::max(1, w.pixelHeight());
        for (Button* b : scene->FindObjectsOfType<Button>()) {
            if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
            auto* rt = b->gameObject()->GetComponent<RectTransform>();
            if (!rt) continue;
            const Rect r = rt->ScreenRect();
            const double x = (r.x + r.width / 2) * sx;
            const double y = (w.pixelHeight() - (r.y + r.height / 2)) * sy;
            if (json.size() > 1) json += ",";
            json += "{\"name\":\"" + Escaped(b->gameObject()->name()) +
                    "\",\"x\":" + Format::Shortest(static_cast<float>(x)) +
                    ",\"y\":" + Format::Shortest(static_cast<float>(y)) +
                    ",\"w\":" + Format::Shortest(static_cast<float>(r.width * sx)) +
                    ",\"h\":" + Format::Shortest(static_cast<float>(r.height * sy)) + "}";
        }
    }
    json += "]";
    return json.c_str();
}

// The texts on screen now, as JSON strings: what a test of the page reads as a player would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_texts() {
    static std::string json;
    json = "[";
    if (Scene* scene = Scene::Active())
        for (Text* t : scene->FindObjectsOfType<Text>()) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            if (json.size() > 1) json += ",";
            json += "\"" + Escaped(t->text) + "\"";
        }
    json += "]";
    return json.c_str();
}

// Text from the page's text field (a phone's on-screen keyboard).
extern "C" EMSCRIPTEN_KEEPALIVE void lanerush_type(const char* utf8) {
    WebInput::Typed(utf8);
}

int main(int argc, char** argv) {
    ChooseBackends();
    const auto args = Arguments(argc, argv);
    auto page = std::make_unique<Page>();
    try {
        page->content = LoadGameContent(DefaultContentDir());
    } catch (const ContentError& e) {
        ShowProblem(e.what());
        return 2;
    }
    if (args.count("verbose")) Debug::SetEcho(true);
    Paths::SetDataDir(kDataDir);

    std::string error;
    page->window = WebWindow::Open("#canvas", error);
    // ?pixel-ratio=R draws R pixels per CSS pixel whatever the pace (for measuring).
    if (const std::string r = Get(args, "pixel-ratio"); !r.empty() && page->window) {
        double ratio = 0;
        if (Format::FromChars(r.data(), r.data() + r.size(), ratio).ec == std::errc() &&
            ratio > 0) {
            page->window->SetPixelRatioCap(ratio);
            page->fixedRatio = true;
        }
    }
    // ?msaa=N asks for that many samples, as LANERUSH_MSAA does on the desktop.
    if (const std::string m = Get(args, "msaa"); !m.empty()) setenv("LANERUSH_MSAA", m.c_str(), 1);
    // Multisampling on a software rasteriser doubles the frame, as on the desktop.
    if (page->window && page->window->softwareRenderer()) setenv("LANERUSH_MSAA", "0", 0);
    if (page->window) page->renderer = GlRenderer::Create(&error);
    if (!page->renderer) {
        ShowProblem(error.c_str());
        return 1;
    }
    unsigned seed = static_cast<unsigned>(emscripten_get_now() * 1000.0) ^
                    static_cast<unsigned>(emscripten_random() * 4294967295.0);
    if (const std::string s = Get(args, "seed"); !s.empty())
        Format::FromChars(s.data(), s.data() + s.size(), seed);
    page->seed = seed;
    Random::InitState(seed);

    PlayerPrefs::Open();
    page->services = std::make_unique<LocalServices>(
        LocalServicesOptions{AdsModeFromEnvironment(AdsMode::Fill), seed, true, true});

    Application::SetHeadless(false);
    Screen::SetSize(page->window->pixelWidth(), page->window->pixelHeight());
    Screen::SetDpi(page->window->dpi());
    AudioSystem::Get().SetDevice(OpenAudioOrSilence());
    page->input = std::make_unique<WebInput>(*page->window);
    page->engine = std::make_unique<Engine>();
    page->engine->SetRenderer(page->renderer.get());

    std::optional<int> density;
    if (const std::string d = Get(args, "density"); !d.empty()) {
        int n = 0;
        if (Format::FromChars(d.data(), d.data() + d.size(), n).ec == std::errc()) density = n;
    }
    std::optional<EnumMenus> menu;
    if (EnumMenus m; ParseOpenableMenu(Get(args, "menu"), m)) menu = m;
    try {
        page->engine->Load(args.count("quick-run")
                               ? DriveSceneBuilder(page->content,
                                                   {SteeringOption(Get(args, "steering")),
                                                    TrafficOption(Get(args, "traffic")), density,
                                                    EnvironmentFromName(Get(args, "environment"))},
                                                   args.count("autopilot"))
                               : GameSceneBuilder(page->content, menu));
    } catch (const ContentError& e) {
        ShowProblem(e.what());
        return 2;
    }
    g_page = page.release();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
