// Cameras by depth onto the screen or into render textures, and reading those back.
#include "render/gl_fixture.hpp"
#include "support/scoped_env.hpp"

using namespace render_test;

namespace {
class GlCameraTest : public GlFixture {};

// Pure primaries, so a single channel is enough to tell which camera painted a pixel.
const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kGreen(0, 1, 0, 1);
} // namespace

TEST_F(GlCameraTest, HigherDepthDrawsLaterIntoItsRect) {
    Camera *a = nullptr, *b = nullptr;
    Render([&](Scene& scene) {
        a = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kRed);
        b = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBlue);
        b->depth = 1;
        // The right half of the window: pixels 320 to 639 of 640. The two samples below, at x = 10
        // and x = 630, fall on either side of that split.
        b->rect = Rect(0.5f, 0, 0.5f, 1);
    });
    EXPECT_EQ(At(10, 10).r, 255);
    EXPECT_EQ(At(kWidth - 10, 10).b, 255);

    // Now the full-screen camera draws last and covers the other.
    b->depth = -1;
    Draw();
    EXPECT_EQ(At(kWidth - 10, 10).r, 255);
    // Blue must be gone as well as red present: the later camera's clear replaces what is there
    // and does not blend with it.
    EXPECT_EQ(At(kWidth - 10, 10).b, 0);
}

TEST_F(GlCameraTest, TargetTextureCamerasStayOffTheScreenAndReadBack) {
    auto rt = std::make_shared<RenderTexture>(64, 32);
    Camera* picture = nullptr;
    Render([&](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kRed);
        picture = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kGreen);
        // The highest depth, so if this camera drew to the screen it would come last and cover the
        // red. The red centre checked below therefore proves that it went to its texture alone.
        picture->depth = 5;
        picture->targetTexture = rt;
        AddSun(scene, {0, 0, 0});
        // Lower left of the picture camera's view only.
        AddBox(scene, "Box", {-3, -1.5f, 0}, {1, 1, 1}, Colored(Color(0, 0, 1), "Unlit/Color"));
    });
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 255);

    auto tex = rt->ToTexture2D(TextureFormat::RGB24);
    ASSERT_EQ(tex->width(), 64);
    // Near the top right corner of the 64 by 32 picture, far from the box, so only the clear
    // colour can be there.
    EXPECT_EQ(tex->GetPixel(60, 28), Color(0, 1, 0, 1));
    // Bottom row first: the box shows near the bottom left, as on screen.
    const Vector3 s = picture->WorldToScreenPoint({-3, -1.5f, -0.5f});
    // The screen point of a camera with a target is in that target's pixels, counted from the
    // bottom left as GetPixel counts, so no flip is needed. The depth of -0.5 is the box's front
    // face.
    EXPECT_EQ(tex->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)), Color(0, 0, 1, 1));

    // A smaller texture gets the bottom-left part.
    Texture2D small(8, 8, TextureFormat::RGBA32, false);
    m_renderer->ReadBack(*rt, small);
    // The last texel of the small texture: green here shows that the copy reached its far corner.
    EXPECT_EQ(small.GetPixel(7, 7), Color(0, 1, 0, 1));
}

TEST_F(GlCameraTest, RenderDrawsADisabledCameraNow) {
    auto rt = std::make_shared<RenderTexture>(16, 16);
    Camera* picture = nullptr;
    Render([&](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kRed);
        picture = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBlue);
        picture->targetTexture = rt;
        // Disabled while the scene is built, so the frame drawn by the fixture passes it over. The
        // black read below confirms that, and leaves the explicit call as the only source of the
        // blue.
        picture->setEnabled(false);
    });
    EXPECT_EQ(rt->ToTexture2D()->GetPixel(8, 8), Color(0, 0, 0, 1)); // never drawn yet
    picture->Render();
    // The texture is read back again, because the copy taken earlier holds the contents from
    // before the draw.
    EXPECT_EQ(rt->ToTexture2D()->GetPixel(8, 8), Color(0, 0, 1, 1));
}

