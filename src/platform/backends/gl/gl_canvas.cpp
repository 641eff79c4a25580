/*
 * Draws a scene's interface, and the GUI commands after it, as batched triangles. Draw turns each
 * graphic into quads in screen pixels with y up; Push cuts them to the current mask and appends
 * them to one vertex list, which Flush sends whenever the shader variant or image texture changes
 * and once more at the end. Text goes through the glyph atlas, whose changed rows are uploaded in
 * Flush just before the triangles that use them. Init must have succeeded before Draw, and both
 * need a current GL context.
 */
#include "platform/backends/gl/gl_canvas.hpp"

#include "platform/backends/gl/gl_resources.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

#include <cstddef>
#include <cstdio>

namespace {
// An element's placement on screen: its lower-left corner, and one local unit along each of
// its axes in screen pixels.
struct Placement {
    Rect local;
    Vector2 origin, unitX, unitY;
    // The rect's own corner is subtracted first, so a rect that starts at a negative x works too:
    // with local.x -50, unitX (2, 0) and origin (10, 20), the point 0 on the lower edge lands at
    // (110, 20).
    Vector2 At(float lx, float ly) const {
        return origin + (lx - local.x) * unitX + (ly - local.y) * unitY;
    }
    float scaleX() const { return glm::length(unitX); }
    float scaleY() const { return glm::length(unitY); }
    // True for any scale as long as the element is neither turned nor mirrored. The tolerance is
    // per local unit, so an element 1000 units long may drift by 0.1 pixel.
    bool upright() const {
        return std::fabs(unitX.y) < 1e-4f && std::fabs(unitY.x) < 1e-4f && unitX.x > 0 &&
               unitY.y > 0;
    }
};

// Corners 0, 1 and 3 are read as lower left, upper left and lower right. On false the placement
// may be only partly filled and must not be used.
bool Place(const Graphic& g, Placement& p) {
    const RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    const auto corners = rt->GetWorldCorners();
    p.local = rt->rect();
    // Checked before the divisions below, which need a width and height above zero.
    if (p.local.width <= 0 || p.local.height <= 0) return false;
    p.origin = Vector2(corners[0]);
    p.unitX = (Vector2(corners[3]) - p.origin) / p.local.width;
    p.unitY = (Vector2(corners[1]) - p.origin) / p.local.height;
    return p.scaleX() > 0 && p.scaleY() > 0;
}
} // namespace

GlCanvas::~GlCanvas() {
    // The names are still 0 if Init never got this far, and then no GL call is made.
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_atlasTex) glDeleteTextures(1, &m_atlasTex);
}

bool GlCanvas::Init(std::string* error) {
    // A variant is twice the kind of quad plus one for a radial fill, so variant 3 is a radially
    // filled image. Push packs the number the same way, and the two must agree.
    for (int v = 0; v < kVariants; ++v) {
        GlProgram& program = m_programs[v];
        const std::string fragment = GlShaders::CanvasFragmentFor(v / 2, v % 2 != 0);
        if (!program.Build(GlShaders::kCanvasVertex, fragment.c_str(), error)) return false;
        program.Use();
        // Sampler units are stored in each program, so setting them once is enough as long as
        // Flush binds the image to unit 0 and the atlas to unit 1.
        glUniform1i(program.Uniform("uImage"), 0);
        glUniform1i(program.Uniform("uAtlas"), 1);
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    };
    // Each attribute starts at the named field and reads on through those after it, so the order
    // of Vertex's fields, these sizes and the shader's input locations have to change together.
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, u));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 2, offsetof(Vertex, lx));
    attrib(4, 4, offsetof(Vertex, hw));
    attrib(5, 2, offsetof(Vertex, fill));
    glBindVertexArray(0);

    glGenTextures(1, &m_atlasTex);
    glBindTexture(GL_TEXTURE_2D, m_atlasTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_atlas.size(), m_atlas.size(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture has none of; without this
    // setting it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The whole atlas goes up once so the texture starts clear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The atlas has one byte per texel, so rows are read unpadded; GL's default alignment of 4
    // would misread widths not divisible by four.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_atlas.size(), m_atlas.size(), GL_RED,
                    GL_UNSIGNED_BYTE, m_atlas.pixels().data());
    m_atlas.MarkUploaded();
    // Without the font the game still runs; the start-up check of what the game needs says
    // why its text is missing.
    m_fonts.Load();
    return true;
}

