/*
 * Turns one camera's mesh renderers into instanced GL draws. Collect has to run first: it drops
 * what the camera cannot show, splits the rest into an opaque and a blended list and sorts each
 * for its pass. DrawOpaque and DrawBlended then send their list through the shared Draw, which
 * uploads the model matrices in list order and issues one call for each run of matching
 * neighbours. The items hold plain pointers to meshes and cached material states, so the lists
 * must be drawn before those caches drop entries.
 */
#include "platform/backends/gl/gl_draw_list.hpp"

#include "platform/backends/gl/gl_lit_programs.hpp"
#include "platform/backends/gl/gl_material_state.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// Whether a box (in model space) lies wholly outside one side of the clip volume.
bool OutsideFrustum(const Matrix4x4& mvp, const Bounds& b) {
    // Compares against w in clip space, before any division, so corners behind the eye need no
    // special case. All eight corners must fail the same plane: a large box with its corners
    // outside different planes may still cross the view, and is kept.
    const Vector3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
        const Vector4 c = mvp * Vector4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                        (i & 4) ? hi.z : lo.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// The distance beyond which fog leaves nothing of a surface but the fog colour; infinite
// without fog.
float FogOpaqueDistance() {
    return RenderSettings::fog ? RenderSettings::fogEndDistance
                               : std::numeric_limits<float>::infinity();
}

// The half size of the world box around a box (in model space) once placed in the world.
Vector3 WorldExtents(const Matrix4x4& model, const Bounds& b) {
    // Each axis of the box adds the absolute value of its rotated and scaled column, so no sign
    // can cancel another. Extents (1, 2, 3) turned 90 degrees about y give (3, 2, 1).
    const glm::mat3 m(model);
    const Vector3 e = b.extents;
    return glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
}

// Compares everything that one instanced call shares between its copies. Mirroring counts because
// the front face winding is GL state and cannot change from one instance to the next.
bool SameBatch(const GlDrawItem& a, const GlDrawItem& b) {
    return a.material == b.material && a.mesh == b.mesh && a.range.start == b.range.start &&
           a.range.count == b.range.count && a.mirrored == b.mirrored;
}

void SetColor3(GLint loc, const Color& c) {
    glUniform3f(loc, c.r, c.g, c.b);
}
} // namespace

GlDrawList::GlDrawList() = default;

// The buffer is made by the first draw of a non-empty list, so a list that never drew makes no GL
// call here. Otherwise the GL context must still be current.
GlDrawList::~GlDrawList() {
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
}

void GlDrawList::Collect(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                         const Matrix4x4& viewProj, const Vector3& eye, GlResources& resources,
                         GlMaterialCache& materials) {
    m_opaque.clear();
    m_blended.clear();
    const float fogged = FogOpaqueDistance();
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->mesh || !camera.DrawsLayer(r->gameObject()->layer())) continue;
        const GpuMesh* gpu = resources.GetMesh(*r->mesh);
        if (!gpu) continue;
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        if (OutsideFrustum(viewProj * model, r->mesh->bounds())) continue;
        const Vector3 centre = Vector3(model * Vector4(r->mesh->bounds().center, 1.0f));
        const float distance = glm::length(centre - eye);
        // Wholly inside the fog and below the eye it would come out as the fog colour in front
        // of the fogged ground or the sky's horizon, which have that colour too: not worth the
        // pixels. Taller things stand against the brighter sky above and stay.
        const Vector3 extents = WorldExtents(model, r->mesh->bounds());
        // The length of the extents is the radius of a sphere around the box, so the subtraction
        // gives the nearest the box can be. With fog ending at 100, a centre at 120 and radius 15
        // leave 105, which is hidden if the top is below the eye; radius 25 leaves 95 and stays.
        // Without fog the limit is infinite and nothing is hidden.
        const bool hiddenByFog =
            distance - glm::length(extents) > fogged && centre.y + extents.y < eye.y;
        // A negative determinant means the matrix reverses triangle winding. Scale (-1, 1, 1) does
        // so, while (-1, -1, 1) is only a rotation and does not.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        // Submeshes pair with materials by index; whichever list is longer has its surplus
        // ignored.
        const size_t n = std::min(gpu->subMeshes.size(), r->sharedMaterials.size());
        for (size_t i = 0; i < n; ++i) {
            if (!r->sharedMaterials[i] || gpu->subMeshes[i].count == 0) continue;
            const GlMaterialState& m = materials.StateOf(*r->sharedMaterials[i]);
            // Decided per material rather than per renderer, since a surface without fog never
            // fades into the fog colour and one renderer can mix both sorts.
            if (hiddenByFog && !(m.flags & GlShaders::kNoFog)) continue;
            GlDrawItem item{gpu, gpu->subMeshes[i], model, &m, distance, mirrored, 0};
            (m.blended ? m_blended : m_opaque).push_back(item);
        }
    }
    // Opaque work is grouped by material and mesh so that copies of one piece draw as one
    // instanced batch (draw calls cost a software rasteriser dearly), and the batches go near
    // to far so the depth test spares hidden pixels; the sky goes last, behind everything.
    auto byBatch = [](const GlDrawItem& a, const GlDrawItem& b) {
        // The addresses serve only to bring equal items together. The order they give has no
        // meaning, and the stable sort below replaces it.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.range.start != b.range.start) return a.range.start < b.range.start;
        return a.mirrored < b.mirrored;
    };
    std::sort(m_opaque.begin(), m_opaque.end(), byBatch);
    for (size_t first = 0; first < m_opaque.size();) {
        size_t last = first + 1;
        float nearest = m_opaque[first].distance;
        while (last < m_opaque.size() && SameBatch(m_opaque[first], m_opaque[last]))
            nearest = std::min(nearest, m_opaque[last++].distance);
        // One shared distance keeps the batch together in the next sort: copies at 30, 12 and 50
        // all get 12.
        for (size_t i = first; i < last; ++i)
            m_opaque[i].batchDistance = nearest;
        first = last;
    }
    // Stability matters here: two batches at the same distance compare equal, and a sort that
    // mixed their items would break both into more draw calls.
    std::stable_sort(m_opaque.begin(), m_opaque.end(),
                     [](const GlDrawItem& a, const GlDrawItem& b) {
                         const bool skyA = a.material->flags & GlShaders::kNoFog;
                         const bool skyB = b.material->flags & GlShaders::kNoFog;
                         if (a.material->queue != b.material->queue)
                             return a.material->queue < b.material->queue;
                         // The sky goes last only within its own queue, as the queue is compared
                         // first.
                         if (skyA != skyB) return skyB;
                         return a.batchDistance < b.batchDistance;
                     });
    // Blending depends on order, so distance comes before grouping here; copies share a call only
    // when they happen to end up next to each other.
    std::sort(m_blended.begin(), m_blended.end(), [](const GlDrawItem& a, const GlDrawItem& b) {
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        return a.distance > b.distance;
    });
}

