/*
 * Exercises materials, textures, meshes, mesh renderers, cameras and the headless renderer through
 * their public calls, against expected values worked out by hand. Material, texture and mesh tests
 * need no scene; the mesh renderer tests build objects in a scene of their own, and the camera
 * tests also make theirs the active one. Screen size, current renderer, active render texture and
 * active scene are reached through static calls, so the camera fixture puts them back after each
 * test. The headless tests extend that fixture: a camera clears its render target, and the pixels
 * are read back into a texture and compared.
 */
#include "platform/backends/headless/headless_renderer.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The default tolerance is one byte step, since a colour that has been stored in 8-bit channels
// comes back rounded to a multiple of 1/255.
void ExpectColorNear(const Color& actual, const Color& expected, float tol = 1.0f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

// The tolerance is absolute and per component, so tests that compare pixel positions in the
// hundreds pass a looser one than tests on unit vectors.
void ExpectVecNear(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// ---- Material ----

TEST(Material, PropertiesRoundTripWithDefaultsForUnknownNames) {
    Material m("Road");
    EXPECT_EQ(m.shaderName(), "Road");
    // The main colour starts white, while a colour name that was never set reads as clear, so the
    // two defaults must stay distinct.
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.GetColor("_NewColor"), Color::clear());
    EXPECT_EQ(m.GetFloat("_StripPointZMin"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    // Checked after the getters above on purpose: a getter that stored its default while looking
    // the name up would make this true.
    EXPECT_FALSE(m.HasProperty("_NewColor"));

    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetColor("_NewColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetFloat("_StripPointZMin", -1.5f);
    m.SetTexture("_BumpMap", tex);
    // Sets an offset for _MainTex without ever giving it a texture; the loop at the end still
    // expects HasProperty to find the name.
    m.setMainTextureOffset({0.04f, 0});
    m.SetTextureScale("_BumpMap", {2, 3});
    m.setColor(Color::red());

    EXPECT_EQ(m.GetColor("_NewColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    EXPECT_EQ(m.GetFloat("_StripPointZMin"), -1.5f);
    EXPECT_EQ(m.GetTexture("_BumpMap"), tex);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.04f, 0));
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(2, 3));
    for (const char* name : {"_NewColor", "_StripPointZMin", "_BumpMap", "_MainTex", "_Color"})
        EXPECT_TRUE(m.HasProperty(name)) << name;
}

TEST(Material, KeywordsAndTransparency) {
    Material m;
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_NORMALMAP");
    m.DisableKeyword("_NORMALMAP");
    // Disabling a keyword that was never enabled must leave no trace, because the list below is
    // compared as a whole.
    m.DisableKeyword("_NOT_THERE");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m.IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(m.shaderKeywords(), std::vector<std::string>{"_EMISSION"});

    EXPECT_FALSE(m.isTransparent());
    // The flag and the render queue move together: making the material transparent also puts it in
    // the Transparent queue.
    m.setTransparent(true);
    EXPECT_TRUE(m.isTransparent());
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
}

// The version is how a holder of the material notices a change, so each setter has to move it, and
// a call that changes nothing has to leave it alone.
TEST(Material, EveryChangeMovesTheVersionAndNoOpsDoNot) {
    Material m;
    auto tex = std::make_shared<Texture2D>(1, 1);
    // The order matters: DisableKeyword counts as a change because the entry before it has just
    // enabled the same keyword. Each entry also writes a value the material does not hold yet, so
    // none is a no-op.
    std::vector<std::function<void()>> changes = {
        [&] { m.SetColor("_Color", Color::blue()); },
        [&] { m.SetFloat("_F", 1); },
        [&] { m.SetTexture("_MainTex", tex); },
        [&] {
            m.setMainTextureOffset({1, 0});
        },
        [&] {
            m.SetTextureScale("_MainTex", {2, 2});
        },
        [&] { m.EnableKeyword("_EMISSION"); },
        [&] { m.DisableKeyword("_EMISSION"); },
        [&] { m.setRenderQueue(2500); },
        [&] { m.setShaderName("Unlit"); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        auto before = m.version();
        changes[i]();
        EXPECT_NE(m.version(), before) << "change " << i;
    }
    auto before = m.version();
    m.DisableKeyword("_EMISSION"); // already off
    EXPECT_EQ(m.version(), before);
}

TEST(Material, CopiesAreIndependentInstances) {
    auto original = std::make_shared<Material>("Standard");
    original->setName("Body");
    original->SetColor("_Color", Color::red());
    original->SetFloat("_StripPointZMax", 2);
    original->EnableKeyword("_EMISSION");

    // Both ways of copying must carry over colour, float and keywords; Instantiate also marks the
    // name with " (Instance)".
    auto byCopy = std::make_shared<Material>(*original);
    auto byInstantiate = Material::Instantiate(original);
    EXPECT_EQ(byInstantiate->name(), "Body (Instance)");
    for (const auto& copy : {byCopy, byInstantiate}) {
        // A copy gets a version of its own although its content is equal, so a version seen on one
        // material cannot be mistaken for the other's.
        EXPECT_NE(copy->version(), original->version());
        EXPECT_EQ(copy->color(), Color::red());
        EXPECT_EQ(copy->GetFloat("_StripPointZMax"), 2);
        EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
        // These writes go to the copies so that the checks after the loop can show that no
        // property or keyword storage is shared with the original.
        copy->SetColor("_Color", Color::green());
        copy->DisableKeyword("_EMISSION");
    }
    EXPECT_EQ(original->color(), Color::red());
    EXPECT_TRUE(original->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(Material::Instantiate(nullptr), nullptr);
}

// ---- Texture2D ----

TEST(Texture2D, PixelsRoundTripInBothFormats) {
    // Each case gives the colour written and the colour expected back after storage in bytes. 0.5
    // * 255 = 127.5 is stored as 128 and 0.25 * 255 = 63.75 as 64. RGB24 keeps no alpha and reads
    // it as 1, and values outside 0 to 1 are clamped, so 2 becomes 1 and -1 becomes 0.
    struct Case {
        TextureFormat format;
        Color written;
        Color read;
    };
    const Case cases[] = {
        {TextureFormat::RGBA32, {1, 0, 0.5f, 0.25f}, {1, 0, 128 / 255.0f, 64 / 255.0f}},
        {TextureFormat::RGB24, {1, 0, 0.5f, 0.25f}, {1, 0, 128 / 255.0f, 1}},
        {TextureFormat::RGBA32, {2, -1, 0.2f, 3}, {1, 0, 51 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        Texture2D tex(3, 2, c.format);
        tex.SetPixel(2, 1, c.written);
        ExpectColorNear(tex.GetPixel(2, 1), c.read, 1e-6f);
        // Rows are packed without padding: 3 x 2 texels take 18 bytes in RGB24 and 24 in RGBA32.
        EXPECT_EQ(tex.rawData().size(), 3u * 2u * (c.format == TextureFormat::RGB24 ? 3u : 4u));
    }
}

TEST(Texture2D, PixelZeroIsTheFirstRawTexelAndRowsRunUpward) {
    Texture2D tex(2, 2, TextureFormat::RGBA32);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(0, 1, Color::blue());
    EXPECT_EQ(tex.rawData()[0], 255);         // (0, 0) red
    EXPECT_EQ(tex.rawData()[2 * 4 + 2], 255); // first texel of the second row is blue
    std::vector<Color> px = tex.GetPixels();
    ASSERT_EQ(px.size(), 4u);
    // GetPixels uses the same order as the raw bytes, index = y * width + x, so (0, 1) in a
    // texture two wide is element 2.
    EXPECT_EQ(px[0], Color::red());
    EXPECT_EQ(px[2], Color::blue());
}

TEST(Texture2D, OutOfRangeAccessFollowsTheWrapModeAndWritesAreIgnored) {
    Texture2D tex(2, 1, TextureFormat::RGBA32);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(1, 0, Color::green());
    // Reads wrap but writes must not. Wrapped into a width of 2, both 5 and -1 would land on texel
    // 1 and turn it blue, and the green reads below would fail.
    tex.SetPixel(5, 0, Color::blue());
    tex.SetPixel(-1, 0, Color::blue());
    EXPECT_EQ(tex.GetPixel(2, 0), Color::red()); // repeat
    // Negative coordinates wrap upward: x = -1 becomes 1, and y = 3 becomes 0 in a texture one row
    // high.
    EXPECT_EQ(tex.GetPixel(-1, 3), Color::green());
    tex.setWrapMode(TextureWrapMode::Clamp);
    // With Clamp the nearest edge answers: 7 becomes 1, while -7 and -2 both become 0.
    EXPECT_EQ(tex.GetPixel(7, 0), Color::green());
    EXPECT_EQ(tex.GetPixel(-7, -2), Color::red());
}

TEST(Texture2D, SetPixelsNeedsOneColourPerTexel) {
    Texture2D tex(2, 2);
    // An array of the wrong length is refused as a whole; the first texel stays clear even though
    // a colour for it was supplied.
    EXPECT_FALSE(tex.SetPixels(std::vector<Color>(3, Color::red())));
    EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());
    EXPECT_TRUE(tex.SetPixels({Color::red(), Color::green(), Color::blue(), Color::white()}));
    EXPECT_EQ(tex.GetPixel(1, 1), Color::white());
}

// Channels round half away from zero, as lround does: just either side of every half step
// between two byte values, and the halves themselves.
TEST(Texture2D, ChannelsRoundToTheNearestByteWithHalvesGoingUp) {
    Texture2D tex(1, 1, TextureFormat::RGBA32);
    for (int k = 0; k < 255; ++k) {
        const float half = (static_cast<float>(k) + 0.5f) / 255.0f;
        // The neighbouring floats matter because adding 0.5 and truncating goes wrong just below a
        // half: 0.49999997f + 0.5f is already 1.0f in float, which would give byte 1 instead of 0.
        for (float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) {
            tex.SetPixel(0, 0, Color(v, v, v, v));
            // The product is formed in float here too, so the rounding of the multiplication
            // itself is part of the expected value.
            const long expected = std::lround(v * 255.0f);
            ASSERT_EQ(tex.rawData()[0], expected) << "k " << k << " v " << v;
        }
    }
}

TEST(Texture2D, ADeferredTextureIsPaintedOnceWhenFirstTouchedAndCopiesPaintThemselves) {
    int paints = 0;
    // The painter calls SetPixel and Apply on the very texture being painted. The count of one
    // below shows that these calls do not start the painter again.
    auto paint = [&paints](Texture2D& t) {
        ++paints;
        t.SetPixel(1, 0, Color::red());
        t.Apply();
    };
    struct Touch {
        const char* what;
        std::function<void(Texture2D&)> touch;
    };
    // Each entry is a different first access that has to trigger the painting. In the raw bytes,
    // index 4 is the red channel of texel (1, 0): 1 * 4 + 0.
    const Touch touches[] = {
        {"read", [](Texture2D& t) { EXPECT_EQ(t.GetPixel(1, 0), Color::red()); }},
        {"all read", [](Texture2D& t) { EXPECT_EQ(t.GetPixels()[1], Color::red()); }},
        {"uploaded", [](Texture2D& t) { EXPECT_EQ(t.rawData()[4], 255); }},
        // A write to another texel keeps what the painter made.
        {"written",
         [](Texture2D& t) {
             t.SetPixel(0, 0, Color::blue());
             EXPECT_EQ(t.GetPixel(1, 0), Color::red());
         }},
    };
    for (const Touch& c : touches) {
        paints = 0;
        auto tex = Texture2D::Deferred(2, 1, TextureFormat::RGBA32, false, paint);
        // The size is known up front, so asking for it leaves the texture unpainted.
        EXPECT_EQ(tex->width(), 2) << c.what;
        EXPECT_FALSE(tex->painted()) << c.what;
        const auto before = tex->version();
        // Copied while still unpainted, so the copy takes the painter along rather than pixels.
        // Were the copy painted here, the count after the touches would be 2.
        Texture2D copy(*tex);
        c.touch(*tex);
        // The second touch finds the pixels ready and must not paint again.
        c.touch(*tex);
        EXPECT_EQ(paints, 1) << c.what;
        EXPECT_TRUE(tex->painted()) << c.what;
        // Whoever saw the old version sees that the pixels changed.
        EXPECT_NE(tex->version(), before) << c.what;
        // The first read of the copy runs the painter on the copy itself, which brings the count
        // to 2.
        EXPECT_EQ(copy.GetPixel(1, 0), Color::red()) << c.what;
        EXPECT_EQ(paints, 2) << c.what;
    }
}

TEST(Texture2D, ApplyMovesTheVersionAndPixelWritesAloneDoNot) {
    Texture2D tex(2, 2);
    auto v0 = tex.version();
    tex.SetPixel(0, 0, Color::red());
    // Pixel writes can be batched: the version stays put until Apply announces them.
    EXPECT_EQ(tex.version(), v0);
    tex.Apply();
    EXPECT_NE(tex.version(), v0);
}

TEST(Texture2D, LoadFromRGBAChecksTheDataAndFlipsTopDownImages) {
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, /* first row */ 0, 0, 255, 255};
    auto bottomUp = Texture2D::LoadFromRGBA(1, 2, rgba);
    // With the flag set, the first row of data is taken as the top of the image, so it ends up at
    // y = 1 and the blue second row at y = 0.
    auto topDown = Texture2D::LoadFromRGBA(1, 2, rgba, true);
    ASSERT_TRUE(bottomUp && topDown);
    EXPECT_EQ(bottomUp->GetPixel(0, 0), Color::red());
    EXPECT_EQ(topDown->GetPixel(0, 0), Color::blue());
    // Three rows of one texel need 12 bytes and only 8 are given.
    EXPECT_EQ(Texture2D::LoadFromRGBA(1, 3, rgba), nullptr);
    EXPECT_EQ(Texture2D::LoadFromRGBA(0, 2, rgba), nullptr);
    // -1 * -2 * 4 gives 8, exactly the length of the data, so checking the product alone would let
    // this through; each dimension needs its own check.
    EXPECT_EQ(Texture2D::LoadFromRGBA(-1, -2, rgba), nullptr);
}

TEST(Texture2D, BilinearSamplingAtKnownPoints) {
    // 2x2: red carries x, green carries y, so a sample shows where it blended.
    Texture2D tex(2, 2, TextureFormat::RGBA32);
    tex.SetPixel(0, 0, {0, 0, 0, 1});
    tex.SetPixel(1, 0, {1, 0, 0, 1});
    tex.SetPixel(0, 1, {0, 1, 0, 1});
    tex.SetPixel(1, 1, {1, 1, 0, 1});
    struct Case {
        TextureWrapMode wrap;
        float u, v;
        float red, green;
    };
    // Texel centres lie at (i + 0.5) / 2. For u = 0.375 the position is 0.375 * 2 - 0.5 = 0.25, a
    // quarter of the way from texel 0 to texel 1, hence red 0.25. With Repeat, u = 0 gives -0.5,
    // halfway between texel 0 and the wrapped texel 1, hence 0.5.
    const Case cases[] = {
        {TextureWrapMode::Clamp, 0.25f, 0.25f, 0, 0},     // centre of texel (0, 0)
        {TextureWrapMode::Clamp, 0.75f, 0.75f, 1, 1},     // centre of texel (1, 1)
        {TextureWrapMode::Clamp, 0.5f, 0.5f, 0.5f, 0.5f}, // between all four
        {TextureWrapMode::Clamp, 0.5f, 0.25f, 0.5f, 0},   // between the bottom two
        {TextureWrapMode::Clamp, 0.0f, 0.0f, 0, 0},       // corner holds the edge texel
        {TextureWrapMode::Clamp, 1.0f, 1.0f, 1, 1},
        {TextureWrapMode::Clamp, -3.0f, 9.0f, 0, 1},
        {TextureWrapMode::Repeat, 0.0f, 0.0f, 0.5f, 0.5f}, // blends with the opposite edges
        {TextureWrapMode::Repeat, 1.25f, -0.75f, 0, 0},    // same as (0.25, 0.25)
        {TextureWrapMode::Repeat, 0.375f, 0.25f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        tex.setWrapMode(c.wrap);
        Color s = tex.GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(s.r, c.red, 1e-5f) << c.u << "," << c.v;
        EXPECT_NEAR(s.g, c.green, 1e-5f) << c.u << "," << c.v;
        EXPECT_NEAR(s.a, 1, 1e-6f);
    }
}

// Converting a float to an integer type that cannot hold its value is undefined in C++, so such
// coordinates have to be brought into range first. The texture has one colour throughout, so
// whichever texel is picked must come out green.
TEST(Texture2D, BilinearSamplingSurvivesHugeAndNonFiniteCoordinates) {
    Texture2D tex(3, 3);
    tex.Fill(Color::green());
    for (TextureWrapMode wrap : {TextureWrapMode::Repeat, TextureWrapMode::Clamp}) {
        tex.setWrapMode(wrap);
        for (float u : {1e30f, -1e30f, INFINITY, NAN})
            ExpectColorNear(tex.GetPixelBilinear(u, 0.5f), Color::green());
    }
}

// ---- Mesh ----

TEST(Mesh, NormalsFaceTheViewerOfAClockwiseTriangle) {
    Mesh mesh;
    // Seen from -z (a camera looking along +z): up, then right, is clockwise.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    // The normal follows the cross product of the two edges from the first vertex: (0, 1, 0) x (1,
    // 0, 0) = (0, 0, -1), which points back at the viewer.
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    for (const Vector3& n : mesh.normals())
        ExpectVecNear(n, {0, 0, -1}, 1e-6f);
    mesh.RecalculateBounds();
    ExpectVecNear(mesh.bounds().min(), {0, 0, 0});
    ExpectVecNear(mesh.bounds().max(), {1, 1, 0});
    EXPECT_TRUE(mesh.IsValid());
}

TEST(Mesh, BadIndicesMakeItInvalidAndAreSkippedByNormals) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Index 7 lies past the three vertices. The normals must still be computable without reading
    // it, and since this is the only triangle, they stay zero.
    mesh.SetTriangles({0, 1, 7});
    EXPECT_FALSE(mesh.IsValid());
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.normals())
        EXPECT_EQ(n, Vector3(0, 0, 0));

    // Two indices do not make a whole triangle, so the count alone makes the mesh invalid although
    // both indices are in range.
    mesh.SetTriangles({0, 1});
    EXPECT_FALSE(mesh.IsValid());
    // The triangles are made good again first, so that the single UV for three vertices is the
    // only thing left to object to.
    mesh.SetTriangles({0, 1, 2});
    mesh.SetUVs({{0, 0}});
    EXPECT_FALSE(mesh.IsValid());
}

TEST(Mesh, SubMeshesKeepTheirRanges) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh.SetSubMeshes({{0, 1, 2}, {2, 1, 3, 0, 1, 3}});
    ASSERT_EQ(mesh.subMeshCount(), 2);
    // Sub-meshes lie one after another in a single index list and are described by start and
    // count: the first takes 3 indices, so the second starts at 3 and has 6.
    EXPECT_EQ(mesh.GetSubMesh(1), (Mesh::SubMesh{3, 6}));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<std::uint32_t>{2, 1, 3, 0, 1, 3}));
    // Asking for a sub-mesh that does not exist gives an empty list, not an error.
    EXPECT_TRUE(mesh.GetTriangles(5).empty());
    EXPECT_TRUE(mesh.IsValid());
}

// ---- MeshRenderer ----

class MeshRendererTest : public ::testing::Test {
protected:
    Scene scene;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Standard");
    // Each renderer made here starts with one slot pointing at the same material, which lets the
    // tests tell sharing from copying by comparing pointers.
    MeshRenderer* Make(const char* name) {
        auto* r = scene.CreateGameObject(name)->AddComponent<MeshRenderer>();
        r->sharedMaterials = {shared};
        return r;
    }
};

TEST_F(MeshRendererTest, MaterialIsAnInstanceOfItsOwnAndSharedStaysShared) {
    MeshRenderer* a = Make("a");
    MeshRenderer* b = Make("b");
    // The first material() call copies the shared material and puts the copy in the slot; that is
    // why sharedMaterial() returns the copy afterwards, while the other renderer still holds the
    // original.
    auto mine = a->material();
    ASSERT_NE(mine, shared);
    EXPECT_EQ(a->material(), mine); // made once
    EXPECT_EQ(a->sharedMaterial(), mine);
    mine->SetColor("_Color", Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Putting a material in the slot makes it the renderer's to use as it is, but not its own.
    a->setMaterial(shared);
    EXPECT_NE(a->material(), shared);
}

TEST_F(MeshRendererTest, CopiesShareUntilOneAsksAndNeverShareAnInstance) {
    MeshRenderer* a = Make("car");
    // The same material now fills two slots. materials() must still make a separate instance for
    // each, so the copies are made per slot and not per source material.
    a->sharedMaterials.push_back(shared);
    GameObject* copy = scene.Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sharedMaterials, a->sharedMaterials);

    auto all = c->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], shared);
    EXPECT_NE(all[1], shared);
    EXPECT_NE(all[0], all[1]);
    // Asking the copy for its instances leaves the renderer it was copied from on the shared
    // material.
    EXPECT_EQ(a->sharedMaterial(), shared);

    // A copy of a renderer that owns an instance gets an instance of its own.
    GameObject* second = scene.Instantiate(copy);
    auto* d = second->GetComponent<MeshRenderer>();
    EXPECT_NE(d->sharedMaterial(), c->sharedMaterial());
    // Blue goes to the second copy only. The first keeps the white it inherited, which shows that
    // the two instances share no state.
    d->material()->SetColor("_Color", Color::blue());
    EXPECT_EQ(c->material()->color(), Color::white());
}

