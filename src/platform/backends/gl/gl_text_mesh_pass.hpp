// Text in the 3D scene: each TextMesh laid out from the interface's glyph atlas at about the
// size it covers on screen, drawn blended after everything else of the camera.
#pragma once

#include "platform/backends/gl/gl_frame_stats.hpp"
#include "platform/math.hpp"

#include "platform/backends/gl/gl_api.hpp"

#include <vector>

class Camera;
class GlCanvas;
class GlLitPrograms;
class TextMesh;

class GlTextMeshPass {
public:
    GlTextMeshPass() = default;
    ~GlTextMeshPass();
    GlTextMeshPass(const GlTextMeshPass&) = delete;
    GlTextMeshPass& operator=(const GlTextMeshPass&) = delete;

    void Init();
    void Draw(const std::vector<TextMesh*>& texts, const Camera& camera, const Vector3& eye,
              GlCanvas& canvas, GlLitPrograms& lit, GlFrameStats& stats);

private:
    GLuint m_vao = 0, m_vbo = 0, m_instanceVbo = 0;
    std::vector<Matrix4x4> m_instances;
};
