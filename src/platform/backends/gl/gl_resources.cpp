/*
 * Turns meshes and pictures from main memory into GL objects, and builds the framebuffers that
 * cameras draw into. Mesh and texture lookups compare the stored version with the source's and
 * upload again when they differ; target lookups compare sizes instead. Each lookup stamps its
 * entry with the frame counter, which EndFrame advances before it drops entries whose stamp is too
 * old, so a returned pointer or reference holds good until then. New drawing in a multisampled
 * target reaches its texture when Resolve runs. All of this, the destructor included, needs the GL
 * context to be current.
 */
#include "platform/backends/gl/gl_resources.hpp"

#include "platform/render/mesh.hpp"
#include "platform/render/texture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
// Copies unused for this many frames are freed; a render target's picture exists only on the
// GPU, so it is kept longer.
constexpr int kKeepFrames = 300;
// Dropping a target loses its picture: the next GetTarget makes a new one, cleared to transparent
// black, whereas a mesh or texture is simply uploaded again.
constexpr int kKeepTargetFrames = 3600;

// The interleaved layout of the vertex buffer, 12 + 12 + 8 + 4 = 36 bytes a vertex. The attribute
// pointers in UploadMesh take their offsets from these fields, and their component counts and
// types must be changed along with them.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
// Without the clamp the cast could overflow a byte.
std::uint8_t Byte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Zeroing the names makes a second call harmless and lets UploadMesh see that it must generate new
// ones.
void FreeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}

// The next mip level of a picture: each pixel the mean of the (up to) four below it.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int w, int h, int bpp) {
    // Rounds down but stops at 1, the size GL expects of each next level: 5 x 3 becomes 2 x 1.
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<size_t>(hw) * hh * bpp);
    for (int y = 0; y < hh; ++y) {
        // The clamp matters when a side is already 1: both rows are then row 0, counted twice, so
        // the divisor can stay 4. With an odd side above 1 the last row or column is not read.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < bpp; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * bpp + c]);
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest instead of down: 1 + 2 + 2 + 2 = 7 gives 9 / 4 = 2,
                // where 7 / 4 would give 1 and darken each level a little more.
                out[(static_cast<size_t>(y) * hw + x) * bpp + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

// Rebuilds the whole GPU copy from the source. The version is stored before the validity check, so
// a mesh that cannot be drawn is not tried again on each lookup, only once its version changes.
void UploadMesh(const Mesh& source, GpuMesh& gpu) {
    gpu.version = source.version();
    gpu.valid = source.IsValid() && source.vertexCount() > 0;
    gpu.subMeshes.clear();
    if (!gpu.valid) return;

    // Normals are needed for light; a mesh without them gets them computed here.
    Mesh withNormals;
    // The source is const, so the computed normals live in a local mesh that must outlast the
    // vertex loop below, which reads them by reference.
    if (source.normals().empty()) {
        withNormals.SetVertices(source.vertices());
        withNormals.SetTriangles(source.triangles());
        withNormals.RecalculateNormals();
    }
    const auto& pos = source.vertices();
    const auto& nrm = source.normals().empty() ? withNormals.normals() : source.normals();
    const auto& uv = source.uv();
    const auto& col = source.colors();
    std::vector<Vertex> vertices(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        Vertex& v = vertices[i];
        std::memcpy(v.position, &pos[i], sizeof v.position);
        // Vertices beyond the end of the normal list point straight up, so a short list is not
        // read past its end.
        const Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0, 1, 0);
        std::memcpy(v.normal, &n, sizeof v.normal);
        const Vector2 t = uv.empty() ? Vector2(0, 0) : uv[i];
        std::memcpy(v.uv, &t, sizeof v.uv);
        const Color c = col.empty() ? Color::white() : col[i];
        v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b),
        v.color[3] = Byte(c.a);
    }
    // Later uploads reuse the same three names; glBufferData replaces the old storage, whatever
    // the new size.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const auto& idx = source.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the bytes 0..255 back to 0..1, so the shader sees 255 as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The model matrix comes per instance; where it is read from is set for each batch.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceMatrixLocation + i);
        // A mat4 attribute fills four locations, one column each, here 4 to 7. Divisor 1 moves on
        // once per instance rather than once per vertex.
        glVertexAttribDivisor(kInstanceMatrixLocation + i, 1);
    }
    glBindVertexArray(0);

    // Ranges count indices, not bytes; a draw call's byte offset is start times 4, as the indices
    // are 32-bit.
    for (int i = 0; i < source.subMeshCount(); ++i) {
        const auto sm = source.GetSubMesh(i);
        gpu.subMeshes.push_back(
            {static_cast<GLsizei>(sm.indexStart), static_cast<GLsizei>(sm.indexCount)});
    }
}
} // namespace

