// The customisation screen drawn by the GL renderer on each tab: the cards over the garage,
// the palette in its colours and the tyre buttons showing their photographs.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "render/gl_fixture.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"

#include <set>

using namespace render_test;

namespace {
class CustomizeRenderTest : public GlFixture {
protected:
    static constexpr int kW = 1280, kH = 720;
    void SetUp() override {
        Engine::ResetRunState();
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        OpenContext(kW, kH);
        Render([this](Scene& scene) { BuildGameScene(scene, content); }, 12);
        for (int i = 0; i < 600 && (menu().Starting || menu().StartingTyres); ++i)
            Draw();
        menu().CancelInvoke();
        menu().SelectMenu(EnumMenus::Start);
        menu().OpenFromStartMenu(EnumMenus::CUSTOMIZE);
        Draw(3);
    }
    void TearDown() override {
        GlFixture::TearDown();
        ResetGameState();
    }
    MenuManager& menu() { return *MenuManager::Instance(); }

    // The pixels inside an element, sampled on a grid.
    std::vector<Rgb> Inside(GameObject* obj) const {
        const Rect r = static_cast<RectTransform*>(obj->transform())->ScreenRect();
        std::vector<Rgb> out;
        for (float y = r.y + r.height * 0.2f; y < r.yMax() - r.height * 0.2f; y += 3)
            for (float x = r.x + r.width * 0.2f; x < r.xMax() - r.width * 0.2f; x += 3)
                out.push_back(At(static_cast<int>(x), static_cast<int>(y)));
        return out;
    }
    static int Distinct(const std::vector<Rgb>& pixels) {
        std::set<int> seen;
        for (const Rgb& p : pixels)
            seen.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
        return static_cast<int>(seen.size());
    }
    GameContent content;
};
} // namespace

TEST_F(CustomizeRenderTest, EachTabShowsItsCardOverTheGarage) {
    Save("customize_upgrades");
    // The specs bars: the value's warm fill is drawn.
    int warm = 0;
    for (const Rgb& p : Inside(menu().m_LblSpeed))
        warm += p.r > 200 && p.g > 100 && p.g < 200 && p.b < 90;
    EXPECT_GT(warm, 3);

    menu().OnButtonPaintClick();
    Draw(3);
    Save("customize_paint");
    EXPECT_GT(Distinct(Inside(menu().m_colorPalate->gameObject())), 20) << "the palette's hues";

    menu().OnButtonTyresClick();
    Draw(90); // the camera glides to the wheel
    Save("customize_tyres");
    for (int j = 0; j < menu().m_TyresMenu->transform()->childCount(); ++j) {
        GameObject* button = menu().m_TyresMenu->transform()->GetChild(j)->gameObject();
        // A photograph of a tyre: dark rubber and a lighter rim on the background.
        EXPECT_GT(Distinct(Inside(button)), 3) << j;
    }

    menu().OnBtnPicMode();
    Draw(60);
    Save("customize_picture_mode");
}
