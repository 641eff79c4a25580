// What draws the scene. The engine loop calls RenderFrame once per frame; the GPU backend and
// the headless one implement it. Game code reaches it only through Camera::Render and
// texture read-back.
#pragma once

#include <memory>

class Scene;
class Camera;
class RenderTexture;
class Texture2D;

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Every enabled camera on an active object, by depth (Camera::InDrawOrder), each into its
    // target texture or onto the screen.
    virtual void RenderFrame(Scene& scene) = 0;
    // One camera into its target, now.
    virtual void RenderCamera(Camera& camera) = 0;
    // Copies a render texture's content into `into`, bottom row first; where the sizes differ
    // only the overlapping bottom-left part is copied.
    virtual void ReadBack(const RenderTexture& source, Texture2D& into) = 0;
    // The last frame drawn to the screen, or null where there is no screen to read.
    virtual std::shared_ptr<Texture2D> CaptureScreen() { return nullptr; }
};

class Renderers {
public:
    // The renderer in use; null until the engine sets one (then cameras draw nothing and
    // read-back copies the CPU colour buffer).
    static IRenderer* Current() { return s_current; }
    // Not owned: the caller keeps it alive while it is current, and sets null before freeing.
    static void Set(IRenderer* renderer) { s_current = renderer; }

private:
    static inline IRenderer* s_current = nullptr;
};
