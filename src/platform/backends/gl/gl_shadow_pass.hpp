// Soft blob shadows: one on the ground under each compact object, drawn after the opaque
// pieces and before the blended ones.
#pragma once

#include "platform/backends/gl/gl_frame_stats.hpp"
#include "platform/backends/gl/gl_program.hpp"
#include "platform/math.hpp"

#include <string>
#include <vector>

class Camera;
class GlMaterialCache;
class MeshRenderer;

class GlShadowPass {
public:
    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // False with the driver's reason when the program does not build.
    bool Init(std::string* error);
    void Draw(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
              const Matrix4x4& viewProj, GlMaterialCache& materials, GlFrameStats& stats);

private:
    GlProgram m_program;
    GLuint m_quadVao = 0, m_quadVbo = 0, m_blobVbo = 0;
};
