#include "platform/backends/gl/gl_renderer.hpp"

#include "platform/backends/gl/gl_canvas.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui/text_mesh.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Objects up to this size across (metres) get a blob shadow of their own.
constexpr float kMaxShadowFootprint = 8.0f;
constexpr float kShadowStrength = 0.55f;
// Material caches unused this many frames are dropped.
constexpr int kKeepMaterialFrames = 120;

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Whether a box (in model space) lies wholly outside one side of the clip volume.
bool OutsideFrustum(const Matrix4x4& mvp, const Bounds& b) {
    const Vector3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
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

Bounds Union(const Bounds& a, const Bounds& b) {
    const Vector3 lo = glm::min(a.min(), b.min()), hi = glm::max(a.max(), b.max());
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

void SetMatrix(GLint loc, const Matrix4x4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetColor3(GLint loc, const Color& c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// 4x multisampling on a GPU. Mesa's software rasteriser takes a slower path for any
// multisampling, about twice the frame time, so there it is off unless LANERUSH_MSAA asks.
int ChooseSamples(GLint maxSamples) {
    int wanted = 4;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    if (Contains(name, "llvmpipe") || Contains(name, "softpipe") || Contains(name, "swrast"))
        wanted = 0;
    if (const char* env = std::getenv("LANERUSH_MSAA"); env && *env) wanted = std::atoi(env);
    return std::clamp(wanted, 0, static_cast<int>(maxSamples));
}

float QuantisedTextSize(float px) {
    static constexpr float kSteps[] = {8,  10, 12, 14, 16, 20, 24,  28,  32,
                                       40, 48, 56, 64, 80, 96, 112, 128, 160};
    for (float step : kSteps)
        if (px <= step * 1.1f) return step;
    return kSteps[std::size(kSteps) - 1];
}

struct TextVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
} // namespace

// What a material asks of the lit program, worked out once per material version.
struct GlRenderer::MaterialState {
    std::uint64_t version = 0;
    int lastUsed = 0;
    int flags = 0;
    Color color = Color::white();
    Color newColor = Color::white();
    Vector2 strip{0, 0};
    Vector4 mainST{1, 1, 0, 0};
    const Texture* mainTex = nullptr;
    const Texture* bumpMap = nullptr;
    float bumpScale = 1.0f;
    Color emission = Color::black();
    float gloss = 0.2f;
    float specular = 0.1f;
    bool blended = false;
    bool additive = false;
    bool castsShadow = true;
    int cull = 2; // 0 none, 1 front, 2 back
    int queue = RenderQueue::Geometry;
};

struct GlRenderer::DrawItem {
    const GpuMesh* mesh;
    GpuMesh::Range range;
    Matrix4x4 model;
    const MaterialState* material;
    float distance;
    bool mirrored;
    float batchDistance = 0; // the nearest of its batch
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    GlResources::FreeTarget(m_screen);
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_textVao) glDeleteVertexArrays(1, &m_textVao);
    if (m_textVbo) glDeleteBuffers(1, &m_textVbo);
    if (m_shadowVbo) glDeleteBuffers(1, &m_shadowVbo);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (Renderers::Current() == this) Renderers::Set(nullptr);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string* error) {
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available";
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_resources = std::make_unique<GlResources>(ChooseSamples(maxSamples));
    // Without multisampling the scene goes straight into the window, if it has a depth buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthType = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    GLint depthBits = 0;
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    m_direct = m_resources->samples() == 0 && depthBits >= 16;
    std::string why;
    // The plainest lit variant is built now, so a driver that cannot compile the family
    // says so at start rather than mid-game.
    if (!Lit(0, &why) ||
        !m_shadow.Build(GlShaders::kShadowVertex, GlShaders::kShadowFragment, &why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }
    m_canvas = std::make_unique<GlCanvas>(*m_resources);
    if (!m_canvas->Init(&why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }

    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadVbo);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Each blob's centre, softness and half size come per instance.
    glGenBuffers(1, &m_shadowVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glGenBuffers(1, &m_instanceVbo);

    glGenVertexArrays(1, &m_textVao);
    glGenBuffers(1, &m_textVbo);
    glBindVertexArray(m_textVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_textVbo);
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
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kInstanceMatrixLocation + c);
        glVertexAttribDivisor(kInstanceMatrixLocation + c, 1);
    }
    glBindVertexArray(0);
    return true;
}

void GlRenderer::Finish() {
    glFinish();
}

int GlRenderer::samples() const {
    return m_resources->samples();
}

const std::string& GlRenderer::fontError() const {
    return m_canvas->fontError();
}

const GlRenderer::MaterialState& GlRenderer::StateOf(const Material& m) {
    auto& slot = m_materials[&m];
    if (!slot) slot = std::make_unique<MaterialState>();
    MaterialState& s = *slot;
    s.lastUsed = m_frame;
    if (s.version == m.version()) return s;
    s = MaterialState{};
    s.version = m.version();
    s.lastUsed = m_frame;
    const std::string& shader = m.shaderName();
    s.color = m.HasProperty("_Color") ? m.GetColor("_Color") : Color::white();
    if (m.HasProperty("_StripPointZMin") || m.HasProperty("_StripPointZMax")) {
        s.flags |= GlShaders::kPaintSweep;
        s.newColor = m.HasProperty("_NewColor") ? m.GetColor("_NewColor") : s.color;
        s.strip = {m.GetFloat("_StripPointZMin"), m.GetFloat("_StripPointZMax")};
        if (s.strip.x > s.strip.y) std::swap(s.strip.x, s.strip.y);
    }
    if (auto tex = m.mainTexture()) {
        s.flags |= GlShaders::kMainTex;
        s.mainTex = tex.get();
    }
    const Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    s.mainST = {scale.x, scale.y, offset.x, offset.y};
    if (m.IsKeywordEnabled("_NORMALMAP"))
        if (auto bump = m.GetTexture("_BumpMap")) {
            s.flags |= GlShaders::kNormalMap;
            s.bumpMap = bump.get();
            s.bumpScale = m.HasProperty("_BumpScale") ? m.GetFloat("_BumpScale") : 1.0f;
        }
    if (m.IsKeywordEnabled("_EMISSION")) {
        s.flags |= GlShaders::kEmission;
        s.emission = m.GetColor("_EmissionColor");
    }
    if (m.HasProperty("_Glossiness")) s.gloss = Mathf::Clamp01(m.GetFloat("_Glossiness"));
    // Matte surfaces (most of the ground and the road) skip the highlight altogether.
    s.specular = 0.7f * s.gloss * s.gloss + 0.3f * Mathf::Clamp01(m.GetFloat("_Metallic"));
    if (s.specular >= 0.02f) s.flags |= GlShaders::kSpecular;
    if (Contains(shader, "Unlit") || Contains(shader, "Sky")) s.flags |= GlShaders::kUnlit;
    if (Contains(shader, "Sky")) s.flags |= GlShaders::kNoFog;
    s.additive = Contains(shader, "Additive");
    if (s.additive) s.flags |= GlShaders::kAdditive | GlShaders::kUnlit;
    s.queue = m.renderQueue();
    s.blended = m.isTransparent() || s.additive;
    if (s.blended) s.flags |= GlShaders::kBlended;
    s.castsShadow = !s.blended && !(s.flags & GlShaders::kUnlit);
    if (m.HasProperty("_Cull")) s.cull = Mathf::Clamp(static_cast<int>(m.GetFloat("_Cull")), 0, 2);
    return s;
}

void GlRenderer::CollectDraws(const Camera& camera, const Matrix4x4& viewProj, const Vector3& eye) {
    m_opaque.clear();
    m_blended.clear();
    for (MeshRenderer* r : m_renderers) {
        if (!r->enabled() || !r->mesh || !camera.DrawsLayer(r->gameObject()->layer())) continue;
        const GpuMesh* gpu = m_resources->GetMesh(*r->mesh);
        if (!gpu) continue;
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        if (OutsideFrustum(viewProj * model, r->mesh->bounds())) continue;
        const Vector3 centre = Vector3(model * Vector4(r->mesh->bounds().center, 1.0f));
        const float distance = glm::length(centre - eye);
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const size_t n = std::min(gpu->subMeshes.size(), r->sharedMaterials.size());
        for (size_t i = 0; i < n; ++i) {
            if (!r->sharedMaterials[i] || gpu->subMeshes[i].count == 0) continue;
            const MaterialState& m = StateOf(*r->sharedMaterials[i]);
            DrawItem item{gpu, gpu->subMeshes[i], model, &m, distance, mirrored, 0};
            (m.blended ? m_blended : m_opaque).push_back(item);
        }
    }
    // Opaque work is grouped by material and mesh so that copies of one piece draw as one
    // instanced batch (draw calls cost a software rasteriser dearly), and the batches go near
    // to far so the depth test spares hidden pixels; the sky goes last, behind everything.
    auto sameBatch = [](const DrawItem& a, const DrawItem& b) {
        return a.material == b.material && a.mesh == b.mesh && a.range.start == b.range.start &&
               a.range.count == b.range.count && a.mirrored == b.mirrored;
    };
    auto byBatch = [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.range.start != b.range.start) return a.range.start < b.range.start;
        return a.mirrored < b.mirrored;
    };
    std::sort(m_opaque.begin(), m_opaque.end(), byBatch);
    for (size_t first = 0; first < m_opaque.size();) {
        size_t last = first + 1;
        float nearest = m_opaque[first].distance;
        while (last < m_opaque.size() && sameBatch(m_opaque[first], m_opaque[last]))
            nearest = std::min(nearest, m_opaque[last++].distance);
        for (size_t i = first; i < last; ++i)
            m_opaque[i].batchDistance = nearest;
        first = last;
    }
    std::stable_sort(m_opaque.begin(), m_opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool skyA = a.material->flags & GlShaders::kNoFog;
        const bool skyB = b.material->flags & GlShaders::kNoFog;
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        if (skyA != skyB) return skyB;
        return a.batchDistance < b.batchDistance;
    });
    std::sort(m_blended.begin(), m_blended.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        return a.distance > b.distance;
    });
}

