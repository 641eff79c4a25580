// The garage drawn by the GL renderer: the showroom around the car, and the car photographs
// taken at start-up and on browsing, which must show each car in its own paint.
#include "menus/garage_fixture.hpp"
#include "render/game_render_fixture.hpp"
#include "support/car_photo.hpp"

using namespace render_test;
using car_photo::PaintShare;
using car_photo::Saturated;

namespace {
// Each test starts from the full game scene after one frame, lets the start-up photographs finish,
// then works the garage through the menus and the car buttons. Results are read from two places:
// the textures hanging on the car buttons, and the pixels of the drawn frame. Button i is taken to
// belong to entry i of the car list throughout, so the two orders must agree. Menu changes and
// clicks are followed by drawn frames before their results are read.
class GarageRenderTest : public GameRenderTest {
protected:
    static constexpr int kW = 1280, kH = 720;
    void SetUp() override {
        OpenGame(kW, kH);
        Render([this](Scene& scene) { BuildGameScene(scene, content); }, 1);
    }
    MenuManager& menu() { return *MenuManager::Instance(); }
    CarManager& cars() { return *CarManager::Instance(); }

    // Draws until both start-up flags are clear. The loop tests them before drawing, so without
    // the first 12 frames it could end before the photographs had begun. The cap of 600 frames
    // keeps a sequence that never finishes from hanging the test.
    void TakeStartUpPhotographs() {
        Draw(12); // the settings routine starts them 0.1 s in
        for (int i = 0; i < 600 && (menu().Starting || menu().StartingTyres); ++i)
            Draw();
        Draw(2);
    }
    // Writes a texture as a PNG for viewing by eye, and does nothing unless the output directory
    // is set in the environment.
    static void SaveTexture(const Texture2D& tex, const std::string& name) {
        const char* dir = std::getenv("LANERUSH_RENDER_TEST_OUT");
        if (!dir) return;
        RgbaImage image(tex.width(), tex.height());
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x) {
                // Texture rows count from the bottom and image rows from the top, so in a texture
                // 100 high image row 0 reads texture row 99.
                const Color c = tex.GetPixel(x, tex.height() - 1 - y);
                std::uint8_t* p = image.At(x, y);
                p[0] = static_cast<std::uint8_t>(c.r * 255),
                p[1] = static_cast<std::uint8_t>(c.g * 255);
                p[2] = static_cast<std::uint8_t>(c.b * 255), p[3] = 255;
            }
        WritePng(std::string(dir) + "/" + name + ".png", image);
    }
};

} // namespace

TEST_F(GarageRenderTest, EveryCarButtonShowsAPhotographOfThatCarInItsPaint) {
    TakeStartUpPhotographs();
    const int count = static_cast<int>(cars().m_CarsList.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cars().m_CarsList[static_cast<size_t>(i)]->m_CarFull->name());
        // The cast gives null when the button holds another kind of texture or none, which the
        // assertion below turns into a failure.
        auto picture = std::dynamic_pointer_cast<Texture2D>(menu()
                                                                .m_CarsButtonsParent->transform()
                                                                ->GetChild(i)
                                                                ->gameObject()
                                                                ->GetComponent<RawImage>()
                                                                ->texture);
        ASSERT_NE(picture, nullptr);
        SaveTexture(*picture, "garage_thumbnail_" + std::to_string(i));
        const Color paint = cars().m_CarsList[static_cast<size_t>(i)]->m_Color;
        const float own = PaintShare(*picture, paint);
        // Adding count before the modulo keeps the index from going negative: with 5 cars, car 0
        // is compared with cars 1 and 4.
        EXPECT_GT(own, 0.08f);
        // And it is this car, not the one shown before or after it.
        for (int other : {(i + 1) % count, (i + count - 1) % count}) {
            const Color otherPaint = cars().m_CarsList[static_cast<size_t>(other)]->m_Color;
            // Paints this close would match much the same pixels, so comparing their shares would
            // prove nothing.
            const float apart = std::fabs(paint.r - otherPaint.r) +
                                std::fabs(paint.g - otherPaint.g) +
                                std::fabs(paint.b - otherPaint.b);
            // (Grey, white and black paints share their hue with the background.)
            if (apart > 0.3f && Saturated(otherPaint)) {
                EXPECT_GT(own, PaintShare(*picture, otherPaint)) << other;
            }
        }
    }
    for (int t = 0; t < 8; ++t)
        SaveTexture(*cars().m_tyresTextures[0][t], "garage_tyre_" + std::to_string(t));
    SaveTexture(*cars().m_tyresTextures[1][0], "garage_tyre_offroad_0");
}

TEST_F(GarageRenderTest, TheShowroomSurroundsTheCar) {
    TakeStartUpPhotographs();
    menu().SelectMenu(EnumMenus::CarSelection);
    CamerasManager::Instance()
        ->m_GarageCamera->gameObject()
        ->transform()
        ->root()
        ->gameObject()
        ->SetActive(true);
    Draw(30);
    Save("garage_showroom");
    // The car's paint in the middle of the picture.
    const Color paint = cars().m_selectedCar->m_Color;
    int hits = 0, n = 0;
    // Every fourth pixel of the middle third each way: 60 rows of 107 samples make 6420, of which
    // more than 642 must match.
    for (int y = kH / 3; y < kH * 2 / 3; y += 4)
        for (int x = kW / 3; x < kW * 2 / 3; x += 4, ++n) {
            const Rgb c = At(x, y);
            const float s = static_cast<float>(c.r + c.g + c.b);
            const float sum = paint.r + paint.g + paint.b;
            // Compares each channel's share of the sum, so shading does not matter: paint (0.8,
            // 0.2, 0) matches pixel (120, 30, 0). Blue needs no test because the shares add up to
            // one. The brightness test comes first, so a black pixel is never divided by zero.
            hits += s > 40 && std::fabs(c.r / s - paint.r / sum) < 0.08f &&
                    std::fabs(c.g / s - paint.g / sum) < 0.08f;
        }
    EXPECT_GT(hits, n / 10);
}