TEST_F(MeshRendererTest, EmptySlotsGiveNoMaterial) {
    auto* r = scene.CreateGameObject("empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    // An empty slot stays a slot: material() gives null, but materials() still returns one entry,
    // so positions match sharedMaterials.
    r->sharedMaterials = {nullptr};
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->materials().size(), 1u);
}

TEST_F(MeshRendererTest, BoundsFollowTheTransform) {
    MeshRenderer* r = Make("box");
    r->mesh = std::make_shared<Mesh>();
    // The second argument is the full size, not half of it. Turned 90 degrees about y, the 4 along
    // z falls on x and the 2 along x on z, giving (4, 2, 2).
    r->mesh->setBounds(Bounds({0, 0, 0}, {2, 2, 4}));
    r->transform()->setPosition({10, 0, 0});
    r->transform()->setEulerAngles({0, 90, 0});
    Bounds b = r->bounds();
    ExpectVecNear(b.center, {10, 0, 0});
    ExpectVecNear(b.size(), {4, 2, 2});
}

// ---- Camera ----

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        // Remembered so that TearDown can hand the active scene back; the fixture's own scene is
        // gone once the test ends.
        m_previousScene = Scene::Active();
        Scene::SetActive(&scene);
    }
    // GoogleTest runs this before the fixture's members are destroyed, so the static pointers to
    // the scene, and to the renderer in the derived fixture, are dropped while both still exist.
    void TearDown() override {
        Screen::Reset();
        Renderers::Set(nullptr);
        RenderTexture::setActive(nullptr);
        Scene::SetActive(m_previousScene);
    }
    Scene* m_previousScene = nullptr;
    Scene scene;
    Camera* MakeCamera(const char* name = "cam") {
        return scene.CreateGameObject(name)->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
    Camera* cam = MakeCamera(); // at the origin, looking along +z, 1920x1080
    // Half the vertical field of view, so the default is 60 degrees. At depth 10 the top edge of
    // the view is 10 * 0.577 = 5.77 up, and the side edge is that times the aspect, about 10.26.
    const float t = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {960, 540, 10}},       // straight ahead: the centre
        {{0, 10 * t, 10}, {960, 1080, 10}}, // top edge of the view: top of the screen
        {{0, -10 * t, 10}, {960, 0, 10}},   // bottom edge: y = 0
        {{10 * t * aspect, 0, 10}, {1920, 540, 10}},
        {{-5 * t * aspect, 0, 10}, {480, 540, 10}},
    };
    for (const Case& c : cases) {
        ExpectVecNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        // The z of a screen point is its depth in front of the camera, which is what makes the way
        // back to one world point possible.
        ExpectVecNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenDirectionsFollowTheCameraPose) {
    Camera* cam = MakeCamera();
    cam->transform()->setPosition({5, 2, 0});
    cam->transform()->setEulerAngles({0, 90, 0}); // looks along +x; its right is -z
    ExpectVecNear(cam->WorldToScreenPoint({15, 2, 0}), {960, 540, 10}, 1e-2f);
    // Moved one unit towards -z, the camera's right in this pose, so it has to appear right of
    // centre at an unchanged height.
    Vector3 right = cam->WorldToScreenPoint({15, 2, -1});
    Vector3 up = cam->WorldToScreenPoint({15, 3, 0});
    EXPECT_GT(right.x, 960);
    EXPECT_NEAR(right.y, 540, 1e-2f);
    EXPECT_GT(up.y, 540);
    EXPECT_NEAR(up.x, 960, 1e-2f);
    EXPECT_LT(cam->WorldToScreenPoint({-5, 2, 0}).z, 0); // behind
}

