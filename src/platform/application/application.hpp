// The application as the game sees it: quit, open an address, screen sleep, focus, reload.
// Requests are flags the engine loop reads between frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Application {
public:
    static void Quit();
    static bool quitRequested();

    // Opens an http:// or https:// address in the desktop's browser (xdg-open, no shell).
    // Anything else, or an address with spaces or control characters, is refused: false
    // and one line on stderr. Headless, nothing is started and the address is recorded.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    // Headless until the desktop backend says otherwise, so no test ever starts a browser.
    static void SetHeadless(bool headless);
    static bool isHeadless();

    // Keep the screen awake while the game runs; the backend applies it through the handler
    // (called at once with the current setting, then on every change).
    static void SetScreenNeverSleep(bool neverSleep);
    static bool screenNeverSleep();
    static void SetScreenSleepHandler(std::function<void(bool neverSleep)> handler);

    // Backend side: the window gained or lost focus. Reaches every active component's
    // OnApplicationFocus, only when it changes.
    static void SetFocus(bool hasFocus);
    static bool isFocused();
    // Sees every change of focus as it is made (input recordings); null stops.
    static void SetFocusTap(std::function<void(bool hasFocus)> tap);

    // Asks for the scene to be rebuilt. The loop does it between frames, since reloading
    // inside a component's call would free that component under it.
    static void ReloadScene();
    static bool reloadRequested();
    static bool TakeReloadRequest(); // the loop: returns the request and clears it

    static std::string platform();

    // Where refusal messages go; stderr when unset (tests capture them).
    using MessageSink = std::function<void(const std::string&)>;
    static void SetMessageSink(MessageSink sink);

    // Back to the launch state (tests): not quitting, focused, headless, nothing recorded;
    // the message sink is kept.
    static void Reset();
};