// Source and destination rectangles must be equal, since a multisample blit cannot scale. It
// leaves drawFbo bound for reading and resolveFbo for drawing, so later drawing needs its own
// framebuffer bound again.
void GpuTarget::Resolve() const {
    if (samples <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GlResources::~GlResources() {
    for (auto& [_, m] : m_meshes)
        FreeMesh(m);
    for (auto& [_, t] : m_textures)
        glDeleteTextures(1, &t.id);
    for (auto& [_, t] : m_targets)
        FreeTarget(t);
}

// A new entry starts at version 0 and is filled by the version test. The map keeps its elements in
// place when it grows, so the returned pointer survives further lookups.
const GpuMesh* GlResources::GetMesh(const Mesh& mesh) {
    GpuMesh& gpu = m_meshes[&mesh];
    if (gpu.version != mesh.version()) UploadMesh(mesh, gpu);
    gpu.lastUsed = m_frame;
    return gpu.valid ? &gpu : nullptr;
}

void GlResources::Upload(const Texture2D& tex, GpuTexture& gpu) {
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are tightly packed. An RGB24 picture 3 pixels wide has 9-byte rows, while GL's default
    // alignment of 4 would step 12 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgb = tex.format() == TextureFormat::RGB24;
    const GLint internal = rgb ? GL_RGB8 : GL_RGBA8;
    const GLenum format = rgb ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, tex.width(), tex.height(), 0, format, GL_UNSIGNED_BYTE,
                 tex.rawData().data());
    gpu.mips = tex.mipChain();
    if (gpu.mips) {
        // Made here rather than by glGenerateMipmap: the software rasteriser compiles a blit
        // program for that on first use, a tenth of a second before the first frame.
        std::vector<std::uint8_t> level = tex.rawData();
        int w = tex.width(), h = tex.height();
        // Runs until both sides are 1, because a texture with a mip filter is incomplete if a
        // level is absent. An 8 x 2 picture gets 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3.
        for (int n = 1; w > 1 || h > 1; ++n) {
            level = HalfSize(level, w, h, tex.bytesPerPixel());
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, n, internal, w, h, 0, format, GL_UNSIGNED_BYTE,
                         level.data());
        }
    }
    gpu.version = tex.version();
    // Makes GetTexture set the sampler state again: the right minifying filter depends on mips,
    // which this upload may have changed.
    gpu.filter = gpu.wrap = -1;
}

// May leave the texture bound on the active unit after an upload or a sampler change, but not when
// all is up to date, so callers have to bind the returned name themselves. For a render texture
// the name changes when its target is remade.
GLuint GlResources::GetTexture(const Texture* texture) {
    if (!texture) return 0;
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture))
        return GetTarget(*rt).resolveTex;
    const auto* tex = dynamic_cast<const Texture2D*>(texture);
    if (!tex) return 0;
    GpuTexture& gpu = m_textures[texture];
    gpu.lastUsed = m_frame;
    if (gpu.version != tex->version()) Upload(*tex, gpu);
    const int filter = static_cast<int>(tex->filterMode());
    const int wrap = static_cast<int>(tex->wrapMode());
    if (gpu.filter != filter || gpu.wrap != wrap) {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        // Bilinear filters within the nearest mip level; only trilinear blends two levels.
        const bool point = tex->filterMode() == FilterMode::Point;
        GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
        if (gpu.mips)
            minFilter = point                                        ? GL_NEAREST_MIPMAP_NEAREST
                        : tex->filterMode() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                     : GL_LINEAR_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint w = tex->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        gpu.filter = filter;
        gpu.wrap = wrap;
    }
    return gpu.id;
}

// Frees what the target held first, so it can be called again for a new size; the old picture is
// lost. It ends with resolveFbo bound and the clear colour set to zero.
void GlResources::MakeTarget(GpuTarget& t, int width, int height, int samples) {
    FreeTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenTextures(1, &t.resolveTex);
    glBindTexture(GL_TEXTURE_2D, t.resolveTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveTex, 0);

    glGenRenderbuffers(1, &t.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenRenderbuffers(1, &t.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &t.drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    // Attaches to whichever framebuffer was bound last: drawFbo with multisampling, resolveFbo
    // without. The depth buffer thus goes where the drawing goes.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
    // New storage has undefined contents, so both pictures are cleared in case one is sampled
    // before anything is drawn.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (samples > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlResources::FreeTarget(GpuTarget& t) {
    if (t.drawFbo) glDeleteFramebuffers(1, &t.drawFbo);
    if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
    if (t.colorRb) glDeleteRenderbuffers(1, &t.colorRb);
    if (t.depthRb) glDeleteRenderbuffers(1, &t.depthRb);
    if (t.resolveTex) glDeleteTextures(1, &t.resolveTex);
    t = GpuTarget{};
}

GpuTarget& GlResources::GetTarget(const RenderTexture& rt) {
    GpuTarget& t = m_targets[&rt];
    // The resolveFbo test catches a new entry even if the render texture's size equals the default
    // 0 x 0.
    if (t.width != rt.width() || t.height != rt.height() || !t.resolveFbo)
        MakeTarget(t, rt.width(), rt.height(), m_samples);
    t.lastUsed = m_frame;
    return t;
}

void GlResources::EndFrame() {
    ++m_frame;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // A copy last used in frame 10 goes when the counter reaches 311, as 311 - 10 = 301 is the
        // first difference above 300. erase returns the next entry, so the loop steps forward only
        // when it keeps one.
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            FreeMesh(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        if (m_frame - it->second.lastUsed > kKeepTargetFrames) {
            FreeTarget(it->second);
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
}
