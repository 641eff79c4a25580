// The house adverts drawn by the GL renderer over the game's screens.
#include "menus/menu_manager.hpp"
#include "platform/sdk/house_ad_board.hpp"
#include "platform/ui.hpp"
#include "render/game_render_fixture.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/house_ad_overlay.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace render_test;

namespace {
// Builds the whole game scene in a 1280 by 720 context, places one full-screen advert on the
// shared board and draws it over two different menus. The two shots are then compared pixel by
// pixel inside the card, where any difference must come from the menu beneath. TearDown clears the
// board before the base class closes down, because the board is a singleton and would carry the
// advert into later tests.
class AdvertRenderTest : public GameRenderTest {
protected:
    static constexpr int kW = 1280, kH = 720;
    void SetUp() override {
        OpenGame(kW, kH);
        Render([this](Scene& scene) { BuildGameScene(scene, content); }, 1);
    }
    void TearDown() override {
        HouseAdBoard::Get().Clear();
        GameRenderTest::TearDown();
    }
};
} // namespace

TEST_F(AdvertRenderTest, AFullScreenAdvertsCardHidesTheScreenBeneathIt) {
    MenuManager& menu = *MenuManager::Instance();
    HouseAdBoard::Advert advert;
    advert.format = HouseAdBoard::Format::Interstitial;
    advert.closable = true;
    HouseAdBoard::Get().fullScreen = advert;
    auto* overlay = scene().FindObjectOfType<HouseAdOverlay>();
    ASSERT_NE(overlay, nullptr);

    // The same advert over two screens with different words beneath the card.
    std::vector<RgbaImage> shots;
    for (EnumMenus beneath : {EnumMenus::Gameover, EnumMenus::Settings}) {
        menu.SelectMenu(beneath);
        Draw(3);
        Save(std::string("advert_over_") + MenuName(beneath));
        // Stores a copy, as the next pass draws into m_image again.
        shots.push_back(m_image);
    }
    auto* card = static_cast<RectTransform*>(overlay->m_FullScreen->transform()->Find("Card"));
    ASSERT_NE(card, nullptr);
    const Rect r = card->ScreenRect();
    // Clear of the rounded corners.
    constexpr int kMargin = 40;
    // differ decides the result, while worst only tells the failure message how strong the leak
    // is.
    int differ = 0, worst = 0;
    for (int y = static_cast<int>(r.y) + kMargin; y < static_cast<int>(r.yMax()) - kMargin; ++y)
        for (int x = static_cast<int>(r.x) + kMargin; x < static_cast<int>(r.xMax()) - kMargin;
             ++x) {
            // Images keep their top row first; screen rectangles count from the bottom.
            const std::uint8_t* a = shots[0].At(x, kH - 1 - y);
            // With kH at 720, screen y 100 is image row 619.
            const std::uint8_t* b = shots[1].At(x, kH - 1 - y);
            // Sums the red, green and blue differences, so d runs from 0 to 765 and a single level
            // in one channel already counts.
            const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            worst = std::max(worst, d);
            differ += d > 0;
        }
    EXPECT_EQ(differ, 0) << "the screen beneath shows through the card (by up to " << worst
                         << " levels)";
}