GlProgram* GlRenderer::Lit(int flags, std::string* error) {
    auto& slot = m_litVariants[flags];
    if (!slot.program) {
        auto program = std::make_unique<GlProgram>();
        std::string why;
        if (!program->Build(GlShaders::kLitVertex, GlShaders::LitFragmentFor(flags).c_str(),
                            &why)) {
            if (error) *error = why;
            return nullptr;
        }
        program->Use();
        glUniform1i(program->Uniform("uMainTex"), 0);
        glUniform1i(program->Uniform("uBumpMap"), 1);
        slot.program = std::move(program);
    }
    return slot.program.get();
}

GlProgram* GlRenderer::UseLit(int flags) {
    GlProgram* p = Lit(flags, nullptr);
    if (!p) return nullptr;
    p->Use();
    // The camera's values go to each variant once per pass, when it is first used.
    auto& slot = m_litVariants[flags];
    if (slot.pass != m_pass) {
        slot.pass = m_pass;
        SetMatrix(p->Uniform("uViewProj"), m_viewProj);
        glUniform3f(p->Uniform("uCameraPos"), m_eye.x, m_eye.y, m_eye.z);
        glUniform3f(p->Uniform("uSunDir"), m_sun.direction.x, m_sun.direction.y, m_sun.direction.z);
        glUniform3f(p->Uniform("uSunColor"), m_sun.color.x, m_sun.color.y, m_sun.color.z);
        SetColor3(p->Uniform("uAmbient"), RenderSettings::ambientLight);
        SetColor3(p->Uniform("uFogColor"), RenderSettings::fogColor);
        glUniform3f(p->Uniform("uFog"), RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance, RenderSettings::fog ? 1.0f : 0.0f);
    }
    return p;
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, bool blended) {
    if (items.empty()) return;
    // Every model matrix of the pass in one buffer, in draw order.
    m_instances.clear();
    for (const DrawItem& d : items)
        m_instances.push_back(d.model);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Matrix4x4)),
                 m_instances.data(), GL_STREAM_DRAW);
    const MaterialState* current = nullptr;
    int cull = -1;
    bool mirrored = false;
    glFrontFace(GL_CW);
    for (size_t first = 0; first < items.size();) {
        const DrawItem& d = items[first];
        size_t last = first + 1;
        while (last < items.size() && items[last].mesh == d.mesh &&
               items[last].material == d.material && items[last].range.start == d.range.start &&
               items[last].range.count == d.range.count && items[last].mirrored == d.mirrored)
            ++last;
        const MaterialState& m = *d.material;
        if (&m != current) {
            current = &m;
            GlProgram* p = UseLit(m.flags);
            if (!p) {
                first = last;
                continue;
            }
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
            glBindTexture(GL_TEXTURE_2D, m_resources->GetTexture(m.mainTex));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m_resources->GetTexture(m.bumpMap));
            if (blended) {
                if (m.additive)
                    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
            }
            // A sky larger than the far plane is flattened onto it rather than cut away.
            if (m.flags & GlShaders::kNoFog)
                glEnable(GL_DEPTH_CLAMP);
            else
                glDisable(GL_DEPTH_CLAMP);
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
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        glBindVertexArray(d.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(
                kInstanceMatrixLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                reinterpret_cast<void*>(first * sizeof(Matrix4x4) + c * sizeof(Vector4)));
        glDrawElementsInstanced(
            GL_TRIANGLES, d.range.count, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(d.range.start) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(last - first));
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<int>(last - first) * (d.range.count / 3);
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_CLAMP);
    glFrontFace(GL_CW);
}

