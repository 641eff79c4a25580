/*
 * Groups shadow-casting meshes by their place in the transform tree and draws one flat quad per
 * group, all in a single instanced call. Init has to succeed before Draw, because it builds the
 * program and the vertex array through which Draw feeds its per-instance data. Draw works on the
 * CPU first: it sums bounds up the tree, picks a group for each caster and turns the groups into
 * blobs, then uploads and draws them. It returns with blending off and depth writes on, but face
 * culling stays disabled.
 */
#include "platform/backends/gl/gl_shadow_pass.hpp"

#include "platform/backends/gl/gl_material_state.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {
// Objects up to this size across (metres) get a blob shadow of their own.
constexpr float kMaxShadowFootprint = 8.0f;
constexpr float kShadowStrength = 0.55f;

// Bounds is built from a centre and a full size, so the corners are merged first and converted
// back. Along one axis, 0..2 and 1..5 give lo 0 and hi 5, hence centre 2.5 and size 5.
Bounds Union(const Bounds& a, const Bounds& b) {
    const Vector3 lo = glm::min(a.min(), b.min()), hi = glm::max(a.max(), b.max());
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

// Uploaded as raw bytes, so the field order is part of the vertex layout in Init: centre and
// softness form the four floats of attribute 1, and half follows at byte 16 as attribute 2.
struct Blob {
    float centre[3], softness, half[2];
};
} // namespace

// Deleting GL objects needs a current context, so the pass must go before the context does. Zero
// handles mean Init never got that far.
GlShadowPass::~GlShadowPass() {
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_blobVbo) glDeleteBuffers(1, &m_blobVbo);
}

bool GlShadowPass::Init(std::string* error) {
    if (!m_program.Build(GlShaders::kShadowVertex, GlShaders::kShadowFragment, error)) return false;
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadVbo);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Each blob's centre, softness and half size come per instance.
    glGenBuffers(1, &m_blobVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_blobVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob), nullptr);
    // A divisor of 1 moves on once per instance, so the six corners of a quad all read the same
    // Blob.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Blob),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void GlShadowPass::Draw(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                        const Matrix4x4& viewProj, GlMaterialCache& materials,
                        GlFrameStats& stats) {
    // One blob per compact object: casters are grouped under their highest ancestor whose
    // casters together still fit the footprint, so a car's body, cabin and wheels share one.
    std::unordered_map<const Transform*, Bounds> subtree;
    std::vector<std::pair<const Transform*, Bounds>> casters;
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->castShadows || !r->mesh || r->sharedMaterials.empty() ||
            !r->sharedMaterials[0] || !camera.DrawsLayer(r->gameObject()->layer()))
            continue;
        if (!materials.StateOf(*r->sharedMaterials[0]).castsShadow || r->mesh->vertexCount() == 0)
            continue;
        const Bounds b = r->bounds();
        // Height does not count here. A mesh too wide in x or z is left out entirely, so it also
        // does not widen the bounds of its ancestors.
        if (b.size().x > kMaxShadowFootprint || b.size().z > kMaxShadowFootprint) continue;
        casters.emplace_back(r->transform(), b);
        // Adds the box to the caster and to all its ancestors, so after the loop an entry holds
        // the union of the accepted casters at or below that transform.
        for (const Transform* t = r->transform(); t; t = t->parent()) {
            auto [it, added] = subtree.try_emplace(t, b);
            if (!added) it->second = Union(it->second, b);
        }
    }
    std::unordered_map<const Transform*, bool> groups;
    // Needs the finished unions, hence a second pass. A 4 m car under a 60 m street climbs from
    // wheel to car and stops at the street. Stopping at the first misfit is enough, because a
    // parent's union contains its child's and cannot be smaller.
    for (const auto& [t, b] : casters) {
        const Transform* group = t;
        for (const Transform* up = t->parent(); up; up = up->parent()) {
            const Vector3 size = subtree[up].size();
            if (size.x > kMaxShadowFootprint || size.z > kMaxShadowFootprint) break;
            group = up;
        }
        // Casters that reach the same ancestor write the same key, which leaves one blob for them
        // all.
        groups[group] = true;
    }
    if (groups.empty()) return;

    std::vector<Blob> blobs;
    for (const auto& [t, _] : groups) {
        const Bounds& b = subtree[t];
        // Larger objects get a wider soft edge, and the quad grows to make room for it. Half
        // extents of 1 and 2 give soft 0.40 and half sizes 1.24 and 2.24. The quad lies 0.02 above
        // the lowest point of the group.
        const float soft = 0.15f + 0.25f * std::min(b.extents.x, b.extents.z);
        blobs.push_back({{b.center.x, b.min().y + 0.02f, b.center.z},
                         soft,
                         {b.extents.x + soft * 0.6f, b.extents.z + soft * 0.6f}});
    }
    m_program.Use();
    glUniformMatrix4fv(m_program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(m_program.Uniform("uStrength"), kShadowStrength);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_blobVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(Blob)),
                 blobs.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factors ZERO and ONE leave the target's alpha as it was; only its colour is
    // darkened.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Without depth writes, overlapping blobs cannot cut each other out and later draws are not
    // hidden by them.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the quads towards the viewer in depth, so they do not flicker
    // against ground at nearly the same height.
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(blobs.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
