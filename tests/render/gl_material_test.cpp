// Each material property has its look: emission, scrolling texture, unlit, normal map, paint sweep.
#include "render/gl_fixture.hpp"

#include <functional>

using namespace render_test;

namespace {
const Color kBackground(0, 0, 0, 1);

std::shared_ptr<Texture2D> Solid(int w, int h, std::vector<Color> pixels) {
    // Expects w * h colours. Point filtering keeps the texels apart, so a sample never sees a mix
    // of two neighbours.
    auto t = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    t->SetPixels(pixels);
    t->setFilterMode(FilterMode::Point);
    t->Apply();
    return t;
}

class GlMaterialTest : public GlFixture {
protected:
    // A face filling the middle of the picture, lit head on.
    // Sampled left of the centre, where the test texture's first texel shows.
    Rgb Face(const std::shared_ptr<Material>& m, Vector3 sample = {-0.5f, 0, -0.1f}) {
        // Loads a fresh scene on every call, so the material is the only thing that differs
        // between two results. The box is 0.2 deep, which puts its front at z = -0.1, the depth of
        // the default sample.
        Camera* cam = nullptr;
        Render([&](Scene& scene) {
            cam = AddCamera(scene, {0, 0, -3}, {0, 0, 0}, kBackground);
            AddSun(scene, {0, 0, 0});
            // The ambient light keeps a face turned from the sun above black, and is the same for
            // the reference and for each case.
            RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
            AddBox(scene, "Face", {0, 0, 0}, {2, 2, 0.2f}, m);
        });
        return AtWorld(*cam, sample);
    }
};

// Measured against the plain grey face: Same allows 3 steps of 255, while the other two demand a
// change of more than 40.
enum class Expect { Same, Brighter, Darker };
} // namespace

