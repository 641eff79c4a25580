// The page's canvas with its WebGL 2 context: the web build's window.
#pragma once

#include <memory>
#include <string>

class WebWindow {
public:
    // Makes the WebGL 2 context on the page's canvas current. Null with the reason when the
    // browser has no WebGL 2.
    static std::unique_ptr<WebWindow> Open(const std::string& canvasSelector, std::string& error);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Sizes the drawing buffer to the canvas's size on the page times the device's pixel ratio
    // (capped, see SetPixelRatioCap). True when the size changed.
    bool RefreshSize();
    // The drawing buffer in pixels, and the canvas on the page in CSS pixels.
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    double cssWidth() const { return m_cssWidth; }
    double cssHeight() const { return m_cssHeight; }
    // Pixels per inch, from the device pixel ratio (a CSS inch is 96 CSS pixels).
    float dpi() const;
    // The most drawing-buffer pixels per CSS pixel (2 at first).
    void SetPixelRatioCap(double cap) { m_ratioCap = cap; }
    // Says the last frames came too slowly: the ratio steps down by a fifth, to one drawing
    // pixel per CSS pixel at the least. False when it is there already.
    bool DrawFewerPixels();
    double pixelRatio() const { return m_ratio; }

    // Whether the browser draws with a software rasteriser (SwiftShader, llvmpipe): the
    // browser hides the GPU's name from GL itself.
    bool softwareRenderer() const { return m_software; }

    // Full screen needs a tap: a request waits for the next one.
    void SetFullscreen(bool on);
    bool fullscreen() const;

private:
    WebWindow() = default;
    std::string m_selector;
    int m_context = 0;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    double m_cssWidth = 0, m_cssHeight = 0;
    double m_ratio = 1, m_ratioCap = 2;
    bool m_software = false;
};