void GlRenderer::DrawShadows(const Camera& camera, const Matrix4x4& viewProj) {
    // One blob per compact object: casters are grouped under their highest ancestor whose
    // casters together still fit the footprint, so a car's body, cabin and wheels share one.
    std::unordered_map<const Transform*, Bounds> subtree;
    std::vector<std::pair<const Transform*, Bounds>> casters;
    for (MeshRenderer* r : m_renderers) {
        if (!r->enabled() || !r->castShadows || !r->mesh || r->sharedMaterials.empty() ||
            !r->sharedMaterials[0] || !camera.DrawsLayer(r->gameObject()->layer()))
            continue;
        if (!StateOf(*r->sharedMaterials[0]).castsShadow || r->mesh->vertexCount() == 0) continue;
        const Bounds b = r->bounds();
        if (b.size().x > kMaxShadowFootprint || b.size().z > kMaxShadowFootprint) continue;
        casters.emplace_back(r->transform(), b);
        for (const Transform* t = r->transform(); t; t = t->parent()) {
            auto [it, added] = subtree.try_emplace(t, b);
            if (!added) it->second = Union(it->second, b);
        }
    }
    std::unordered_map<const Transform*, bool> groups;
    for (const auto& [t, b] : casters) {
        const Transform* group = t;
        for (const Transform* up = t->parent(); up; up = up->parent()) {
            const Vector3 size = subtree[up].size();
            if (size.x > kMaxShadowFootprint || size.z > kMaxShadowFootprint) break;
            group = up;
        }
        groups[group] = true;
    }
    if (groups.empty()) return;

    struct Blob {
        float centre[3], softness, half[2];
    };
    std::vector<Blob> blobs;
    for (const auto& [t, _] : groups) {
        const Bounds& b = subtree[t];
        const float soft = 0.15f + 0.25f * std::min(b.extents.x, b.extents.z);
        blobs.push_back({{b.center.x, b.min().y + 0.02f, b.center.z},
                         soft,
                         {b.extents.x + soft * 0.6f, b.extents.z + soft * 0.6f}});
    }
    m_shadow.Use();
    SetMatrix(m_shadow.Uniform("uViewProj"), viewProj);
    glUniform1f(m_shadow.Uniform("uStrength"), kShadowStrength);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(Blob)),
                 blobs.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
    ++m_stats.drawCalls;
    m_stats.shadows += static_cast<int>(blobs.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::DrawTextMeshes(const Camera& camera, const Vector3& eye) {
    const FontFace* regular = m_canvas->fonts().regular();
    if (!regular) return;
    std::vector<TextVertex> vertices;
    GlyphAtlas& atlas = m_canvas->atlas();
    const float pixelsPerUnitAtOne =
        camera.orthographic ? camera.pixelRect().height / (2.0f * camera.orthographicSize)
                            : camera.pixelRect().height /
                                  (2.0f * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
    struct Run {
        Matrix4x4 model;
        size_t first, count;
    };
    std::vector<Run> runs;
    for (TextMesh* tm : m_texts) {
        if (!tm->enabled() || tm->text.empty() || !camera.DrawsLayer(tm->gameObject()->layer()))
            continue;
        const FontFace& face = tm->bold ? *m_canvas->fonts().bold() : *regular;
        const Matrix4x4 model = tm->transform()->localToWorldMatrix();
        const float em = tm->characterSize * (tm->fontSize > 0 ? tm->fontSize : 10) / 10.0f;
        const Vector3 pos = Vector3(model[3]);
        const float scale = glm::length(Vector3(model[1]));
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
        const int a = static_cast<int>(tm->anchor);
        const float ax = (a % 3) * 0.5f * size.width, ay = (2 - a / 3) * 0.5f * size.height;
        const float unit = em / std::round(px);
        const Color c = tm->color;
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255),
                                      static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255)};
        const size_t first = vertices.size();
        const float inv = 1.0f / static_cast<float>(atlas.size());
        for (const GlyphQuad& q : quads) {
            const float xs[2] = {(q.x0 - ax) * unit, (q.x1 - ax) * unit};
            const float ys[2] = {(q.y0 - ay) * unit, (q.y1 - ay) * unit};
            const float us[2] = {q.u0 * inv, q.u1 * inv};
            const float vs[2] = {q.v0 * inv, q.v1 * inv};
            const int order[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
            for (const auto& o : order) {
                TextVertex v{{xs[o[0]], ys[o[1]], 0},
                             {0, 0, -1},
                             {us[o[0]], vs[o[1]]},
                             {rgba[0], rgba[1], rgba[2], rgba[3]}};
                vertices.push_back(v);
            }
        }
        if (vertices.size() > first) runs.push_back({model, first, vertices.size() - first});
    }
    if (runs.empty()) return;
    m_canvas->UploadAtlas();
    glBindVertexArray(m_textVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_textVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    GlProgram* p = UseLit(GlShaders::kMainTex | GlShaders::kUnlit | GlShaders::kAtlasText |
                          GlShaders::kBlended);
    if (!p) return;
    glUniform4f(p->Uniform("uColor"), 1, 1, 1, 1);
    glUniform4f(p->Uniform("uMainST"), 1, 1, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_canvas->atlasTexture());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Each text's matrix is one instance, as for meshes.
    m_instances.clear();
    for (const Run& run : runs)
        m_instances.push_back(run.model);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Matrix4x4)),
                 m_instances.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < runs.size(); ++i) {
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(
                kInstanceMatrixLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                reinterpret_cast<void*>(i * sizeof(Matrix4x4) + c * sizeof(Vector4)));
        glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(runs[i].first),
                              static_cast<GLsizei>(runs[i].count), 1);
        ++m_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::DrawCamera(Camera& camera, GpuTarget& target) {
    Scene* scene = camera.gameObject() ? camera.gameObject()->scene() : nullptr;
    if (!scene) return;
    ++m_stats.cameras;
    glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
    const Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w, h);
    // A full-target clear is the fast kind; only a part of the target needs the scissor.
    if (x == 0 && y == 0 && w == target.width && h == target.height) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    Gather(*scene);
    // The sun: the brightest directional light.
    m_sun = Sun{};
    float best = -1.0f;
    for (Light* l : m_lights) {
        if (!l->enabled() || l->type != LightType::Directional || l->intensity <= best) continue;
        best = l->intensity;
        m_sun.direction = glm::normalize(l->transform()->forward());
        m_sun.color = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }

    const Matrix4x4 view = camera.worldToCameraMatrix();
    // The engine's camera space and clip space are left-handed with depth -1 at the near
    // plane, which is also what GL's normalised device space is: no change of axes is needed,
    // only clockwise front faces (set where the meshes are drawn).
    const Matrix4x4 viewProj = camera.projectionMatrix() * view;
    const Vector3 eye = camera.transform()->position();
    CollectDraws(camera, viewProj, eye);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    ++m_pass;
    m_viewProj = viewProj;
    m_eye = eye;
    DrawItems(m_opaque, false);
    DrawShadows(camera, viewProj);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(m_blended, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawTextMeshes(camera, eye);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::Gather(const Scene& scene) {
    // One walk over the scene for every kind the cameras draw.
    m_renderers.clear();
    m_lights.clear();
    m_texts.clear();
    for (const auto& obj : scene.objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->components()) {
            if (c->m_destroyed) continue;
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get()))
                m_renderers.push_back(r);
            else if (auto* l = dynamic_cast<Light*>(c.get()))
                m_lights.push_back(l);
            else if (auto* t = dynamic_cast<TextMesh*>(c.get()))
                m_texts.push_back(t);
        }
    }
}

