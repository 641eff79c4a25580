/*
 * Lays out the visible texts into one shared vertex list in local units, then draws them one call
 * at a time with their own matrices. Init must run once before Draw. Within Draw the layout of all
 * texts comes before the atlas upload, since LayoutText works on the atlas whose texture the draw
 * calls sample. Texts are drawn in the order of the given list, so that order decides how
 * overlapping ones blend. Nothing is kept between frames but the GL objects and the storage of the
 * instance list.
 */
#include "platform/backends/gl/gl_text_mesh_pass.hpp"

#include "platform/backends/gl/gl_canvas.hpp"
#include "platform/backends/gl/gl_lit_programs.hpp"
#include "platform/backends/gl/gl_resources.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui/text_mesh.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {
// Takes the first step that is at most about 10% too small: 17 gives 16, since 16 reaches to 17.6,
// while 18 gives 20. Anything small becomes 8, and anything past the last step stays at 160 and is
// magnified when drawn.
float QuantisedTextSize(float px) {
    static constexpr float kSteps[] = {8,  10, 12, 14, 16, 20, 24,  28,  32,
                                       40, 48, 56, 64, 80, 96, 112, 128, 160};
    for (float step : kSteps)
        if (px <= step * 1.1f) return step;
    return kSteps[std::size(kSteps) - 1];
}

// One interleaved vertex; Init reads the offsets from this struct. The colour bytes are
// normalised, so the shader receives them as 0 to 1.
struct TextVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
} // namespace

GlTextMeshPass::~GlTextMeshPass() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
}

void GlTextMeshPass::Init() {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_instanceVbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(TextVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TextVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TextVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(TextVertex, color)));
    // A matrix attribute takes four consecutive locations, one per column. Their pointers are not
    // set here because Draw aims them anew for each text.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kInstanceMatrixLocation + c);
        glVertexAttribDivisor(kInstanceMatrixLocation + c, 1);
    }
    glBindVertexArray(0);
}

