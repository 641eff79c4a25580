// The game window with its OpenGL 3.3 core context, on SDL2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

// What the game says when there is no screen to open a window on.
inline constexpr const char* kNoDisplayMessage =
    "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen to render without a screen";

struct WindowOptions {
    std::string title = "Lane Rush";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    // Starts SDL's video and opens the window with a current GL context. Null with the reason
    // in `error` (exactly kNoDisplayMessage when there is no display).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Swap();
    // Full screen on the desktop's display, or back to the window as it was. Either way the
    // sizes below are those the window then really has, which without a window manager is
    // the window as it was.
    void SetFullscreen(bool on);
    bool fullscreen() const { return m_fullscreen; }
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }

    // Reads the sizes and the display's rate again (after a resize or a move to another
    // display): the GL surface's own sizes, where SDL would report a size the window was asked
    // for but did not take.
    void RefreshSize();
    // The framebuffer in pixels, and the window in the desktop's coordinates (they differ on
    // high-DPI displays).
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    // Pixels per inch of the display the window is on.
    float dpi() const;
    // Frames a second of the display the window is on; 0 when it does not say.
    int refreshRate() const { return m_refreshRate; }
    // Whether SDL's offscreen driver is in use (nothing is shown anywhere).
    bool offscreen() const { return m_offscreen; }
    std::uint32_t id() const;
    SDL_Window* handle() const { return m_window; }

    // Lets the screen saver and display sleep run, or keeps them off while the game runs.
    static void SetScreenSaver(bool allowed);
    // Shuts SDL down at the end of the program (the desktop mode and screen saver come back).
    static void Shutdown();

private:
    SdlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    bool m_offscreen = false;
    int m_pixelWidth = 0, m_pixelHeight = 0, m_windowWidth = 0, m_windowHeight = 0;
    int m_refreshRate = 0;
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    } m_windowed; // where and how big the window was before full screen
};