void GlDrawList::DrawOpaque(GlLitPrograms& lit, GlResources& resources, GlFrameStats& stats) {
    Draw(m_opaque, false, lit, resources, stats);
}

void GlDrawList::DrawBlended(GlLitPrograms& lit, GlResources& resources, GlFrameStats& stats) {
    Draw(m_blended, true, lit, resources, stats);
}

void GlDrawList::Draw(const std::vector<GlDrawItem>& items, bool blended, GlLitPrograms& lit,
                      GlResources& resources, GlFrameStats& stats) {
    if (items.empty()) return;
    if (!m_instanceVbo) glGenBuffers(1, &m_instanceVbo);
    // Every model matrix of the pass in one buffer, in draw order.
    m_instances.clear();
    // Item i has its matrix at index i, which lets a batch find its matrices from its position in
    // the list alone.
    for (const GlDrawItem& d : items)
        m_instances.push_back(d.model);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Matrix4x4)),
                 m_instances.data(), GL_STREAM_DRAW);
    const GlMaterialState* current = nullptr;
    // No material uses -1, so the first batch drawn always sets the culling state.
    int cull = -1;
    bool mirrored = false;
    glFrontFace(GL_CW);
    for (size_t first = 0; first < items.size();) {
        const GlDrawItem& d = items[first];
        size_t last = first + 1;
        while (last < items.size() && SameBatch(items[last], d))
            ++last;
        const GlMaterialState& m = *d.material;
        if (&m != current) {
            current = &m;
            GlProgram* p = lit.Use(m.flags);
            if (!p) {
                first = last;
                continue;
            }
            // Uniform values stay in the program object, so a variant shared by two materials
            // would keep the first one's values if any were left unset here.
            glUniform4f(p->Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(p->Uniform("uNewColor"), m.newColor.r, m.newColor.g, m.newColor.b,
                        m.newColor.a);
            glUniform2f(p->Uniform("uStrip"), m.strip.x, m.strip.y);
            glUniform4f(p->Uniform("uMainST"), m.mainST.x, m.mainST.y, m.mainST.z, m.mainST.w);
            glUniform1f(p->Uniform("uBumpScale"), m.bumpScale);
            SetColor3(p->Uniform("uEmission"), m.emission);
            glUniform1f(p->Uniform("uGloss"), m.gloss);
            glUniform1f(p->Uniform("uSpecular"), m.specular);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, resources.GetTexture(m.mainTex));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, resources.GetTexture(m.bumpMap));
            if (blended) {
                // Additive colour is summed and the target's alpha left alone. Otherwise alpha
                // builds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                if (m.additive)
                    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
            }
#ifdef GL_DEPTH_CLAMP
            // A sky larger than the far plane is flattened onto it rather than cut away.
            if (m.flags & GlShaders::kNoFog)
                glEnable(GL_DEPTH_CLAMP);
            else
                glDisable(GL_DEPTH_CLAMP);
#endif
        }
        if (m.cull != cull || d.mirrored != mirrored) {
            cull = m.cull;
            mirrored = d.mirrored;
            if (cull == 0)
                glDisable(GL_CULL_FACE);
            else {
                glEnable(GL_CULL_FACE);
                glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
            }
            // Flipping the front face cancels the mirrored winding, so the material's cull setting
            // removes the same side as on an unmirrored copy.
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        glBindVertexArray(d.mesh->vao);
        // glVertexAttribPointer records the array buffer bound at the time, so this bind must come
        // before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        // A matrix attribute fills four locations, one per column. The batch is chosen by moving
        // the pointers to its first matrix: first = 10 and c = 2 give 10 * 64 + 2 * 16 = 672
        // bytes.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(
                kInstanceMatrixLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                reinterpret_cast<void*>(first * sizeof(Matrix4x4) + c * sizeof(Vector4)));
        // The range starts at an index number but GL wants bytes: start 300 becomes offset 1200.
        glDrawElementsInstanced(
            GL_TRIANGLES, d.range.count, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(d.range.start) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(last - first));
        ++stats.drawCalls;
        // Counts every copy: 5 instances of 36 indices add 60 triangles.
        stats.triangles += static_cast<int>(last - first) * (d.range.count / 3);
        first = last;
    }
    // Unbound so that later buffer or attribute calls cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
#ifdef GL_DEPTH_CLAMP // not in OpenGL ES
    glDisable(GL_DEPTH_CLAMP);
#endif
    glFrontFace(GL_CW);
}
