/*
 * Keeps frame and camera counts and does on the CPU the little pixel work whose result can be read
 * back later.
 */
#include "platform/backends/headless/headless_renderer.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/texture.hpp"

#include <algorithm>

void HeadlessRenderer::RenderFrame(Scene& scene) {
    for (Camera* camera : Camera::InDrawOrder(scene))
        RenderCamera(*camera);
    ++m_frames;
}

void HeadlessRenderer::RenderCamera(Camera& camera) {
    ++m_cameras;
    // A camera without a target has been counted by now but has nothing to clear.
    if (!camera.targetTexture) return;
    if (camera.clearFlags == CameraClearFlags::SolidColor ||
        camera.clearFlags == CameraClearFlags::Skybox)
        camera.targetTexture->Fill(camera.backgroundColor, camera.pixelRect());
}

void HeadlessRenderer::ReadBack(const RenderTexture& source, Texture2D& into) {
    const Texture2D& from = source.colorBuffer();
    // Copies the shared area only: 64x64 into 128x32 copies 64x32, and the remaining pixels of the
    // destination keep their values.
    int w = std::min(from.width(), into.width()), h = std::min(from.height(), into.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            into.SetPixel(x, y, from.GetPixel(x, y));
}