TEST_F(CameraTest, TargetTextureRectAndOrthographicDecideThePixels) {
    Camera* cam = MakeCamera();
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    ExpectVecNear(cam->WorldToScreenPoint({0, 0, 3}), {100, 50, 3}, 1e-3f);
    // The rect is in fractions of the target, so the camera covers x from 100 to 200. The centre
    // moves to pixel 150, while viewport coordinates stay relative to the rect and remain at 0.5.
    cam->rect = Rect(0.5f, 0, 0.5f, 1); // right half: 100x100
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    ExpectVecNear(cam->WorldToScreenPoint({0, 0, 3}), {150, 50, 3}, 1e-3f);
    ExpectVecNear(cam->WorldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3}, 1e-5f);

    cam->orthographic = true;
    // The size is half the view height, so the view is 4 high and, at aspect 1, 4 wide. The point
    // (2, 1) sits on the right edge, x = 200, and at (1 + 2) / 4 = 0.75 of the height, y = 75,
    // whatever its depth.
    cam->orthographicSize = 2;
    ExpectVecNear(cam->WorldToScreenPoint({2, 1, 7}), {200, 75, 7}, 1e-3f);
    ExpectVecNear(cam->ViewportToWorldPoint({1, 0.75f, 7}), {2, 1, 7}, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheBackendAndNeverReachesZero) {
    Screen::SetSize(800, 600);
    Camera* cam = MakeCamera();
    ExpectVecNear(cam->WorldToScreenPoint({0, 0, 1}), {400, 300, 1});
    // Zero and negative sizes are both raised to 1, which keeps the division behind the aspect
    // ratio finite.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_TRUE(std::isfinite(cam->aspect()));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera("plain");
    // Tagged and created before the real main camera but switched off, so it would be found first
    // if the enabled state were ignored.
    Camera* off = MakeCamera("off");
    off->gameObject()->setTag("MainCamera");
    off->setEnabled(false);
    Camera* main = MakeCamera("main");
    main->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{plain, main}));
    // The component itself stays enabled here; deactivating its game object is enough to take it
    // out of the search.
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, LayersOutsideTheMaskAreNotDrawn) {
    Camera* cam = MakeCamera();
    cam->cullingMask = 1u << 9;
    EXPECT_TRUE(cam->DrawsLayer(9));
    EXPECT_FALSE(cam->DrawsLayer(0));
    // Shifting a 32-bit value by 32 or by a negative count is undefined in C++, so layers outside
    // 0 to 31 have to be turned away before the mask is tested.
    EXPECT_FALSE(cam->DrawsLayer(32));
    EXPECT_FALSE(cam->DrawsLayer(-1));
}

