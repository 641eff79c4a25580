#include "platform/backends/sdl/sdl_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#ifndef __EMSCRIPTEN__
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
bool HasDisplayVariable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Starts the video system; false with the reason. SDL falls back to its offscreen or dummy
// driver when no display can be reached, and a window there is never seen: that counts as no
// display unless that driver was asked for.
bool StartVideo(std::string& error, bool& offscreen) {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // Nothing names a display: say so before SDL's probing prints messages of its own.
    if (!(requested && *requested) && !HasDisplayVariable()) {
        error = kNoDisplayMessage;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = HasDisplayVariable() && requested == nullptr
                    ? std::string("cannot start the video system: ") + SDL_GetError()
                    : kNoDisplayMessage;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
    if (invisible && !(requested && !strcasecmp(requested, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = kNoDisplayMessage;
        return false;
    }
    offscreen = invisible;
    return true;
}

// The size of the GL surface drawn into, asked of EGL or GLX. SDL reports the size it last
// asked for: after a full-screen request that nothing carried out (an X server without a window
// manager, the offscreen driver) that is the desktop's size, while the window is as it was.
bool SurfaceSize(SDL_Window* window, int& width, int& height) {
#ifndef __EMSCRIPTEN__
    if (epoxy_has_egl()) {
        const EGLDisplay display = eglGetCurrentDisplay();
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE)
            return eglQuerySurface(display, surface, EGL_WIDTH, &width) &&
                   eglQuerySurface(display, surface, EGL_HEIGHT, &height) && width > 0 &&
                   height > 0;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        if (!display || !drawable) return false;
        unsigned int w = 0, h = 0;
        glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return width > 0 && height > 0;
    }
#else
    (void)window, (void)width, (void)height;
#endif
    return false;
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // Touches stay touches and the mouse stays a mouse: the input backend joins them itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    bool offscreen = false;
    if (!StartVideo(error, offscreen)) return nullptr;
    // The GL driver stays loaded for the life of the process: reopening a window (tests do)
    // then costs nothing, and the driver's own allocations stay attributable at exit.
    static bool driverPinned = false;
    if (!driverPinned) driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisampling, where there is any, happens in the renderer's own picture; without it the
    // renderer draws here directly and needs the depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->m_offscreen = offscreen;
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->m_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    w->m_fullscreen = options.fullscreen;
    w->m_windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    w->RefreshSize();
    return w;
}

SdlWindow::~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(m_window);
    // The offscreen driver's swap neither waits for the frame nor flushes it, so the software
    // rasteriser would queue frame after frame without end (memory grows by the frame). A
    // window shows one frame at a time; so does this.
    if (m_offscreen) glFinish();
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == m_fullscreen) return;
    if (on) {
        RefreshSize();
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        m_windowed.w = m_windowWidth;
        m_windowed.h = m_windowHeight;
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = on;
    if (!on && !m_fullscreen) {
        // Back to the window it was: SDL may still hold the desktop's size it asked for.
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
    RefreshSize();
}

void SdlWindow::RefreshSize() {
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    SDL_GL_GetDrawableSize(m_window, &m_pixelWidth, &m_pixelHeight);
    if (m_pixelWidth <= 0 || m_pixelHeight <= 0) {
        m_pixelWidth = m_windowWidth;
        m_pixelHeight = m_windowHeight;
    }
    int width = 0, height = 0;
    if (SurfaceSize(m_window, width, height) &&
        (width != m_pixelWidth || height != m_pixelHeight)) {
        // The window's own coordinates (the pointer's) keep their ratio to its pixels.
        m_windowWidth = static_cast<int>(std::lround(1.0 * m_windowWidth * width / m_pixelWidth));
        m_windowHeight =
            static_cast<int>(std::lround(1.0 * m_windowHeight * height / m_pixelHeight));
        m_pixelWidth = width;
        m_pixelHeight = height;
    }
    SDL_DisplayMode mode{};
    m_refreshRate = SDL_GetWindowDisplayMode(m_window, &mode) == 0 ? mode.refresh_rate : 0;
    if (m_refreshRate <= 0) {
        const int display = SDL_GetWindowDisplayIndex(m_window);
        m_refreshRate =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    }
}

float SdlWindow::dpi() const {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0)
        return ddpi;
    return 96.0f;
}

std::uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(m_window);
}

void SdlWindow::SetScreenSaver(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void SdlWindow::Shutdown() {
    SDL_Quit();
}
