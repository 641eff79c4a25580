// The interface pass: rounded corners, fills, rotation, raw images, GUI commands and text that
// is rasterised at the size it is shown.
#include "render/gl_fixture.hpp"

using namespace render_test;

namespace {
const Color kBack(0, 0, 0, 1);

// An element of `size` canvas units centred at `centre` (canvas units from the bottom left).
template <class G> G* AddElement(Scene& scene, Transform* canvas, Vector2 centre, Vector2 size) {
    GameObject* go = CreateUIObject(scene, "Element", canvas);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(centre);
    return go->AddComponent<G>();
}

class GlCanvasTest : public GlFixture {
protected:
    // Canvas units to screen pixels at this window size.
    static float Px(float units) { return units * kHeight / Canvas::kReferenceHeight; }
};

// Draws a texture through the GUI pass, turned about its centre.
class GuiDrawer : public ComponentOf<GuiDrawer> {
public:
    std::shared_ptr<Texture> texture;
    Rect rect;
    float angle = 0;
    void OnGUI() override {
        const Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(angle, rect.center());
        GUI::DrawTexture(rect, texture);
        GUI::setMatrix(saved);
    }
};
} // namespace

TEST_F(GlCanvasTest, ImagesShowCornersFillsAndRotation) {
    Image *rounded = nullptr, *needle = nullptr, *radial = nullptr, *bar = nullptr;
    Render([&](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBack);
        Transform* canvas = CreateCanvas(scene, "Canvas")->transform();
        rounded = AddElement<Image>(scene, canvas, {300, 300}, {300, 300});
        rounded->color = Color::white();
        rounded->cornerRadius = 120;
        needle = AddElement<Image>(scene, canvas, {1000, 500}, {20, 300});
        needle->color = Color::red();
        auto* nrt = needle->rectTransform();
        nrt->setPivot({0.5f, 0});
        nrt->setLocalEulerAngles({0, 0, -90}); // turned clockwise: from up to the right
        radial = AddElement<Image>(scene, canvas, {1500, 300}, {300, 300});
        radial->color = Color::green();
        radial->type = Image::Type::Filled;
        radial->fillMethod = Image::FillMethod::Radial360;
        radial->setFillAmount(0.5f);
        bar = AddElement<Image>(scene, canvas, {1500, 800}, {400, 100});
        bar->color = Color::blue();
        bar->type = Image::Type::Filled;
        bar->setFillAmount(0.25f);
    });
    Save("canvas_images");
    auto at = [&](float ux, float uy) {
        return At(static_cast<int>(Px(ux)), static_cast<int>(Px(uy)));
    };
    // Rounded: the corner is cut away, the middle of an edge is not.
    EXPECT_EQ(at(155, 155).luma(), 0);
    EXPECT_EQ(at(300, 300).luma(), 255);
    EXPECT_EQ(at(300, 155).luma(), 255);
    // The needle points right of its pivot, not up.
    EXPECT_GT(at(1200, 500).r, 200);
    EXPECT_EQ(at(1000, 700).r, 0);
    // Half a radial fill, clockwise from the bottom: the left half.
    EXPECT_GT(at(1400, 300).g, 200);
    EXPECT_EQ(at(1600, 300).g, 0);
    // A quarter of a horizontal fill, from the left.
    EXPECT_GT(at(1320, 800).b, 200);
    EXPECT_EQ(at(1450, 800).b, 0);
}

TEST_F(GlCanvasTest, RawImagesAndGuiCommandsShowTheirTextures) {
    auto checker = std::make_shared<Texture2D>(2, 1, TextureFormat::RGB24, false);
    checker->SetPixel(0, 0, Color::red());
    checker->SetPixel(1, 0, Color::blue());
    checker->setFilterMode(FilterMode::Point);
    checker->Apply();
    Render([&](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBack);
        Transform* canvas = CreateCanvas(scene, "Canvas")->transform();
        auto* raw = AddElement<RawImage>(scene, canvas, {400, 400}, {400, 200});
        raw->texture = checker;
        raw->uvRect = Rect(0.5f, 0, 0.5f, 1); // only the blue half
        auto* gui = scene.CreateGameObject("Gui")->AddComponent<GuiDrawer>();
        gui->texture = checker;
        // GUI space: from the top left, y down; a half turn swaps the colours' sides.
        gui->rect = Rect(20, 20, 100, 50);
        gui->angle = 180;
    });
    EXPECT_GT(At(static_cast<int>(Px(300)), static_cast<int>(Px(400))).b, 200);
    EXPECT_GT(At(static_cast<int>(Px(500)), static_cast<int>(Px(400))).b, 200);
    EXPECT_GT(At(40, kHeight - 45).b, 200);
    EXPECT_GT(At(100, kHeight - 45).r, 200);
}

