// The drive as the desktop shows it: the game scene at 1280x720 on the offscreen driver, four
// seconds in. Road, car and interface text must be told apart by their pixels, and braking
// must light the brake lights.
#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "player_car/car_manager.hpp"
#include "render/game_render_fixture.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"

using namespace render_test;

namespace {
class DriveRenderTest : public GameRenderTest {
protected:
    static constexpr int kW = 1280, kH = 720;
    void SetUp() override { OpenGame(kW, kH); }
    Car& car() { return *CarManager::Instance()->m_selectedCar; }
    Camera& camera() { return *Camera::main(); }
    // Pixels of a screen box (origin bottom left) that pass a test, as a share of all of them.
    template <class Test> float Share(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0, hits = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
                hits += test(At(x, y));
        return n ? static_cast<float>(hits) / n : 0.0f;
    }
    // How bright the brake lights are on screen: the mean of the pixels under their
    // triangles' middles.
    float BrakeLightBrightness() {
        for (auto* r : car().m_CarFull->GetComponentsInChildren<MeshRenderer>()) {
            if (r->sharedMaterial() != car().m_BrakeLight) continue;
            const Matrix4x4 model = r->transform()->localToWorldMatrix();
            const auto& v = r->mesh->vertices();
            const auto& idx = r->mesh->triangles();
            float sum = 0;
            int n = 0;
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const Vector3 mid = (v[idx[t]] + v[idx[t + 1]] + v[idx[t + 2]]) / 3.0f;
                const Vector3 s = camera().WorldToScreenPoint(Vector3(model * Vector4(mid, 1)));
                if (s.x < 0 || s.y < 0 || s.x >= kW || s.y >= kH || s.z <= 0) continue;
                const Rgb c = At(static_cast<int>(s.x), static_cast<int>(s.y));
                sum += static_cast<float>(c.r + c.g + c.b);
                ++n;
            }
            return n ? sum / n : 0.0f;
        }
        ADD_FAILURE() << "no renderer carries the brake-light material";
        return 0;
    }
};

bool Grey(const Rgb& c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 28 && c.luma() > 25 && c.luma() < 170;
}
} // namespace

TEST_F(DriveRenderTest, AfterFourSecondsTheRoadCarAndHudShow) {
    Render(DriveSceneBuilder(content, {enumSteeringControls::ButtonControls, {}, {}, {}}), 240);
    Save("drive");

    // The road fills the lower middle between the car and the controls.
    EXPECT_GT(Share(kW / 3, kH / 4, kW / 3 + 100, kH / 4 + 80, Grey), 0.7f);

    // The body colour shows around the car's middle.
    const Color paint = car().m_BodyColor->GetColor("_Color");
    const Vector3 body =
        camera().WorldToScreenPoint(car().m_CarFull->transform()->position() + Vector3(0, 0.6f, 0));
    const float sum = paint.r + paint.g + paint.b;
    const float share =
        Share(static_cast<int>(body.x) - 60, static_cast<int>(body.y) - 40,
              static_cast<int>(body.x) + 60, static_cast<int>(body.y) + 40, [&](const Rgb& c) {
                  const float s = static_cast<float>(c.r + c.g + c.b);
                  if (s < 60) return false;
                  return std::fabs(c.r / s - paint.r / sum) < 0.08f &&
                         std::fabs(c.g / s - paint.g / sum) < 0.08f;
              });
    EXPECT_GT(share, 0.2f);

    // The speed readout stands out from what is behind it: drawn again without its text (the
    // same frame), a good part of its box changes strongly.
    Text* speedText = CarManager::Instance()->m_TxtSpeed;
    const Rect box = speedText->rectTransform()->ScreenRect();
    const RgbaImage with = m_image;
    const std::string shown = speedText->text;
    speedText->text.clear();
    m_renderer->RenderFrame(scene());
    m_image = m_renderer->ReadScreen();
    int changed = 0, total = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x, ++total) {
            const std::uint8_t* a = with.At(x, kH - 1 - y);
            const Rgb b = At(x, y);
            const int lumaA = (a[0] * 299 + a[1] * 587 + a[2] * 114) / 1000;
            changed += std::abs(lumaA - b.luma()) > 60;
        }
    EXPECT_FALSE(shown.empty());
    EXPECT_GT(changed, total / 20);
}

TEST_F(DriveRenderTest, BrakeLightsAreBrighterWhileBraking) {
    Render(DriveSceneBuilder(content, {enumSteeringControls::ButtonControls, {}, {}, {}}), 240);
    const float driving = BrakeLightBrightness();
    GameObject* brake = scene().Find("BtnBrake");
    ASSERT_NE(brake, nullptr);
    ASSERT_TRUE(brake->GetComponent<Button>()->Press());
    Draw(20);
    Save("drive_braking");
    const float braking = BrakeLightBrightness();
    EXPECT_GT(braking, driving + 30);
}
