// The interface pass: every canvas graphic back to front (images with rounded corners and fills,
// raw images, text), then the GUI pass's recorded draw commands, in screen pixels.
#pragma once

#include "platform/backends/gl/font_atlas.hpp"
#include "platform/backends/gl/gl_program.hpp"
#include "platform/math.hpp"

#include <optional>
#include <string>
#include <vector>

class GlResources;
class Graphic;
class Image;
class RawImage;
class Scene;
class Text;
class Texture;

class GlCanvas {
public:
    explicit GlCanvas(GlResources& resources) : m_resources(resources) {}
    ~GlCanvas();
    GlCanvas(const GlCanvas&) = delete;
    GlCanvas& operator=(const GlCanvas&) = delete;

    bool Init(std::string* error);
    void BeginFrame() { m_atlas.BeginFrame(); }
    // Draws into the bound framebuffer of `width` x `height` pixels; counts its draw calls.
    void Draw(Scene& scene, int width, int height, int& drawCalls);

    const FontSet& fonts() const { return m_fonts; }
    GlyphAtlas& atlas() { return m_atlas; }
    // Sends glyphs added since the last upload to the atlas texture.
    void UploadAtlas();
    GLuint atlasTexture() const { return m_atlasTex; }
    const std::string& fontError() const { return m_fonts.error(); }

    // A quad of the shape: corners in screen pixels, in the order bottom left, top left, top
    // right, bottom right, with their texture coordinates.
    struct Quad {
        Vector2 corners[4];
        Vector2 uv[4];
        Vector2 local[4];
    };

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly; // pixels from the shape's centre, along its own axes
        float hw, hh, radius,
            kind;           // half size in pixels, corner radius, 0 flat / 1 image / 2 glyph
        float fill, amount; // radial fill: 1 when on, and how much shows
    };
    void Push(const Quad& q, const Color& c, float hw, float hh, float radius, float kind,
              GLuint texture, float radial = 0, float amount = 1);
    void Flush(int& drawCalls);
    void DrawImage(const Graphic& g, const Texture* tex, Rect uv, float radius);
    void DrawText(const Text& t);
    void DrawGuiCommands();

    GlResources& m_resources;
    // By kind of quad and radial fill: kind * 2 + radial.
    static constexpr int kVariants = 6;
    GlProgram m_programs[kVariants];
    int m_batchVariant = 0;
    GLuint m_vao = 0, m_vbo = 0, m_atlasTex = 0;
    FontSet m_fonts;
    GlyphAtlas m_atlas;
    std::vector<Vertex> m_vertices;
    GLuint m_batchTexture = 0;
    // Where the graphic being drawn may show (the masks above it), in screen pixels.
    std::optional<Rect> m_clip;
    int m_width = 0, m_height = 0;
    int* m_drawCalls = nullptr;
};