TEST_F(GlCameraTest, MeshChangesReachTheGpuAndBrokenMeshesAreSkipped) {
    Camera* cam = nullptr;
    GameObject* box = nullptr;
    Render([&](Scene& scene) {
        cam = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, Color::black());
        box = AddBox(scene, "Box", {0, 0, 0}, {1, 1, 1}, Colored(Color::white(), "Unlit/Color"));
        // Indices past the vertices: never drawn, never read out of bounds.
        GameObject* broken =
            AddBox(scene, "Broken", {0, 0, 0}, {3, 3, 3}, Colored(Color::red(), "Unlit/Color"));
        // This box is three units wide and encloses the white one, so drawing any of its front
        // would hide the white box in red.
        auto bad = std::make_shared<Mesh>(*BoxMesh({3, 3, 3}));
        auto idx = bad->triangles();
        // A box has 24 vertices, so 999 is far out of range. It spoils one triangle of the +x face
        // and leaves the front face's own indices valid.
        idx[0] = 999;
        bad->SetTriangles(idx);
        broken->GetComponent<MeshRenderer>()->mesh = bad;
    });
    EXPECT_EQ(AtWorld(*cam, {0, 0, -0.5f}).luma(), 255);
    // On the broken box's front, outside the white one. Red would read as luma 76, so 0 shows that
    // the whole mesh is skipped and not just its bad triangle.
    EXPECT_EQ(AtWorld(*cam, {1.2f, 1.2f, -1.5f}).luma(), 0);

    // Moving the vertices (same mesh object, new version) moves the drawing.
    auto mesh = box->GetComponent<MeshRenderer>()->mesh;
    // A copy of the vertices: the edits reach the mesh only through SetVertices below.
    auto v = mesh->vertices();
    for (auto& p : v)
        p.x += 2;
    mesh->SetVertices(v);
    // Keeps the bounds in step with the moved vertices, so that nothing judging by them goes by
    // the old place.
    mesh->RecalculateBounds();
    Draw();
    EXPECT_EQ(AtWorld(*cam, {0, 0, -0.5f}).luma(), 0);
    // The unit box now spans x from 1.5 to 2.5, so this is the middle of its front and the origin
    // is bare background.
    EXPECT_EQ(AtWorld(*cam, {2, 0, -0.5f}).luma(), 255);
}

namespace {
// Pixels that are neither the box's white nor the background's black: smoothed edges.
int BlendedEdgePixels(const RgbaImage& img) {
    // Steps four bytes at a time and looks at red alone, which is enough because a white box on
    // black has equal channels. Values of 0 and 255 do not count, while a half-covered 128 does.
    int n = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        n += img.pixels[i] > 20 && img.pixels[i] < 235;
    return n;
}

void TurnedBox(Scene& scene, std::shared_ptr<RenderTexture> rt) {
    AddCamera(scene, {0, 0, -5}, {0, 0, 0}, Color::black());
    Camera* picture = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, Color::black());
    // Both cameras share one view, the first onto the screen and this one into the texture, so the
    // same edges can be judged in each.
    picture->targetTexture = std::move(rt);
    GameObject* box =
        AddBox(scene, "Box", {0, 0, 0}, {2, 2, 2}, Colored(Color::white(), "Unlit/Color"));
    // Slanted edges cross pixels at varying coverage. Edges along the pixel grid would leave few
    // blended pixels even with multisampling.
    box->transform()->setEulerAngles({0, 0, 30});
}
} // namespace

TEST_F(GlCameraTest, MultisamplingWhenAskedSmoothsEdgesOnScreenAndInTargets) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        // SetUp has already opened a context without this setting. It is closed first, as the
        // sample count is fixed when a window and renderer are made.
        TearDown();
        {
            ScopedEnv msaa("LANERUSH_MSAA", std::to_string(samples).c_str());
            OpenContext(kWidth, kHeight);
        }
        ASSERT_EQ(m_renderer->samples(), samples);
        auto rt = std::make_shared<RenderTexture>(kWidth, kHeight);
        Render([&](Scene& scene) { TurnedBox(scene, rt); });
        auto picture = rt->ToTexture2D(TextureFormat::RGBA32);
        RgbaImage target(kWidth, kHeight);
        // Four bytes per pixel at the window's own size, so the bytes fit the image as they are.
        // Row order does not matter to a count.
        target.pixels = picture->rawData();
        if (samples == 0) {
            EXPECT_EQ(BlendedEdgePixels(m_image), 0);
            EXPECT_EQ(BlendedEdgePixels(target), 0);
        } else {
            EXPECT_GT(BlendedEdgePixels(m_image), 200);
            EXPECT_GT(BlendedEdgePixels(target), 200);
        }
        // Resolved or not, the middle is the box.
        EXPECT_EQ(picture->GetPixel(kWidth / 2, kHeight / 2), Color::white());
    }
}
