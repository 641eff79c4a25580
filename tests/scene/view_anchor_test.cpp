// A board hung before a camera keeps to its place in the view when the screen changes shape.
#include "platform/render.hpp"
#include "scene/view_anchor.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// Hangs a board under a tilted, turned camera and resizes the screen through wide, narrow and
// upright shapes. After each resize one step lets the anchor place itself again, and the board's
// position is projected back through the camera to be compared with the asked view point and
// distance.
TEST(ViewAnchorTest, StaysAtItsViewPointOnEveryScreenShape) {
    Camera* camera = nullptr;
    ViewAnchor* anchor = nullptr;
    Harness h([&](Scene& scene) {
        GameObject* eye = scene.CreateGameObject("Eye");
        eye->transform()->setPosition({-4.6f, -398, 6.2f});
        eye->transform()->setEulerAngles({10, 140, 0});
        camera = eye->AddComponent<Camera>();
        camera->fieldOfView = 40;
        anchor = scene.CreateGameObject("Board", eye->transform())->AddComponent<ViewAnchor>();
        // An x of 1 is the side edge of the view, which moves in the world as the aspect changes,
        // so a board left where it was would miss it.
        anchor->viewport = {1, 0.68f};
        anchor->distance = 6;
    });
    const struct {
        int width, height;
    } screens[] = {{1920, 1080}, {1440, 1080}, {2520, 1080}, {1080, 1920}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Screen::SetSize(s.width, s.height);
        h.Step();
        const Vector3 at = camera->WorldToViewportPoint(anchor->transform()->position());
        EXPECT_NEAR(at.x, 1.0f, 1e-3f);
        EXPECT_NEAR(at.y, 0.68f, 1e-3f);
        EXPECT_NEAR(at.z, 6.0f, 1e-3f);
        const Vector3 facing = anchor->transform()->forward() - camera->transform()->forward();
        EXPECT_LT(glm::length(facing), 1e-4f) << "it faces where the camera looks";
    }
    // The screen size is static state shared with other tests, so it is put back.
    Screen::Reset();
}
} // namespace
