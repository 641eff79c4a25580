// The renderer without a GPU: cameras with a target texture clear it to their background
// colour, so code that takes pictures runs; nothing is drawn to the screen.
#pragma once

#include "platform/render/renderer.hpp"

class HeadlessRenderer : public IRenderer {
public:
    void RenderFrame(Scene& scene) override;
    // SolidColor and Skybox fill the camera's rect of its target with backgroundColor; Depth
    // and Nothing leave the colour as it is.
    void RenderCamera(Camera& camera) override;
    void ReadBack(const RenderTexture& source, Texture2D& into) override;

    int framesRendered() const { return m_frames; }
    int camerasRendered() const { return m_cameras; }

private:
    int m_frames = 0;
    int m_cameras = 0;
};