void GlTextMeshPass::Draw(const std::vector<TextMesh*>& texts, const Camera& camera,
                          const Vector3& eye, GlCanvas& canvas, GlLitPrograms& lit,
                          GlFrameStats& stats) {
    const FontFace* regular = canvas.fonts().regular();
    if (!regular) return;
    std::vector<TextVertex> vertices;
    GlyphAtlas& atlas = canvas.atlas();
    // Pixels covered by one world unit at distance 1. With a height of 1080, a 60 degree field of
    // view gives about 935; an orthographic size of 5 gives 108 at any distance.
    const float pixelsPerUnitAtOne =
        camera.orthographic ? camera.pixelRect().height / (2.0f * camera.orthographicSize)
                            : camera.pixelRect().height /
                                  (2.0f * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
    // A slice of the shared vertex list and the matrix that places it in the world.
    struct Run {
        Matrix4x4 model;
        size_t first, count;
    };
    std::vector<Run> runs;
    for (TextMesh* tm : texts) {
        if (!tm->enabled() || tm->text.empty() || !camera.DrawsLayer(tm->gameObject()->layer()))
            continue;
        const FontFace& face = tm->bold ? *canvas.fonts().bold() : *regular;
        const Matrix4x4 model = tm->transform()->localToWorldMatrix();
        // Height of the em in local units, before the transform's scale. A fontSize of zero or
        // less counts as 10, so characterSize 1 then gives 1 unit, and fontSize 20 gives 2.
        const float em = tm->characterSize * (tm->fontSize > 0 ? tm->fontSize : 10) / 10.0f;
        const Vector3 pos = Vector3(model[3]);
        // The length of the matrix's y column, so vertical scale alone decides the raster size.
        const float scale = glm::length(Vector3(model[1]));
        // The lower bound keeps the division below finite when the camera sits on the text.
        // Orthographic size does not depend on distance, hence the constant 1.
        const float distance = camera.orthographic ? 1.0f : std::max(0.1f, glm::length(pos - eye));
        // Rasterised at about the size it covers on screen, so it stays sharp; the sizes come
        // in steps so a moving text does not fill the atlas with every size on its way.
        const float px = QuantisedTextSize(em * scale * pixelsPerUnitAtOne / distance);
        TextStyle style;
        style.pixelSize = px;
        style.lineSpacing = tm->lineSpacing;
        style.wrap = false;
        style.hAlign = static_cast<int>(tm->alignment);
        const TextExtent size = MeasureText(tm->text, face, style);
        const auto quads = LayoutText(tm->text, face, style, 0, 0, size.width, size.height, atlas);
        // The anchor value counts in rows of three: the remainder picks the column and the
        // quotient the row. 0 gives the offset (0, height), 4 the middle of the text and 8 (width,
        // 0); subtracting it puts that point at the local origin.
        const int a = static_cast<int>(tm->anchor);
        const float ax = (a % 3) * 0.5f * size.width, ay = (2 - a / 3) * 0.5f * size.height;
        // Converts layout pixels to local units. At em 1 and 48 pixels a pixel is 1/48 unit, so
        // changing the raster step alters the sharpness but not the nominal size in the world.
        const float unit = em / std::round(px);
        const Color c = tm->color;
        // Clamped first, because converting a float outside the byte's range is undefined. 0.5
        // becomes 127.
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255)};
        const size_t first = vertices.size();
        // Scales atlas pixels to 0 to 1 texture coordinates, with the same factor for both axes.
        const float inv = 1.0f / static_cast<float>(atlas.size());
        for (const GlyphQuad& q : quads) {
            const float xs[2] = {(q.x0 - ax) * unit, (q.x1 - ax) * unit};
            const float ys[2] = {(q.y0 - ay) * unit, (q.y1 - ay) * unit};
            const float us[2] = {q.u0 * inv, q.u1 * inv};
            const float vs[2] = {q.v0 * inv, q.v1 * inv};
            // Index pairs into xs/us and ys/vs: two triangles that share the diagonal from (0,0)
            // to (1,1).
            const int order[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
            for (const auto& o : order) {
                TextVertex v{{xs[o[0]], ys[o[1]], 0},
                             {0, 0, -1},
                             {us[o[0]], vs[o[1]]},
                             {rgba[0], rgba[1], rgba[2], rgba[3]}};
                vertices.push_back(v);
            }
        }
        // A text that yields no quads gets no run, so it costs no draw call.
        if (vertices.size() > first) runs.push_back({model, first, vertices.size() - first});
    }
    if (runs.empty()) return;
    // Has to follow the layout loop, so that the texture holds the glyphs this frame's texts asked
    // for.
    canvas.UploadAtlas();
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    GlProgram* p = lit.Use(GlShaders::kMainTex | GlShaders::kUnlit | GlShaders::kAtlasText |
                           GlShaders::kBlended);
    // Tested before blending and depth writes are touched, so leaving here does not change them.
    if (!p) return;
    // Neutral values: the tint is already in the vertex colours and the texture coordinates are
    // final.
    glUniform4f(p->Uniform("uColor"), 1, 1, 1, 1);
    glUniform4f(p->Uniform("uMainST"), 1, 1, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, canvas.atlasTexture());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha builds up as coverage instead of being squared: 0.5 drawn over 0.5 leaves 0.75 in the
    // target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Each text's matrix is one instance, as for meshes.
    m_instances.clear();
    for (const Run& run : runs)
        m_instances.push_back(run.model);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Matrix4x4)),
                 m_instances.data(), GL_STREAM_DRAW);
    // The pointers are moved to matrix i instead of using a base instance: column 1 of text 2
    // starts at byte 2 * 64 + 16 = 144. glVertexAttribPointer records the buffer bound at that
    // moment, so m_instanceVbo must stay bound throughout the loop.
    for (size_t i = 0; i < runs.size(); ++i) {
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(
                kInstanceMatrixLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                reinterpret_cast<void*>(i * sizeof(Matrix4x4) + c * sizeof(Vector4)));
        glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(runs[i].first),
                              static_cast<GLsizei>(runs[i].count), 1);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