TEST_F(GlMaterialTest, PropertiesChangeTheLitColourAsTheyShould) {
    const Color grey(0.5f, 0.5f, 0.5f);
    // The reference for the whole table. Each case starts from this same grey, so a difference
    // comes from its setup alone.
    const Rgb base = Face(Colored(grey));
    EXPECT_GT(base.r, 120); // lit head on, above the ambient-only shade

    struct Case {
        const char* name;
        std::function<void(Material&)> setup;
        // Only this channel is compared. The emission cases add red alone, so they look at red.
        int channel; // 0 red, 1 green, 2 blue
        Expect expect;
    };
    const Case cases[] = {
        {"emission keyword lights",
         [](Material& m) {
             // The keyword is what turns emission on; the next case sets the same colour without
             // it and must look like the reference.
             m.EnableKeyword("_EMISSION");
             m.SetColor("_EmissionColor", Color(0.4f, 0, 0));
         },
         0, Expect::Brighter},
        {"emission colour alone does not",
         [](Material& m) { m.SetColor("_EmissionColor", Color(0.4f, 0, 0)); }, 0, Expect::Same},
        {"texture at offset 0 shows its dark half",
         [](Material& m) {
             // The sample at x = -0.5 on a face 2 wide has u = 0.25, inside the first of two
             // texels, which is black.
             m.setMainTexture(Solid(2, 1, {Color::black(), Color::white()}));
         },
         1, Expect::Darker},
        {"texture offset by half scrolls the white half in",
         [](Material& m) {
             m.setMainTexture(Solid(2, 1, {Color::black(), Color::white()}));
             // The offset moves the sample from u = 0.25 to 0.75, the white texel. White leaves
             // the grey as it was, hence Same.
             m.setMainTextureOffset({0.5f, 0});
         },
         1, Expect::Same},
        {"flat normal map changes nothing",
         [](Material& m) {
             m.EnableKeyword("_NORMALMAP");
             // Normal maps store each component as half its value plus a half, so this colour
             // means (0, 0, 1), straight out of the face.
             m.SetTexture("_BumpMap", Solid(1, 1, {Color(0.5f, 0.5f, 1.0f)}));
         },
         1, Expect::Same},
        {"tilted normal map turns the face from the sun",
         [](Material& m) {
             m.EnableKeyword("_NORMALMAP");
             // This one decodes to (1, 0, 0), along the face and at right angles to the sun, so
             // the direct light is lost.
             m.SetTexture("_BumpMap", Solid(1, 1, {Color(1.0f, 0.5f, 0.5f)}));
         },
         1, Expect::Darker},
        {"normal map without its keyword is ignored",
         [](Material& m) { m.SetTexture("_BumpMap", Solid(1, 1, {Color(1.0f, 0.5f, 0.5f)})); }, 1,
         Expect::Same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each case, so no keyword or texture carries over to the next.
        auto m = Colored(grey);
        c.setup(*m);
        const Rgb got = Face(m);
        const int g[3] = {got.r, got.g, got.b}, b[3] = {base.r, base.g, base.b};
        switch (c.expect) {
        case Expect::Same:
            EXPECT_NEAR(g[c.channel], b[c.channel], 3);
            break;
        case Expect::Brighter:
            EXPECT_GT(g[c.channel], b[c.channel] + 40);
            break;
        case Expect::Darker:
            EXPECT_LT(g[c.channel], b[c.channel] - 40);
            break;
        }
    }
}

TEST_F(GlMaterialTest, UnlitShowsItsColourAsIs) {
    // Face() adds the sun and ambient light here too, and neither may show: 0.5, 0.25 and 0.75 of
    // 255 must come out as about 128, 64 and 191.
    const Rgb got = Face(Colored(Color(0.5f, 0.25f, 0.75f), "Unlit/Color"));
    EXPECT_NEAR(got.r, 128, 2);
    EXPECT_NEAR(got.g, 64, 2);
    EXPECT_NEAR(got.b, 191, 2);
}

TEST_F(GlMaterialTest, PaintSweepShowsTheNewColourAheadOfTheStrip) {
    // Seen from the side: +z (forward) runs to the right of the picture.
    Camera* cam = nullptr;
    auto paint = Colored(Color(0.1f, 0.2f, 0.9f));
    paint->SetColor("_NewColor", Color(0.9f, 0.8f, 0.1f));
    // The edges of the strip along z. The body reaches from -2 to 2, so the samples at 1.5 and
    // -1.5 lie well clear of it on either side.
    paint->SetFloat("_StripPointZMin", -0.2f);
    paint->SetFloat("_StripPointZMax", 0.2f);
    Render([&](Scene& scene) {
        cam = AddCamera(scene, {6, 0, 0}, {0, 0, 0}, kBackground);
        // Turned to shine along -x, onto the side this camera sees. Without that the side would
        // have only ambient light and miss the thresholds.
        AddSun(scene, {0, -90, 0});
        AddBox(scene, "Body", {0, 0, 0}, {1, 1, 4}, paint);
    });
    Save("paint_sweep");
    const Rgb ahead = AtWorld(*cam, {0.5f, 0, 1.5f});
    const Rgb behind = AtWorld(*cam, {0.5f, 0, -1.5f});
    // The two paints are near opposites in red and blue, so checking both channels shows which one
    // is there and that they are not mixed.
    EXPECT_GT(ahead.r, 150);
    EXPECT_LT(ahead.b, 80);
    EXPECT_GT(behind.b, 150);
    EXPECT_LT(behind.r, 80);

    // Both edges past the front: the old colour everywhere.
    paint->SetFloat("_StripPointZMin", 3);
    // The front of the body is at z = 2, so with both edges at 3 no part of it is ahead of the
    // strip.
    paint->SetFloat("_StripPointZMax", 3);
    // The box holds this same material object, so a new frame is enough and the scene need not be
    // rebuilt.
    Draw();
    EXPECT_GT(AtWorld(*cam, {0.5f, 0, 1.5f}).b, 150);
}