TEST_F(GlCanvasTest, AMaskCutsItsChildrenAtItsEdges) {
    // A band with a mask; a red picture across its left edge, a green one wholly outside it and
    // a label hanging over its right edge. Only what lies within the band shows.
    Render([&](Scene& scene) {
        AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBack);
        Transform* canvas = CreateCanvas(scene, "Canvas")->transform();
        auto* band = AddElement<Image>(scene, canvas, {960, 540}, {800, 300});
        band->color = Color(0, 0, 0, 0);
        band->gameObject()->AddComponent<RectMask2D>();
        Transform* b = band->transform();
        // Children centred on canvas points: the band's lower left is (560, 390).
        auto child = [&](Vector2 centre, Vector2 size) {
            GameObject* go = CreateUIObject(scene, "Child", b);
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->setAnchorMin({0, 0});
            rt->setAnchorMax({0, 0});
            rt->setSizeDelta(size);
            rt->setAnchoredPosition(centre - Vector2(560, 390));
            return go;
        };
        child({560, 540}, {400, 200})->AddComponent<Image>()->color = Color::red();
        child({200, 540}, {200, 200})->AddComponent<Image>()->color = Color::green();
        auto* label = child({1360, 540}, {400, 250})->AddComponent<Text>();
        label->text = "HHHH";
        label->fontSize = 200;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::white();
    });
    Save("canvas_mask");
    auto px = [](float units) { return static_cast<int>(Px(units)); };
    EXPECT_GT(At(px(640), px(540)).r, 200) << "inside the band";
    EXPECT_LT(At(px(480), px(540)).r, 30) << "left of the band";
    EXPECT_LT(At(px(200), px(540)).g, 30) << "wholly outside";
    int inkInside = 0, inkOutside = 0;
    for (int y = px(440); y < px(640); ++y) {
        for (int x = px(1180); x < px(1350); ++x)
            inkInside += At(x, y).r > 128;
        for (int x = px(1370); x < px(1560); ++x)
            inkOutside += At(x, y).r > 128;
    }
    EXPECT_GT(inkInside, 50) << "the label's part within the band";
    EXPECT_EQ(inkOutside, 0) << "the label's part beyond the band";
}

namespace {
// Rows of the picture that hold text ink (bright pixels) inside a box of pixels.
int InkHeight(const RgbaImage& img, int x0, int y0, int x1, int y1) {
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.At(x, y)[0] > 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

void TextScene(Scene& scene) {
    AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBack);
    GameObject* canvas = CreateCanvas(scene, "Canvas");
    GameObject* go = CreateUIObject(scene, "Label", canvas->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = "HH";
    t->fontSize = 200;
    t->alignment = TextAnchor::MiddleCenter;
}
} // namespace

TEST_F(GlCanvasTest, TextIsRasterisedAtItsScreenSize) {
    Render(TextScene);
    Save("text_small");
    const int small = InkHeight(m_image, 0, 0, m_image.width, m_image.height);
    // A capital of a 200-unit font is about 0.73 of the em: 200 * 0.73 / 3 pixels here.
    EXPECT_NEAR(small, 200 * 0.73 / 3, 3);
    int crispSmall = 0;
    for (size_t i = 0; i < m_image.pixels.size(); i += 4)
        crispSmall += m_image.pixels[i] == 255;

    TearDown();
    OpenContext(kWidth * 2, kHeight * 2);
    Render(TextScene);
    const int big = InkHeight(m_image, 0, 0, m_image.width, m_image.height);
    EXPECT_NEAR(big, 2 * small, 2);
    // Drawn at twice the pixels, not stretched: full-coverage pixels grow with the area.
    int crispBig = 0;
    for (size_t i = 0; i < m_image.pixels.size(); i += 4)
        crispBig += m_image.pixels[i] == 255;
    EXPECT_GT(crispBig, 3 * crispSmall);
}

TEST_F(GlCanvasTest, TextMeshDrawsInTheScene) {
    Camera* cam = nullptr;
    Render([&](Scene& scene) {
        cam = AddCamera(scene, {0, 0, -5}, {0, 0, 0}, kBack);
        GameObject* go = scene.CreateGameObject("Label");
        auto* tm = go->AddComponent<TextMesh>();
        tm->text = "||||";
        tm->characterSize = 2;
        tm->anchor = TextAnchor::MiddleCenter;
        tm->color = Color::yellow();
    });
    int lit = 0;
    for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x)
        lit += At(x, kHeight / 2).r > 128;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(AtWorld(*cam, {0, 2.5f, 0}).r, 0);
}
