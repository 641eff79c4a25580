// One camera's mesh draws: culled, grouped into instanced batches, ordered, then drawn with the
// lit programs.
#pragma once

#include "platform/backends/gl/gl_frame_stats.hpp"
#include "platform/backends/gl/gl_resources.hpp"
#include "platform/math.hpp"

#include <vector>

class Camera;
class GlLitPrograms;
class GlMaterialCache;
class MeshRenderer;
struct GlMaterialState;

struct GlDrawItem {
    const GpuMesh* mesh;
    GpuMesh::Range range;
    Matrix4x4 model;
    const GlMaterialState* material;
    float distance;
    bool mirrored;
    float batchDistance = 0; // the nearest of its batch
};

class GlDrawList {
public:
    GlDrawList();
    ~GlDrawList();
    GlDrawList(const GlDrawList&) = delete;
    GlDrawList& operator=(const GlDrawList&) = delete;

    // What of `renderers` the camera shows, opaque batches near to far (the sky last) and
    // blended pieces far to near.
    void Collect(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                 const Matrix4x4& viewProj, const Vector3& eye, GlResources& resources,
                 GlMaterialCache& materials);
    void DrawOpaque(GlLitPrograms& lit, GlResources& resources, GlFrameStats& stats);
    // With blending on and depth writes off, as the caller set them.
    void DrawBlended(GlLitPrograms& lit, GlResources& resources, GlFrameStats& stats);

private:
    void Draw(const std::vector<GlDrawItem>& items, bool blended, GlLitPrograms& lit,
              GlResources& resources, GlFrameStats& stats);
    std::vector<GlDrawItem> m_opaque, m_blended;
    std::vector<Matrix4x4> m_instances;
    GLuint m_instanceVbo = 0;
};
