/*
 * Creates a WebGL 2 context on the page's canvas and keeps the drawing buffer matched to the size
 * the canvas has on the page. Open stores the selector and context before its first RefreshSize,
 * which needs the selector to find the canvas. RefreshSize works out the pixel ratio from the
 * device, the cap and a pixel limit. DrawFewerPixels only lowers the cap, so the buffer shrinks at
 * the next RefreshSize.
 */
#include "platform/backends/web/web_window.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {
EM_JS(int, IsSoftwareRenderer, (), {
    const info = GLctx.getExtension("WEBGL_debug_renderer_info");
    const name = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return [ "SwiftShader", "llvmpipe", "softpipe" ].some(
        function(s) { return name.indexOf(s) >= 0; });
});

// Past this many drawing-buffer pixels a phone's frame rate drops more than the picture gains.
constexpr double kMaxPixels = 1920.0 * 1080.0;
} // namespace

std::unique_ptr<WebWindow> WebWindow::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // With alpha the page's buffer is RGBA8 like the renderer's multisampled picture, which
    // WebGL 2 copies only between buffers of one format.
    a.alpha = true;
    a.depth = true;
    a.stencil = false;
    // Multisampling, where wanted, happens in the renderer's own picture.
    a.antialias = false;
    a.premultipliedAlpha = false;
    a.preserveDrawingBuffer = false;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &a);
    // A valid handle is positive; zero and the negative result codes mean failure.
    if (context <= 0) {
        error = "this browser has no WebGL 2: try a recent Chrome, Firefox or Safari";
        return nullptr;
    }
    // IsSoftwareRenderer asks GLctx, the current context, so this has to come first.
    emscripten_webgl_make_context_current(context);
    auto w = std::unique_ptr<WebWindow>(new WebWindow());
    w->m_selector = selector;
    w->m_context = static_cast<int>(context);
    w->m_software = IsSoftwareRenderer() != 0;
    w->RefreshSize();
    return w;
}

WebWindow::~WebWindow() {
    if (m_context > 0) emscripten_webgl_destroy_context(m_context);
}

bool WebWindow::RefreshSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(m_selector.c_str(), &cssW, &cssH);
    // A canvas that isn't laid out can measure 0; at least 1 keeps the division below finite.
    cssW = std::max(cssW, 1.0);
    cssH = std::max(cssH, 1.0);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), m_ratioCap);
    // The ratio scales both sides, hence the root: a 2560 by 1440 canvas gives sqrt(0.5625) =
    // 0.75, a buffer of 1920 by 1080.
    ratio = std::min(ratio, std::sqrt(kMaxPixels / (cssW * cssH)));
    ratio = std::max(ratio, 0.25);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    m_cssWidth = cssW;
    m_cssHeight = cssH;
    m_ratio = ratio;
    // The CSS size and ratio are stored before this return because they can change while the
    // rounded pixel size stays the same. Setting a canvas's size clears it, so an unchanged size
    // is left alone.
    if (w == m_pixelWidth && h == m_pixelHeight) return false;
    emscripten_set_canvas_element_size(m_selector.c_str(), w, h);
    m_pixelWidth = w;
    m_pixelHeight = h;
    return true;
}

bool WebWindow::DrawFewerPixels() {
    if (m_ratio <= 1.0) return false;
    // Starts from the ratio in use, not the old cap, which may lie above it and have no effect.
    // With a RefreshSize after each call, 2 goes to 1.6, 1.28, 1.024 and then 1.
    m_ratioCap = std::max(1.0, m_ratio * 0.8);
    return true;
}

float WebWindow::dpi() const {
    return static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
}

void WebWindow::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (!on) {
        emscripten_exit_fullscreen();
        return;
    }
    EmscriptenFullscreenStrategy s{};
    s.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
    s.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
    s.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    // The whole page goes full screen, so the cards over the canvas stay visible.
    emscripten_request_fullscreen_strategy("#page", true, &s);
}

bool WebWindow::fullscreen() const {
    EmscriptenFullscreenChangeEvent e{};
    return emscripten_get_fullscreen_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.isFullscreen;
}
