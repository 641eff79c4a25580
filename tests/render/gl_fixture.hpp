// Render tests on SDL's offscreen driver: a GL context without a display, the GL renderer, and
// a small scene built from boxes, a sun and a canvas.
#pragma once

#include "platform/backends/gl/gl_renderer.hpp"
#include "platform/backends/gl/png_writer.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace render_test {

// A box with its own normals, faces wound clockwise seen from outside.
inline std::shared_ptr<Mesh> BoxMesh(Vector3 size = {1, 1, 1}) {
    // Each face gets four vertices of its own, 24 in all, because corners shared between faces
    // could not carry a separate flat normal for each.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& face : normals) {
        // The top and bottom faces need another up vector: with Y, the cross product below would
        // be zero and the face would collapse to a line.
        const Vector3 up = std::fabs(face.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // Seen from outside (looking along -face), right is up x forward in this left-handed frame.
        const Vector3 right = glm::cross(up, -face);
        // The index of this face's first vertex: 0 for the first face, 8 for the third.
        const auto base = static_cast<std::uint32_t>(v.size());
        const Vector3 corners[4] = {face - right + up, face + right + up, face + right - up,
                                    face - right - up};
        const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            // The corners have components of 1 or -1, so multiplying by the half size one by one
            // places them: (-1, 1, -1) in a unit box becomes (-0.5, 0.5, -0.5).
            v.push_back(corners[i] * h);
            n.push_back(face);
            uv.push_back(uvs[i]);
        }
        // Two triangles sharing the diagonal from top left to bottom right, both clockwise like
        // the corner list. Reversing either would turn it to face inwards.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            idx.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUVs(uv);
    mesh->SetTriangles(idx);
    mesh->RecalculateBounds();
    return mesh;
}

inline std::shared_ptr<Material> Colored(const Color& c, const std::string& shader = "Standard") {
    // A new material for each call, so changing one box's look leaves the others alone. The
    // default shader is lit; tests that want exact colours ask for "Unlit/Color".
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    return m;
}

inline GameObject* AddBox(Scene& scene, const std::string& name, Vector3 position, Vector3 size,
                          std::shared_ptr<Material> material) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->setPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    // The size goes into the mesh and not the transform, whose scale stays as created. Each box
    // has its own mesh, so a test may edit one without touching another.
    r->mesh = BoxMesh(size);
    r->sharedMaterials = {std::move(material)};
    return go;
}

inline Camera* AddCamera(Scene& scene, Vector3 position, Vector3 lookAt, Color background) {
    GameObject* go = scene.CreateGameObject("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(position);
    // The two points must differ, or there is no direction to look along.
    go->transform()->setRotation(Quat::LookRotation(lookAt - position));
    auto* cam = go->AddComponent<Camera>();
    // Clearing to a plain colour gives pixels that nothing covers a known value for the tests to
    // compare with.
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->farClipPlane = 400;
    return cam;
}

// With angles of zero the light shines along +z, straight onto the faces seen by a camera at
// negative z. The default is tilted so that differently turned faces get different shades.
inline Light* AddSun(Scene& scene, Vector3 euler = {50, -30, 0}) {
    GameObject* go = scene.CreateGameObject("Sun");
    go->transform()->setEulerAngles(euler);
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Directional;
    return l;
}

// 0..255 channels of a pixel.
struct Rgb {
    int r, g, b;
    // The weights add up to 1000, so white gives exactly 255. Integer division rounds down: pure
    // red gives 76.
    int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// An offscreen window with the GL renderer and an engine stepping a scene.
class GlFixture : public ::testing::Test {
protected:
    // Declared ahead of the window, so it is in place before any window opens and is released
    // after the members below it.
    ScopedEnv m_offscreen{"SDL_VIDEODRIVER", "offscreen"};
    void OpenContext(int width, int height) {
        std::string error;
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        m_window = SdlWindow::Open(o, error);
        ASSERT_TRUE(m_window) << error;
        // The window comes first, because the renderer needs its GL context to be there.
        m_renderer = GlRenderer::Create(&error);
        ASSERT_TRUE(m_renderer) << error;
        Screen::SetSize(width, height);
    }
    void SetUp() override {
        // Run state and render settings are static and outlive a test, so they are cleared before
        // the context opens.
        Engine::ResetRunState();
        RenderSettings::Reset();
        OpenContext(kWidth, kHeight);
    }
    void TearDown() override {
        // Reverse order of creation: the engine holds a bare pointer to the renderer, and the
        // renderer's GL objects need the window's context. Running this twice does no harm, which
        // lets a test call it midway to open another context.
        m_engine.reset();
        m_renderer.reset();
        m_window.reset();
        Screen::Reset();
        RenderSettings::Reset();
        GuiPass::Reset();
    }
    // Builds the scene and draws `frames` frames.
    void Render(SceneBuilder builder, int frames = 1) {
        // Replaces the former engine and its scene, so pointers to cameras or objects from an
        // earlier call must not be used afterwards.
        m_engine = std::make_unique<Engine>();
        m_engine->SetRenderer(m_renderer.get());
        m_engine->Load(std::move(builder));
        Draw(frames);
    }
    void Draw(int frames = 1) {
        // A fixed step of 1/60 s makes runs repeatable: 12 frames are 0.2 s of game time. Only the
        // last frame is read back, so a change to the scene shows in At() only after another call.
        for (int i = 0; i < frames; ++i)
            m_engine->Frame(1.0f / 60.0f);
        m_image = m_renderer->ReadScreen();
    }
    Scene& scene() { return m_engine->scene(); }
    // Pixel at (x, y) with y from the BOTTOM, as screen points are.
    Rgb At(int x, int y) const {
        // Image rows run from the top: at height 360, y = 10 reads row 349. The point must lie
        // inside the image.
        const std::uint8_t* p = m_image.At(x, m_image.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Camera& cam, Vector3 world) const {
        // The point must be in view of a camera that draws to the screen. Fractions of a pixel are
        // cut off.
        const Vector3 s = cam.WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("LANERUSH_RENDER_TEST_OUT"))
            WritePng(std::string(dir) + "/" + name + ".png", m_image);
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<Engine> m_engine;
    RgbaImage m_image;
};

} // namespace render_test