GpuTarget& GlRenderer::ScreenTarget() {
    const int w = Screen::width(), h = Screen::height();
    if (m_direct) {
        // The window's own framebuffer, drawn into with no copy in between.
        m_window = GpuTarget{};
        m_window.width = w;
        m_window.height = h;
        return m_window;
    }
    if (m_screen.width != w || m_screen.height != h || !m_screen.resolveFbo)
        GlResources::MakeTarget(m_screen, w, h, m_resources->samples());
    return m_screen;
}

void GlRenderer::CopyToWindow(const GpuTarget& screen) {
    if (&screen == &m_window) return;
    // Also resolves the multisampled picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.DrawFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, screen.width, screen.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderer::RenderFrame(Scene& scene) {
    m_stats = {};
    m_canvas->BeginFrame();
    GpuTarget& screen = ScreenTarget();
    const auto cameras = Camera::InDrawOrder(scene);
    // Clearing is not free on a software rasteriser: skip it when the first camera on the
    // screen clears all of it anyway.
    bool covered = false;
    for (const Camera* c : cameras) {
        if (c->targetTexture) continue;
        covered = (c->clearFlags == CameraClearFlags::SolidColor ||
                   c->clearFlags == CameraClearFlags::Skybox) &&
                  c->rect == Rect(0, 0, 1, 1);
        break;
    }
    if (!covered) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen.DrawFramebuffer());
        glViewport(0, 0, screen.width, screen.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (Camera* camera : cameras) {
        if (camera->targetTexture) {
            GpuTarget& t = m_resources->GetTarget(*camera->targetTexture);
            DrawCamera(*camera, t);
            t.Resolve();
        } else {
            DrawCamera(*camera, screen);
        }
    }
    // The interface goes onto the single-sampled window: its shapes smooth their own edges,
    // so multisampling them would only cost time.
    CopyToWindow(screen);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
    m_canvas->Draw(scene, screen.width, screen.height, m_stats.drawCalls);
    m_screenDrawn = true;
    m_screenWidth = screen.width;
    m_screenHeight = screen.height;

    m_resources->EndFrame();
    ++m_frame;
    for (auto it = m_materials.begin(); it != m_materials.end();)
        it = m_frame - it->second->lastUsed > kKeepMaterialFrames ? m_materials.erase(it)
                                                                  : std::next(it);
}