// Leaves the atlas bound to whichever texture unit is active, so Flush calls it before binding its
// own textures.
void GlCanvas::UploadAtlas() {
    if (m_atlas.dirtyBegin() == m_atlas.dirtyEnd()) return;
    const int y0 = m_atlas.dirtyBegin(), rows = m_atlas.dirtyEnd() - y0;
    glBindTexture(GL_TEXTURE_2D, m_atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, m_atlas.size(), rows, GL_RED, GL_UNSIGNED_BYTE,
                    m_atlas.pixels().data() + static_cast<size_t>(y0) * m_atlas.size());
    m_atlas.MarkUploaded();
}

namespace {
// Cuts an axis-aligned quad to the clip rectangle, carrying its texture and shape coordinates
// along; false when nothing of it is left. A turned quad is kept whole unless it lies wholly
// outside.
bool ClipQuad(GlCanvas::Quad& q, const Rect& clip) {
    Vector2 lo = q.corners[0], hi = q.corners[0];
    for (const Vector2& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // Quads that merely share an edge with the clip rectangle count as outside.
    if (hi.x <= clip.xMin() || lo.x >= clip.xMax() || hi.y <= clip.yMin() || lo.y >= clip.yMax())
        return false;
    if (lo.x >= clip.xMin() && hi.x <= clip.xMax() && lo.y >= clip.yMin() && hi.y <= clip.yMax())
        return true;
    const Vector2* c = q.corners;
    // The comparison is exact and also demands a width and height other than zero, since the cut
    // below divides by both.
    const bool aligned = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y &&
                         c[1].y == c[2].y && c[0].x != c[3].x && c[0].y != c[1].y;
    if (!aligned) return true;
    // Finds the value at a point from three corners. If x runs from 0 to 100, u from 0 to 1 and
    // the clip ends at 25, the moved corner gets u 0.25. The shape coordinates shift likewise, so
    // rounded corners stay where the uncut shape has them.
    auto at = [&](const Vector2(&a)[4], Vector2 p) {
        const float tx = (p.x - c[0].x) / (c[3].x - c[0].x);
        const float ty = (p.y - c[0].y) / (c[1].y - c[0].y);
        return a[0] + (a[3] - a[0]) * tx + (a[1] - a[0]) * ty;
    };
    GlCanvas::Quad cut;
    for (int i = 0; i < 4; ++i) {
        // Each corner moved into the rectangle: the cut keeps the quad's own orientation.
        cut.corners[i] =
            glm::clamp(c[i], Vector2(clip.xMin(), clip.yMin()), Vector2(clip.xMax(), clip.yMax()));
        cut.uv[i] = at(q.uv, cut.corners[i]);
        cut.local[i] = at(q.local, cut.corners[i]);
    }
    // Written back only now, because the corners are read through a pointer into q until the loop
    // is done.
    q = cut;
    return true;
}
} // namespace

// The kind is 0 for a plain colour, 1 for an image and 2 for text. The sizes and fill values are
// repeated in every vertex rather than set as uniforms, so shapes that differ in them can share a
// batch.
void GlCanvas::Push(const Quad& shape, const Color& c, float hw, float hh, float radius, float kind,
                    GLuint texture, float radial, float amount) {
    Quad q = shape;
    if (m_clip && !ClipQuad(q, *m_clip)) return;
    const int variant = static_cast<int>(kind) * 2 + (radial > 0.5f ? 1 : 0);
    if (variant != m_batchVariant) {
        // The waiting vertices belong to the old variant, so they must be drawn before it is
        // replaced.
        if (!m_vertices.empty() && m_drawCalls) Flush(*m_drawCalls);
        m_batchVariant = variant;
    }
    // Only images look at the texture; plain and text quads leave it alone and so do not split a
    // batch.
    if (kind == 1 && texture != m_batchTexture) {
        if (!m_vertices.empty() && m_drawCalls) Flush(*m_drawCalls);
        m_batchTexture = texture;
    }
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        m_vertices.push_back({q.corners[i].x, q.corners[i].y, q.uv[i].x, q.uv[i].y, c.r, c.g, c.b,
                              c.a, q.local[i].x, q.local[i].y, hw, hh, radius, kind, radial,
                              amount});
}

void GlCanvas::Flush(int& drawCalls) {
    if (m_vertices.empty()) return;
    UploadAtlas();
    GlProgram& program = m_programs[m_batchVariant];
    program.Use();
    // Each program keeps its own copy of the target size, so it is set at every flush.
    glUniform2f(program.Uniform("uTarget"), static_cast<float>(m_width),
                static_cast<float>(m_height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_atlasTex);
    // Unit 0 is made active again so that later texture binds do not replace the atlas on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Giving the buffer new storage each time spares the driver from waiting for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    ++drawCalls;
    m_vertices.clear();
}

void GlCanvas::DrawImage(const Graphic& g, const Texture* tex, Rect uv, float radius) {
    Placement p;
    if (!Place(g, p)) return;
    Rect shown = p.local;
    float radial = 0, amount = 1;
    if (const auto* img = dynamic_cast<const Image*>(&g); img && img->type == Image::Type::Filled) {
        amount = img->fillAmount();
        if (amount <= 0) return;
        // Straight fills cut the quad from the left or the bottom; the radial one cuts pixels.
        if (img->fillMethod == Image::FillMethod::Horizontal) {
            // Only the drawn part shrinks: at 0.25 an element 200 wide shows its left 50 units
            // with the left quarter of the texture. p.local keeps the full size, so the corners
            // are still rounded for the whole shape.
            shown.width *= amount;
            uv.width *= amount;
        } else if (img->fillMethod == Image::FillMethod::Vertical) {
            shown.height *= amount;
            uv.height *= amount;
        } else {
            radial = 1;
        }
    }
    const GLuint id = tex ? m_resources.GetTexture(tex) : 0;
    // No texture at all means a plain coloured shape, but a texture without a GL name skips the
    // element instead of showing a bare rectangle.
    if (tex && !id) return;
    const float sx = p.scaleX(), sy = p.scaleY();
    const float hw = p.local.width * 0.5f * sx, hh = p.local.height * 0.5f * sy;
    const Vector2 centre = p.local.center();
    const float lx[4] = {shown.xMin(), shown.xMin(), shown.xMax(), shown.xMax()};
    const float ly[4] = {shown.yMin(), shown.yMax(), shown.yMax(), shown.yMin()};
    const float us[4] = {uv.xMin(), uv.xMin(), uv.xMax(), uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMin()};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = p.At(lx[i], ly[i]);
        q.uv[i] = {us[i], vs[i]};
        // Measured in pixels from the centre of the whole element, the same units as the half
        // sizes and the radius.
        q.local[i] = {(lx[i] - centre.x) * sx, (ly[i] - centre.y) * sy};
    }
    // The radius is capped at half the shorter side: 20 on an element of 100 by 30 pixels becomes
    // 15, which gives round ends.
    const float r = std::min(radius * sy, std::min(hw, hh));
    Push(q, g.color, hw, hh, std::max(0.0f, r), tex ? 1.0f : 0.0f, id, radial, amount);
}

void GlCanvas::DrawText(const Text& t) {
    if (t.text.empty()) return;
    const FontFace* face = t.bold ? m_fonts.bold() : m_fonts.regular();
    if (!face) return;
    Placement p;
    if (!Place(t, p)) return;
    TextStyle style;
    // Rasterised at the size it has on screen, so it is sharp at any window size.
    style.pixelSize = static_cast<float>(t.fontSize) * p.scaleY();
    style.lineSpacing = t.lineSpacing;
    const int a = static_cast<int>(t.alignment);
    // The alignment counts along rows of three from the top left, so 5 is column 2 and row 1:
    // right and middle.
    style.hAlign = a % 3;
    style.vAlign = a / 3;
    const float w = p.local.width * p.scaleX(), h = p.local.height * p.scaleY();
    const bool upright = p.upright();
    // Upright text is laid out at its real place, so snapping to whole pixels holds on screen.
    // Turned text is laid out around zero and then carried along the element's axes.
    const Vector2 at = upright ? p.origin : Vector2(0, 0);
    const auto quads = LayoutText(t.text, *face, style, at.x, at.y, w, h, m_atlas);
    // The layout is already in screen pixels, so only directions are wanted here; the unscaled
    // axes would apply the element's scale twice.
    const Vector2 ux = glm::normalize(p.unitX), uy = glm::normalize(p.unitY);
    const float inv = 1.0f / static_cast<float>(m_atlas.size());
    for (const GlyphQuad& g : quads) {
        Quad q;
        const float xs[4] = {g.x0, g.x0, g.x1, g.x1};
        const float ys[4] = {g.y0, g.y1, g.y1, g.y0};
        const float us[4] = {g.u0, g.u0, g.u1, g.u1};
        const float vs[4] = {g.v0, g.v1, g.v1, g.v0};
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = upright ? Vector2(xs[i], ys[i]) : p.origin + xs[i] * ux + ys[i] * uy;
            q.uv[i] = {us[i] * inv, vs[i] * inv};
            q.local[i] = {0, 0};
        }
        Push(q, t.color, 1, 1, 0, 2, 0);
    }
}