// ---- Headless renderer and read-back ----

class HeadlessRenderTest : public CameraTest {
protected:
    // The base set-up runs first, then the renderer is installed; the inherited TearDown removes
    // it again.
    void SetUp() override {
        CameraTest::SetUp();
        Renderers::Set(&renderer);
    }
    HeadlessRenderer renderer;
};

TEST_F(HeadlessRenderTest, CameraRenderFillsItsTargetAndReadsBackAsRGB) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1);
    cam->targetTexture = std::make_shared<RenderTexture>(4, 3);
    cam->setEnabled(false); // pictures are taken with cameras that are off
    cam->Render();

    // Called without a format, the read-back gives RGB24 without mipmaps.
    auto picture = cam->targetTexture->ToTexture2D();
    EXPECT_EQ(picture->format(), TextureFormat::RGB24);
    EXPECT_FALSE(picture->mipChain());
    ASSERT_EQ(picture->width(), 4);
    ASSERT_EQ(picture->height(), 3);
    for (const Color& c : picture->GetPixels())
        ExpectColorNear(c, cam->backgroundColor);
    EXPECT_NE(picture, cam->targetTexture->ToTexture2D()); // a new texture every time

    Texture2D into(4, 3);
    // The renderer can also read into a texture the caller already has, here one of the same size
    // as the target.
    renderer.ReadBack(*cam->targetTexture, into);
    ExpectColorNear(into.GetPixel(3, 2), cam->backgroundColor);
}

