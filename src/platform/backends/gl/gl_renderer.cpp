#include "platform/backends/gl/gl_renderer.hpp"

#include "platform/backends/gl/gl_canvas.hpp"
#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui/text_mesh.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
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
} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    GlResources::FreeTarget(m_screen);
    if (Renderers::Current() == this) Renderers::Set(nullptr);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string* error) {
    // A browser's WebGL 2 context is OpenGL ES 3.0: its shaders are GLSL ES.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
#ifndef __EMSCRIPTEN__
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available";
        return false;
    }
#endif
    GlShaders::SetEsContext(es);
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
    if (!m_lit.Get(0, &why) || !m_shadows.Init(&why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }
    m_canvas = std::make_unique<GlCanvas>(*m_resources);
    if (!m_canvas->Init(&why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }
    m_textMeshes.Init();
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
    GlPassValues pass;
    // The sun: the brightest directional light.
    float best = -1.0f;
    for (Light* l : m_lights) {
        if (!l->enabled() || l->type != LightType::Directional || l->intensity <= best) continue;
        best = l->intensity;
        pass.sunDirection = glm::normalize(l->transform()->forward());
        pass.sunColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }

    const Matrix4x4 view = camera.worldToCameraMatrix();
    // The engine's camera space and clip space are left-handed with depth -1 at the near
    // plane, which is also what GL's normalised device space is: no change of axes is needed,
    // only clockwise front faces (set where the meshes are drawn).
    pass.viewProj = camera.projectionMatrix() * view;
    pass.eye = camera.transform()->position();
    m_draws.Collect(m_renderers, camera, pass.viewProj, pass.eye, *m_resources, m_materials);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    m_lit.BeginPass(pass);
    m_draws.DrawOpaque(m_lit, *m_resources, m_stats);
    m_shadows.Draw(m_renderers, camera, pass.viewProj, m_materials, m_stats);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    m_draws.DrawBlended(m_lit, *m_resources, m_stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m_textMeshes.Draw(m_texts, camera, pass.eye, *m_canvas, m_lit, m_stats);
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
    m_materials.EndFrame();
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