TEST_F(GarageRenderTest, ATappedCarIsPhotographedAfreshOnGreyAndNotTheCarBeforeIt) {
    TakeStartUpPhotographs();
    menu().SelectMenu(EnumMenus::CarSelection);
    Draw(2);
    const Color before = cars().m_selectedCar->m_Color;
    // A car whose paint tells it apart from the one on the stage now.
    int chosen = -1;
    // Takes the first car that qualifies. The car on the stage differs from itself by 0, so it
    // cannot be chosen.
    for (int i = 0; i < static_cast<int>(cars().m_CarsList.size()) && chosen < 0; ++i) {
        const Color paint = cars().m_CarsList[static_cast<size_t>(i)]->m_Color;
        if (Saturated(paint) && std::fabs(paint.r - before.r) + std::fabs(paint.g - before.g) +
                                        std::fabs(paint.b - before.b) >
                                    0.6f)
            chosen = i;
    }
    ASSERT_GE(chosen, 0);
    GameObject* button = menu().m_CarsButtonsParent->transform()->GetChild(chosen)->gameObject();
    ASSERT_TRUE(button->GetComponent<Button>()->Click());
    Draw(4);
    auto picture = std::dynamic_pointer_cast<Texture2D>(button->GetComponent<RawImage>()->texture);
    ASSERT_NE(picture, nullptr);
    SaveTexture(*picture, "garage_highlight");
    const Color paint = cars().m_CarsList[static_cast<size_t>(chosen)]->m_Color;
    EXPECT_GT(PaintShare(*picture, paint), 0.08f);
    // A photograph taken before the cars changed places would show more of the old paint and fail
    // here.
    EXPECT_GT(PaintShare(*picture, paint), 2 * PaintShare(*picture, before));
    // Its corner is the grey that marks the highlighted car.
    const Color corner = picture->GetPixel(2, picture->height() - 3);
    // The tolerance of 0.03 allows about 7 levels of 255 either way.
    EXPECT_NEAR(corner.r, 190 / 255.0f, 0.03f);
    EXPECT_NEAR(corner.g, 190 / 255.0f, 0.03f);
    EXPECT_NEAR(corner.b, 190 / 255.0f, 0.03f);
}

TEST_F(GarageRenderTest, BackFromADriveEachButtonIsPhotographedWithItsOwnCar) {
    TakeStartUpPhotographs();
    const int count = static_cast<int>(cars().m_CarsList.size());
    std::vector<int> distinct; // cars whose paint tells them apart
    for (int i = 0; i < count; ++i)
        if (Saturated(cars().m_CarsList[static_cast<size_t>(i)]->m_Color)) distinct.push_back(i);
    // Three are needed: one pressed before the drive and two after it, the last of which is then
    // bought.
    ASSERT_GE(distinct.size(), 3u);
    // A failed assertion in here leaves the lambda but not the test, which carries on with the
    // next step.
    auto press = [&](int i) {
        GameObject* button = menu().m_CarsButtonsParent->transform()->GetChild(i)->gameObject();
        ASSERT_TRUE(button->GetComponent<Button>()->Click());
        Draw(4);
    };
    menu().SelectMenu(EnumMenus::CarSelection);
    Draw(2);
    press(distinct[0]);
    // A drive, then back to the garage by the menus.
    menu().SelectMenu(EnumMenus::Playing);
    Draw(10);
    menu().SelectMenu(EnumMenus::Start);
    Draw(2);
    menu().SelectMenu(EnumMenus::CarSelection);
    Draw(2);
    for (int step = 1; step <= 2; ++step) {
        press(distinct[static_cast<size_t>(step)]);
        // Checks the buttons that were not pressed as well, so a photograph put on the wrong
        // button is noticed.
        for (int i : distinct) {
            SCOPED_TRACE("car " + std::to_string(i) + " after pressing car " +
                         std::to_string(distinct[static_cast<size_t>(step)]));
            EXPECT_EQ(car_photo::CarPictured(i), i);
        }
    }
    // A bought car keeps its photograph.
    GlobalInfo::g_Money = 1000000;
    // The buy click names no car. This one was pressed last in the loop above, so it is the
    // current selection.
    const int bought = distinct[2];
    // Without this, a car that was unlocked from the start would pass the check after buying.
    ASSERT_TRUE(cars().m_CarsList[static_cast<size_t>(bought)]->m_CarLocked);
    menu().OnBtnBuyCarClick();
    Draw(4);
    ASSERT_FALSE(cars().m_CarsList[static_cast<size_t>(bought)]->m_CarLocked);
    EXPECT_EQ(car_photo::CarPictured(bought), bought);
    // Moves the selection away, so the bought car's button is also checked once another car has
    // been photographed.
    press(distinct[1]);
    EXPECT_EQ(car_photo::CarPictured(bought), bought);
    EXPECT_EQ(car_photo::CarPictured(distinct[1]), distinct[1]);
}
