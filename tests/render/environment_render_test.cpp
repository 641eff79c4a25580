// The five environments as the window shows them, and the start menu's set through its own
// camera: each environment's ground and sky must be its own colour, and the menu car must
// stand on the set's road with its tyres turning, the banner across the top and the car's
// records beside it.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "render/game_render_fixture.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "world/environment_manager.hpp"
#include "world/start_menu_anims.hpp"

#include <array>
#include <cmath>

using namespace render_test;

namespace {
class EnvironmentRenderTest : public GameRenderTest {
protected:
    static constexpr int kW = 640, kH = 360;
    void SetUp() override { OpenGame(kW, kH); }
    // The mean colour of a screen box (origin bottom left).
    std::array<float, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<float, 3> sum{0, 0, 0};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgb c = At(x, y);
                sum[0] += static_cast<float>(c.r);
                sum[1] += static_cast<float>(c.g);
                sum[2] += static_cast<float>(c.b);
            }
        for (float& v : sum)
            v /= static_cast<float>(std::max(n, 1));
        return sum;
    }
    static float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }
};

TEST_F(EnvironmentRenderTest, EveryEnvironmentHasAGroundAndSkyOfItsOwn) {
    const char* names[] = {"CITY", "DESERT", "GREEN_VILLAGE", "JUNGLE", "SNOWY"};
    std::array<std::array<float, 3>, 5> ground{}, sky{};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        Engine::ResetRunState();
        Render(DriveSceneBuilder(content, {enumSteeringControls::ButtonControls, std::nullopt, 0,
                                           EnvironmentFromName(names[i])}),
               90);
        Save(std::string("environment-") + names[i]);
        ASSERT_EQ(EnvironmentManager::Instance()->m_SelectedEnvironment->environmentType,
                  *EnvironmentFromName(names[i]));
        // Beside the left guard rail near the bottom of the picture, and just above the
        // horizon in the middle, where the fog colour meets the sky.
        ground[i] = Mean(20, 110, 60, 130);
        sky[i] = Mean(300, 250, 340, 262);
        EXPECT_GT(ground[i][0] + ground[i][1] + ground[i][2], 30) << "not a black frame";
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            EXPECT_GT(Distance(ground[i], ground[j]), 12) << names[i] << " and " << names[j];
            EXPECT_GT(Distance(sky[i], sky[j]), 6) << names[i] << " and " << names[j];
        }
}

TEST_F(EnvironmentRenderTest, TheStartMenuSetShowsTheCarItsTurningTyresAndTheBanner) {
    Render(DriveSceneBuilder(content, {enumSteeringControls::ButtonControls, {}, {}, {}}), 2);
    MenuManager* menu = MenuManager::Instance();
    // What the start-up sequence does once the thumbnails are taken.
    menu->SkipStartUp();
    menu->SetMenuCarObject();
    StartMenuAnims* anims = StartMenuAnims::Instance();
    ASSERT_TRUE(anims->m_CarObject) << "the menu put no car on the set";
    ASSERT_TRUE(anims->m_TyresParent);
    GameManager::Instance()->m_GameState = EnumGameState::STARTING;
    GameManager::Instance()->m_GameSpeed = 6;
    const Quaternion wheelBefore = anims->m_TyresParent->transform()->GetChild(0)->localRotation();
    const float bannerBefore = anims->m_PnlStencilBannerName[0]->anchoredPosition().x;
    Draw(30);
    Save("start-menu-set");

    // Only the set's camera sees the menu car's layer.
    Camera* setCamera = nullptr;
    for (Camera* c : Camera::allCameras())
        if (c->DrawsLayer(StartMenuAnims::kMenuCarLayer) && c->cullingMask != 0xFFFFFFFFu)
            setCamera = c;
    ASSERT_NE(setCamera, nullptr);
    EXPECT_FALSE(
        CamerasManager::Instance()->m_GamePlayCamera->DrawsLayer(StartMenuAnims::kMenuCarLayer));

    // The body's paint shows at the car's middle, against the dark set.
    const GameObject* car = anims->m_CarObject.get();
    const Rgb body = AtWorld(*setCamera, car->transform()->position() + Vector3(0, 0.7f, 0));
    EXPECT_GT(body.luma(), 20);
    // The road under the car is grey asphalt.
    const Rgb road = AtWorld(*setCamera, car->transform()->position() + Vector3(2.2f, 0.01f, 2.5f));
    EXPECT_LT(std::abs(road.r - road.b), 30);
    EXPECT_GT(road.luma(), 15);

    // The tyres turned and the banner moved.
    const Quaternion wheelAfter = anims->m_TyresParent->transform()->GetChild(0)->localRotation();
    EXPECT_GT(glm::angle(glm::inverse(wheelBefore) * wheelAfter) * Mathf::Rad2Deg, 1);
    EXPECT_LT(anims->m_PnlStencilBannerName[0]->anchoredPosition().x, bannerBefore);
    // The banner runs across the upper part of the screen, its pieces end to end.
    const Rect piece = anims->m_PnlStencilBannerName[1]->ScreenRect();
    EXPECT_GT(piece.yMin(), kH / 2);
    EXPECT_LT(piece.yMax(), kH);
    const float y = piece.center().y;
    int red = 0;
    for (int x = 0; x < kW; ++x) {
        const Rgb c = At(x, static_cast<int>(y));
        red += c.r > 150 && c.g < 90;
    }
    EXPECT_GT(red, kW / 5) << "the red pieces of the banner";

    // The car's records on their board under it, between the round buttons and Play.
    Car& selected = *CarManager::Instance()->m_selectedCar;
    selected.m_Milleage = 4.5f;
    selected.m_CloseCalls = 12;
    selected.m_TopSpeedDriven = 180;
    TextMesh* stats = menu->m_MainMenuCarAcheivemnetText;
    ASSERT_NE(stats, nullptr) << "the set has no board for the car's records";
    stats->text.clear();
    Draw();
    auto whiteNearBoard = [&](const Vector3& topLeft) {
        int white = 0;
        for (int y = static_cast<int>(topLeft.y) - kH / 8; y < topLeft.y; ++y)
            for (int x = static_cast<int>(topLeft.x); x < topLeft.x + kW / 5; ++x) {
                const Rgb c = At(x, y);
                white += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return white;
    };
    const Vector3 at = setCamera->WorldToScreenPoint(stats->transform()->position());
    const int before = whiteNearBoard(at);
    menu->SetMainMenuCarAcheivemntText();
    EXPECT_EQ(stats->text, "Max Distance: 4.5KM\nMax Close Calls: 12\nHighest Speed: 180.0Km/h");
    Draw();
    Save("start-menu-car-records");
    EXPECT_TRUE(setCamera->DrawsLayer(stats->gameObject()->layer()));
    Transform* playButton = menu->m_MenuStart->transform()->Find("BtnPlay");
    ASSERT_NE(playButton, nullptr);
    const Rect play = static_cast<RectTransform*>(playButton)->ScreenRect();
    EXPECT_GT(at.x, kW * 0.1f) << "right of the round buttons";
    EXPECT_LT(at.x + kW / 5, play.xMin()) << "left of Play";
    EXPECT_LT(at.y, play.yMax()) << "level with Play, under the car";
    EXPECT_GT(at.y - kH / 8, 0);
    EXPECT_GT(whiteNearBoard(at), before + 150) << "the records are drawn, white on the board";
}
} // namespace
