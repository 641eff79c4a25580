// The OpenGL 3.3 core renderer: draws the scene's cameras, then the canvas and the GUI pass's
// draw commands, into the window's framebuffer (through a multisampled picture where there is
// multisampling). Needs a current GL context (the SDL window backend makes one).
#pragma once

#include "platform/backends/gl/gl_draw_list.hpp"
#include "platform/backends/gl/gl_frame_stats.hpp"
#include "platform/backends/gl/gl_lit_programs.hpp"
#include "platform/backends/gl/gl_material_state.hpp"
#include "platform/backends/gl/gl_resources.hpp"
#include "platform/backends/gl/gl_shadow_pass.hpp"
#include "platform/backends/gl/gl_text_mesh_pass.hpp"
#include "platform/backends/gl/png_writer.hpp"
#include "platform/math.hpp"
#include "platform/render/renderer.hpp"

#include <memory>
#include <string>
#include <vector>

class Camera;
class GlCanvas;
class Light;
class MeshRenderer;
class TextMesh;

class GlRenderer : public IRenderer {
public:
    // Null with the reason when the context is not GL 3.3 core or a program does not build.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderFrame(Scene& scene) override;
    void RenderCamera(Camera& camera) override;
    void ReadBack(const RenderTexture& source, Texture2D& into) override;
    std::shared_ptr<Texture2D> CaptureScreen() override;

    // The frame just drawn into the window, top row first (for PNG files). Read it before
    // the window swaps its buffers; CaptureScreen likewise.
    RgbaImage ReadScreen();

    // Waits until the GPU has drawn everything asked of it (for timing).
    void Finish();

    // Samples used for multisampling (0 when the driver has none).
    int samples() const;
    const GlFrameStats& stats() const { return m_stats; }
    // Why text is not drawn (no font found), or empty.
    const std::string& fontError() const;

private:
    GlRenderer();
    bool Init(std::string* error);

    void DrawCamera(Camera& camera, GpuTarget& target);
    void Gather(const Scene& scene);
    // Where screen cameras draw: the window itself, or a picture copied there afterwards
    // (multisampled, or when the window has no depth buffer).
    GpuTarget& ScreenTarget();
    void CopyToWindow(const GpuTarget& screen);

    std::unique_ptr<GlResources> m_resources;
    std::unique_ptr<GlCanvas> m_canvas;
    GlMaterialCache m_materials;
    GlLitPrograms m_lit;
    GlDrawList m_draws;
    GlShadowPass m_shadows;
    GlTextMeshPass m_textMeshes;
    GpuTarget m_screen, m_window;
    bool m_direct = false;
    bool m_screenDrawn = false;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<TextMesh*> m_texts;
    GlFrameStats m_stats;
};