void GlRenderer::RenderCamera(Camera& camera) {
    if (camera.targetTexture) {
        GpuTarget& t = m_resources->GetTarget(*camera.targetTexture);
        DrawCamera(camera, t);
        t.Resolve();
    } else {
        GpuTarget& screen = ScreenTarget();
        DrawCamera(camera, screen);
        CopyToWindow(screen);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {
// Reads a framebuffer's colour, bottom row first.
std::vector<std::uint8_t> ReadRgba(GLuint fbo, int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}
} // namespace

void GlRenderer::ReadBack(const RenderTexture& source, Texture2D& into) {
    GpuTarget& t = m_resources->GetTarget(source);
    const auto pixels = ReadRgba(t.resolveFbo, t.width, t.height);
    const int w = std::min(t.width, into.width()), h = std::min(t.height, into.height());
    const int bpp = into.bytesPerPixel();
    auto& raw = into.rawData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* src = &pixels[(static_cast<size_t>(y) * t.width + x) * 4];
            std::memcpy(&raw[(static_cast<size_t>(y) * into.width() + x) * bpp], src,
                        static_cast<size_t>(bpp));
        }
    into.Apply();
}

std::shared_ptr<Texture2D> GlRenderer::CaptureScreen() {
    if (!m_screenDrawn) return nullptr;
    const auto pixels = ReadRgba(0, m_screenWidth, m_screenHeight);
    return Texture2D::LoadFromRGBA(m_screenWidth, m_screenHeight, pixels, false, false);
}

RgbaImage GlRenderer::ReadScreen() {
    RgbaImage image;
    if (!m_screenDrawn) return image;
    image.width = m_screenWidth;
    image.height = m_screenHeight;
    image.pixels = ReadRgba(0, m_screenWidth, m_screenHeight);
    image.FlipRows();
    // The picture is opaque whatever alpha the cameras cleared to.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}
