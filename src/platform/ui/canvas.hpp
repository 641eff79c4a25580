// The root of an interface tree: laid over the screen, scaled by the screen's height.
//
// The reference size is 1920x1080 canvas units. The scale factor is the screen height over 1080,
// so the canvas is always 1080 units high and screenWidth / scaleFactor units wide. The screen
// size is read from Screen; a canvas lays itself out again when it changes.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <string>
#include <vector>

class GameObject;
class Graphic;
class RectTransform;
class Scene;

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    Canvas();
    Canvas(const Canvas& o);
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    // Canvases with a higher order draw on top and take pointer events first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 size() const;
    Vector2 ScreenToCanvasPoint(Vector2 screenPoint) const { return screenPoint / scaleFactor(); }
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const { return canvasPoint * scaleFactor(); }

    RectTransform* rectTransform() const;
    // No canvas above it: this one is laid over the screen (a nested canvas is a plain element).
    bool isRootCanvas() const;

    void Awake() override { Refresh(); }
    void OnEnable() override { Refresh(); }

    // Lays a root canvas over the screen (nothing for a nested one).
    void Refresh();
    void RefreshIfNeeded();

    // The active, enabled root canvases of a scene, back to front (by sorting order, then the
    // order they were made in).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    // Every active, enabled graphic of those canvases, back to front: a parent before its
    // children, children in order.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
    // The screen size the canvases lay themselves out for, in pixels.
    static Vector2 ScreenSize();

private:
    Vector2 m_laidOutFor{-1.0f, -1.0f};
};

// A new root canvas object (with its RectTransform) laid over the screen.
GameObject* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