TEST_F(HeadlessRenderTest, FrameDrawsEnabledCamerasByDepthWithTheirClearFlags) {
    auto target = std::make_shared<RenderTexture>(2, 2);
    struct Setup {
        float depth;
        CameraClearFlags flags;
        Color background;
        bool enabled;
    };
    // Created in the order 5, -1, 9, 7. Sorted by depth, green is drawn first and red over it, and
    // the depth-only camera leaves red in place. Drawn in creation order, green would win instead.
    const Setup cams[] = {
        {5, CameraClearFlags::SolidColor, Color::red(), true},    // draws last of the fills
        {-1, CameraClearFlags::SolidColor, Color::green(), true}, // first
        {9, CameraClearFlags::Depth, Color::blue(), true},        // keeps the colour
        {7, CameraClearFlags::Skybox, Color::white(), false},     // off
    };
    for (const Setup& s : cams) {
        Camera* c = MakeCamera();
        c->depth = s.depth;
        c->clearFlags = s.flags;
        c->backgroundColor = s.background;
        c->targetTexture = target;
        c->setEnabled(s.enabled);
    }
    renderer.RenderFrame(scene);
    // The camera that is off is not counted, which leaves three of the four.
    EXPECT_EQ(renderer.camerasRendered(), 3);
    EXPECT_EQ(target->ToTexture2D()->GetPixel(1, 1), Color::red());
}

