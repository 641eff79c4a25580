// The GL renderer on SDL's offscreen driver: what the pixels of a small scene show.
#include "render/gl_fixture.hpp"

using namespace render_test;

namespace {
const Color kSky(0.35f, 0.55f, 0.85f, 1.0f);
const Color kFog(0.75f, 0.78f, 0.82f, 1.0f);

struct TestScene {
    Camera* camera = nullptr;
    Text* text = nullptr;
};

// A red box on grey ground, a far box past the fog, and a dark panel with white text.
void BuildScene(Scene& scene, TestScene& out) {
    out.camera = AddCamera(scene, {0, 3, -8}, {0, 0.5f, 0}, kSky);
    AddSun(scene);
    RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.32f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = kFog;
    RenderSettings::fogStartDistance = 30;
    RenderSettings::fogEndDistance = 80;
    GameObject* ground = AddBox(scene, "Ground", {0, -0.05f, 60}, {40, 0.1f, 160},
                                Colored(Color(0.45f, 0.45f, 0.45f)));
    ground->GetComponent<MeshRenderer>()->castShadows = false;
    AddBox(scene, "Red", {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Colored(Color(0.9f, 0.1f, 0.1f)));
    AddBox(scene, "Far", {0, 4, 120}, {30, 8, 1}, Colored(Color(0.1f, 0.8f, 0.1f)));

    GameObject* canvas = CreateCanvas(scene, "Canvas");
    GameObject* panel = CreateUIObject(scene, "Panel", canvas->transform());
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->setAnchorMin({0, 1});
    prt->setAnchorMax({0, 1});
    prt->setPivot({0, 1});
    prt->setAnchoredPosition({40, -40});
    prt->setSizeDelta({600, 200});
    auto* image = panel->AddComponent<Image>();
    image->color = Color(0.08f, 0.08f, 0.1f, 1.0f);
    image->cornerRadius = 30;
    GameObject* label = CreateUIObject(scene, "Speed", panel->transform());
    auto* lrt = static_cast<RectTransform*>(label->transform());
    lrt->setAnchorMin({0, 0});
    lrt->setAnchorMax({1, 1});
    lrt->setSizeDelta({0, 0});
    out.text = label->AddComponent<Text>();
    out.text->text = "123 km/h";
    out.text->fontSize = 110;
    out.text->bold = true;
    out.text->alignment = TextAnchor::MiddleCenter;
}

class GlSceneTest : public GlFixture {};
} // namespace

TEST_F(GlSceneTest, BackgroundBoxTextAndFogShowWhereTheyShould) {
    TestScene s;
    Render([&](Scene& scene) { BuildScene(scene, s); });
    Save("scene");

    // Sky: the clear colour where nothing is drawn.
    const Rgb sky = At(kWidth - 10, kHeight - 5);
    EXPECT_NEAR(sky.r, 89, 2);
    EXPECT_NEAR(sky.g, 140, 2);
    EXPECT_NEAR(sky.b, 217, 2);

    // The box: clearly red, lit above its ambient-only colour.
    const Rgb box = AtWorld(*s.camera, {0, 0.9f, -0.75f});
    EXPECT_GT(box.r, 100);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    EXPECT_GT(box.r, static_cast<int>(0.9f * 0.3f * 255));

    // Past the fog's end the far box is the fog colour.
    const Rgb far = AtWorld(*s.camera, {6, 4, 119.4f});
    EXPECT_NEAR(far.r, 191, 3);
    EXPECT_NEAR(far.g, 199, 3);
    EXPECT_NEAR(far.b, 209, 3);

    // The text's rectangle holds both the dark panel and the white glyphs.
    const Rect r = static_cast<RectTransform*>(s.text->transform())->ScreenRect();
    int lo = 255, hi = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x) {
            lo = std::min(lo, At(x, y).luma());
            hi = std::max(hi, At(x, y).luma());
        }
    EXPECT_LT(lo, 40);
    EXPECT_GT(hi, 220);
}

// What lies wholly past the fog's end and below the eye is not drawn: it would only repeat the
// fog colour of the ground around it. What stands taller (the far green wall) or nearer is.
TEST_F(GlSceneTest, LowThingsPastTheFogAreLeftOut) {
    TestScene s;
    Render([&](Scene& scene) { BuildScene(scene, s); });
    const int draws = m_renderer->stats().drawCalls;

    const struct {
        const char* what;
        Vector3 position;
        Vector3 size;
        int extraDraws;
    } cases[] = {
        {"low, past the fog", {-8, 0.5f, 100}, {2, 1, 2}, 0},
        {"low, inside the fog", {-8, 0.5f, 60}, {2, 1, 2}, 1},
        {"tall, past the fog", {-8, 5, 100}, {2, 10, 2}, 1},
    };
    for (const auto& c : cases) {
        Render([&](Scene& scene) {
            BuildScene(scene, s);
            AddBox(scene, "Extra", c.position, c.size, Colored(Color(0.9f, 0.1f, 0.9f)));
        });
        EXPECT_EQ(m_renderer->stats().drawCalls, draws + c.extraDraws) << c.what;
    }
    // Where the left-out box stood, the fogged ground shows the same fog colour.
    Render([&](Scene& scene) { BuildScene(scene, s); });
    const Rgb ground = AtWorld(*s.camera, {-8, 1, 100});
    EXPECT_NEAR(ground.r, 191, 3);
    EXPECT_NEAR(ground.g, 199, 3);
    EXPECT_NEAR(ground.b, 209, 3);
}

// The offscreen driver's swap shows nothing and waits for nothing; unless the window finishes
// each frame there, the software rasteriser queues frame after frame and memory grows without
// end. After a swap nothing of the frame may still be in flight.
TEST_F(GlSceneTest, OffscreenSwapFinishesTheFrame) {
    Render([](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kSky);
        AddSun(scene);
        // Many screen-filling layers: a frame long enough to be caught unfinished.
        for (int i = 0; i < 60; ++i) {
            auto glass = Colored(Color(0.1f + 0.01f * i, 0.4f, 0.6f, 0.2f));
            glass->setTransparent(true);
            AddBox(scene, "Layer" + std::to_string(i), {0, 0, 20.0f - 0.3f * i}, {60, 40, 0.1f},
                   glass);
        }
    });
    ASSERT_TRUE(m_window->offscreen());
    for (int frame = 0; frame < 3; ++frame) {
        m_engine->Frame(1.0f / 60.0f);
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_window->Swap();
        EXPECT_EQ(glClientWaitSync(drawn, 0, 0), static_cast<GLenum>(GL_ALREADY_SIGNALED))
            << "frame " << frame;
        glDeleteSync(drawn);
    }
}
