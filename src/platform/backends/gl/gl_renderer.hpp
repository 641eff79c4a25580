// The OpenGL 3.3 core renderer: draws the scene's cameras, then the canvas and the GUI pass's
// draw commands, into the window's framebuffer (through a multisampled picture where there is
// multisampling). Needs a current GL context (the SDL window backend makes one).
#pragma once

#include "platform/backends/gl/gl_program.hpp"
#include "platform/backends/gl/gl_resources.hpp"
#include "platform/backends/gl/png_writer.hpp"
#include "platform/math.hpp"
#include "platform/render/renderer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Camera;
class GlCanvas;
class Light;
class Material;
class MeshRenderer;
class TextMesh;

struct GlFrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int shadows = 0;
};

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
    // GL errors raised since the last call (tests expect none).
    int TakeErrors();

    // Samples used for multisampling (0 when the driver has none).
    int samples() const;
    const GlFrameStats& stats() const { return m_stats; }
    // Why text is not drawn (no font found), or empty.
    const std::string& fontError() const;

private:
    GlRenderer();
    bool Init(std::string* error);

    struct MaterialState;
    struct DrawItem;
    const MaterialState& StateOf(const Material& m);
    void DrawCamera(Camera& camera, GpuTarget& target);
    void CollectDraws(const Camera& camera, const Matrix4x4& viewProj, const Vector3& eye);
    void DrawItems(const std::vector<DrawItem>& items, bool blended);
    void DrawShadows(const Camera& camera, const Matrix4x4& viewProj);
    void DrawTextMeshes(const Camera& camera, const Vector3& eye);
    // The lit variant for a set of feature bits, built on first use; null when it does not build.
    GlProgram* Lit(int flags, std::string* error);
    // Makes it current with this camera pass's values set.
    GlProgram* UseLit(int flags);
    void Gather(const Scene& scene);
    // Where screen cameras draw: the window itself, or a picture copied there afterwards
    // (multisampled, or when the window has no depth buffer).
    GpuTarget& ScreenTarget();
    void CopyToWindow(const GpuTarget& screen);

    std::unique_ptr<GlResources> m_resources;
    std::unique_ptr<GlCanvas> m_canvas;
    struct LitVariant {
        std::unique_ptr<GlProgram> program;
        int pass = -1;
    };
    std::unordered_map<int, LitVariant> m_litVariants;
    GlProgram m_shadow;
    int m_pass = 0;
    Matrix4x4 m_viewProj{1.0f};
    Vector3 m_eye{0, 0, 0};
    GLuint m_quadVao = 0, m_quadVbo = 0;
    GLuint m_textVao = 0, m_textVbo = 0;
    GLuint m_shadowVbo = 0, m_instanceVbo = 0;
    std::vector<Matrix4x4> m_instances;
    GpuTarget m_screen, m_window;
    bool m_direct = false;
    bool m_screenDrawn = false;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::unordered_map<const Material*, std::unique_ptr<MaterialState>> m_materials;
    std::vector<DrawItem> m_opaque, m_blended;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<TextMesh*> m_texts;
    struct Sun {
        Vector3 direction{0.3f, -1.0f, 0.4f};
        Vector3 color{0, 0, 0};
    } m_sun;
    GlFrameStats m_stats;
    int m_frame = 0;
};
