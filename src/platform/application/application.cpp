/*
 * Keeps the application's requests and settings in one process-wide State that the static methods
 * read and write. Quit and reload only raise flags for a loop to poll, while sleep and focus
 * changes are passed on at once to the stored callbacks and, for focus, to the active scene.
 * Opening an address goes through a check first, then is either recorded (headless) or handed to
 * the desktop or browser. Nothing here locks State, so calls belong on one thread.
 */
#include "platform/application/application.hpp"

#include "platform/scene/scene.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

struct State {
    bool quit = false;
    bool headless = true;
    bool focused = true;
    bool reload = false;
    bool neverSleep = false;
    std::function<void(bool)> sleepHandler;
    std::function<void(bool)> focusTap;
    std::vector<std::string> opened;
    Application::MessageSink sink;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& S() {
    static State state;
    return state;
}

void Say(const std::string& text) {
    std::string line = "lanerush: " + text;
    if (S().sink)
        S().sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, OpenInBrowser, (const char* address), {
    const url = UTF8ToString(address);
    if (!window.open(url, '_blank', 'noopener')) Module.pendingUrl = url;
});
#endif

// Started without a shell, the address as one argument; a thread waits for it so no
// zombie is left (xdg-open hands over to the browser and exits).
bool Spawn(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In a page the browser opens it, in a new tab; a blocked pop-up opens on the next tap.
    OpenInBrowser(url.c_str());
    return true;
#endif
    // Local copies, because argv needs writable char pointers; they outlive the spawn call.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc goes to strerror, not errno.
    if (rc != 0) {
        Say("cannot open " + url + ": xdg-open: " + std::strerror(rc));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}

bool Application::IsOpenableURL(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false; // no host
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get refused as control
    // characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        std::string shown;
        // Control characters are masked so that a refused address cannot break the message into
        // several lines.
        for (unsigned char c : url)
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Say("refused to open '" + shown + "': only http:// and https:// addresses are opened");
        return false;
    }
    if (S().headless) {
        S().opened.push_back(url);
        return true;
    }
    return Spawn(url);
}

const std::vector<std::string>& Application::openedUrls() {
    return S().opened;
}

void Application::SetHeadless(bool headless) {
    S().headless = headless;
}
bool Application::isHeadless() {
    return S().headless;
}

void Application::SetScreenNeverSleep(bool neverSleep) {
    State& s = S();
    // An unchanged setting returns here, so the handler hears real changes only.
    if (s.neverSleep == neverSleep) return;
    s.neverSleep = neverSleep;
    if (s.sleepHandler) s.sleepHandler(neverSleep);
}

bool Application::screenNeverSleep() {
    return S().neverSleep;
}

void Application::SetScreenSleepHandler(std::function<void(bool)> handler) {
    State& s = S();
    s.sleepHandler = std::move(handler);
    if (s.sleepHandler) s.sleepHandler(s.neverSleep);
}

void Application::SetFocusTap(std::function<void(bool hasFocus)> tap) {
    S().focusTap = std::move(tap);
}

void Application::SetFocus(bool hasFocus) {
    State& s = S();
    if (s.focused == hasFocus) return;
    // Stored before anyone is told, so isFocused() already gives the new value inside the tap and
    // the components. The tap runs first, ahead of whatever the components do in response.
    s.focused = hasFocus;
    if (s.focusTap) s.focusTap(hasFocus);
    if (Scene* scene = Scene::Active()) scene->BroadcastFocus(hasFocus);
}

bool Application::isFocused() {
    return S().focused;
}

void Application::ReloadScene() {
    S().reload = true;
}
bool Application::reloadRequested() {
    return S().reload;
}
// Clearing along with reading makes one request cause one reload; several ReloadScene calls before
// this one still count as one.
bool Application::TakeReloadRequest() {
    bool requested = S().reload;
    S().reload = false;
    return requested;
}

std::string Application::platform() {
#if defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

void Application::SetMessageSink(MessageSink sink) {
    S().sink = std::move(sink);
}

void Application::Reset() {
    // Moved out first because assigning a fresh State drops every callback; the sleep handler and
    // focus tap are lost and must be set again.
    MessageSink sink = std::move(S().sink);
    S() = State{};
    S().sink = std::move(sink);
}