TEST_F(HeadlessRenderTest, OnlyTheCameraRectIsCleared) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::blue();
    cam->targetTexture = std::make_shared<RenderTexture>(4, 2);
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    cam->Render();
    // RGBA32 is asked for because the untouched half is told apart by its zero alpha, which RGB24
    // could not hold. The rect covers columns 2 and 3 of 4, so column 1 keeps its initial clear
    // colour.
    auto pic = cam->targetTexture->ToTexture2D(TextureFormat::RGBA32);
    EXPECT_EQ(pic->GetPixel(1, 1), Color::clear());
    EXPECT_EQ(pic->GetPixel(2, 0), Color::blue());
}

TEST_F(HeadlessRenderTest, ReadPixelsCopiesARectangleAndClipsAtBothEdges) {
    auto rt = std::make_shared<RenderTexture>(4, 4);
    rt->Fill(Color::red());
    // This rect is in pixels, unlike a camera's: columns and rows 0 and 1 turn green and the rest
    // stays red.
    rt->Fill(Color::green(), Rect(0, 0, 2, 2));
    Texture2D tex(3, 3, TextureFormat::RGB24);
    // Source (1,1)-(3,3) lands at (1,1); the part past the texture's edge is dropped.
    tex.ReadPixels(*rt, Rect(1, 1, 3, 3), 1, 1);
    EXPECT_EQ(tex.GetPixel(0, 0), Color::black()); // untouched
    EXPECT_EQ(tex.GetPixel(1, 1), Color::green()); // from (1, 1)
    EXPECT_EQ(tex.GetPixel(2, 2), Color::red());   // from (2, 2)
    // And at the near edges: a source starting left of the target, a destination left of the
    // texture.
    Texture2D wide(3, 1, TextureFormat::RGBA32);
    // Clipping must not shift the rest: source column -1 is skipped together with its destination
    // column 0, so source column 0 still lands in column 1.
    wide.ReadPixels(*rt, Rect(-1, 0, 3, 1), 0, 0);
    EXPECT_EQ(wide.GetPixel(0, 0), Color::clear());
    EXPECT_EQ(wide.GetPixel(1, 0), Color::green()); // from (0, 0)
    // Source column 2 would land at -1 and is dropped; column 3 lands at 0.
    wide.ReadPixels(*rt, Rect(2, 2, 2, 1), -1, 0);
    EXPECT_EQ(wide.GetPixel(0, 0), Color::red()); // from (3, 2)

    // The active target is what ReadPixels without a source reads; a freed one is the screen.
    Texture2D fromActive(1, 1);
    RenderTexture::setActive(rt);
    fromActive.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
    EXPECT_EQ(fromActive.GetPixel(0, 0), Color::green());
    // Being the active target does not keep a render texture alive: once the last owner lets go,
    // active() returns null.
    rt.reset();
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(HeadlessRenderTest, WithoutARendererNothingDrawsButReadBackStillWorks) {
    Renderers::Set(nullptr);
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    cam->targetTexture = std::make_shared<RenderTexture>(1, 1);
    cam->Render();
    // Render drew nothing, so the target still holds its initial clear colour, which reads as
    // black once RGB24 has dropped the alpha.
    EXPECT_EQ(cam->targetTexture->ToTexture2D()->GetPixel(0, 0), Color::black());
    // Fill works on the target's own pixels, so it and the read-back need no renderer.
    cam->targetTexture->Fill(Color::blue());
    EXPECT_EQ(cam->targetTexture->ToTexture2D()->GetPixel(0, 0), Color::blue());
}

} // namespace
