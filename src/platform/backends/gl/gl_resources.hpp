// GPU copies of the engine's meshes, textures and render targets, made on first use and made
// again when the source's version changes. Sources are keyed by address; since versions never
// repeat, a new object at a reused address is never mistaken for the old one. Copies not used
// for a while are freed.
#pragma once

#include "platform/backends/gl/gl_api.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Mesh;
class Texture;
class Texture2D;
class RenderTexture;

// The lit program reads each instance's model matrix from these four attributes.
inline constexpr GLuint kInstanceMatrixLocation = 4;

struct GpuMesh {
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range {
        GLsizei start, count;
    };
    std::vector<Range> subMeshes;
    bool valid = false;
    int lastUsed = 0;
};

struct GpuTexture {
    std::uint64_t version = 0;
    GLuint id = 0;
    int filter = -1, wrap = -1; // sampler state last applied
    bool mips = false;
    int lastUsed = 0;
};

// A camera target: multisampled colour and depth to draw into, resolved into a plain texture
// that can be sampled and read back.
struct GpuTarget {
    int width = 0, height = 0, samples = 0;
    GLuint drawFbo = 0, colorRb = 0, depthRb = 0;
    GLuint resolveFbo = 0, resolveTex = 0;
    int lastUsed = 0;
    // The framebuffer to draw into (the resolve one when there is no multisampling).
    GLuint DrawFramebuffer() const { return samples > 0 ? drawFbo : resolveFbo; }
    // Copies the multisampled picture into the texture; nothing to do without multisampling.
    void Resolve() const;
};

class GlResources {
public:
    explicit GlResources(int samples) : m_samples(samples) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Null when the mesh cannot be drawn safely (see Mesh::IsValid).
    const GpuMesh* GetMesh(const Mesh& mesh);
    // A texture to sample; a render texture gives its resolved colour. 0 for null.
    GLuint GetTexture(const Texture* texture);
    GpuTarget& GetTarget(const RenderTexture& rt);
    // A target of a given size not tied to a render texture (the screen picture).
    static void MakeTarget(GpuTarget& t, int width, int height, int samples);
    static void FreeTarget(GpuTarget& t);

    int samples() const { return m_samples; }
    // Once per frame: frees copies unused for a few seconds.
    void EndFrame();

private:
    void Upload(const Texture2D& tex, GpuTexture& gpu);
    int m_samples;
    int m_frame = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    std::unordered_map<const RenderTexture*, GpuTarget> m_targets;
};