void GlCanvas::DrawGuiCommands() {
    for (const GuiDrawCommand& cmd : GuiPass::DrawCommands()) {
        const GLuint id = m_resources.GetTexture(cmd.texture.get());
        if (!id) continue;
        const Rect& r = cmd.rect;
        // GUI space has y down from the top of the screen.
        const Vector2 gui[4] = {
            {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}};
        const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        Quad q;
        for (int i = 0; i < 4; ++i) {
            const Vector4 s = cmd.matrix * Vector4(gui[i], 0.0f, 1.0f);
            // The matrix works in GUI space, so y is flipped only after it: on a target 600 high,
            // y 10 becomes 590.
            q.corners[i] = {s.x, static_cast<float>(m_height) - s.y};
            q.uv[i] = uv[i];
            q.local[i] = {0, 0};
        }
        Push(q, cmd.color, 1, 1, 0, 1, id);
    }
}

void GlCanvas::Draw(Scene& scene, int width, int height, int& drawCalls) {
    m_width = width;
    m_height = height;
    // Lets Push count the batches it has to send midway; it is cleared at the end because it
    // points at the caller's variable.
    m_drawCalls = &drawCalls;
    // Later quads simply cover earlier ones. Depth test and culling are still off on return, so a
    // pass that needs them has to switch them on itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    m_batchTexture = 0;
    for (Graphic* g : Canvas::GraphicsInDrawOrder(scene)) {
        // Masks are applied to the quads as they are pushed, so a change of mask needs no flush.
        m_clip = RectMask2D::ClipFor(g->transform());
        if (const auto* img = dynamic_cast<const Image*>(g))
            DrawImage(*img, img->sprite.get(), Rect(0, 0, 1, 1), img->cornerRadius);
        else if (const auto* raw = dynamic_cast<const RawImage*>(g))
            DrawImage(*raw, raw->texture.get(), raw->uvRect, 0);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(*text);
    }
    // Without this the GUI commands would be cut to the last graphic's mask.
    m_clip.reset();
    DrawGuiCommands();
    Flush(drawCalls);
    m_drawCalls = nullptr;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}
