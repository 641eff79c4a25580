#include "platform/gui.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/texture.hpp"
#include "platform/scene.hpp"
#include "platform/ui/event_system.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

Vector2 Apply(const Matrix4x4& m, Vector2 p) {
    Vector4 r = m * Vector4(p, 0.0f, 1.0f);
    return {r.x, r.y};
}

void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

struct Seen {
    EventType type;
    Vector2 position;
    bool matrixWasIdentity;
};

// Draws a wheel the way the car's GUI step does: save the matrix, turn about the wheel's centre,
// draw, put the matrix back, then draws a tinted marker unturned. Leaves a turn behind on purpose.
class WheelDrawer : public ComponentOf<WheelDrawer> {
public:
    std::shared_ptr<Texture> wheel;
    Rect box{100, 700, 300, 300};
    float wheelAngle = 0.0f;
    std::vector<Seen> seen;

    void OnGUI() override {
        Event& e = Event::current();
        seen.push_back({e.type, e.mousePosition, GUI::matrix() == Matrix4x4(1.0f)});
        Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(-wheelAngle, box.center());
        GUI::DrawTexture(box, wheel);
        GUI::setMatrix(saved);
        GUI::setColor({1, 0, 0, 0.5f});
        GUI::DrawTexture({0, 0, 10, 10}, wheel);
        GUI::DrawTexture({0, 0, 10, 10}, nullptr); // nothing to draw
        GUIUtility::RotateAroundPivot(30, {0, 0});
    }
};

class GuiPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        GuiPass::Reset();
        Scene::SetActive(&scene);
        drawer = scene.CreateGameObject("Car")->AddComponent<WheelDrawer>();
        drawer->wheel = std::make_shared<Texture2D>(8, 8);
    }
    void TearDown() override {
        GuiPass::Reset();
        Scene::SetActive(nullptr);
        Screen::Reset();
    }
    EventSystem& events() { return scene.Service<EventSystem>(); }

    Scene scene;
    WheelDrawer* drawer = nullptr;
};

} // namespace

TEST(GuiMatrix, RotateAroundPivotMapsPoints) {
    struct Case {
        const char* name;
        Matrix4x4 before;
        float angle;
        Vector2 pivot, point, expected;
    };
    const Matrix4x4 id(1.0f);
    const Matrix4x4 shifted = glm::translate(id, Vector3(10, 0, 0));
    const Case cases[] = {
        // y points down: a positive angle takes +x toward +y, clockwise on screen.
        {"quarter turn clockwise", id, 90, {100, 100}, {200, 100}, {100, 200}},
        {"quarter turn counter-clockwise", id, -90, {100, 100}, {200, 100}, {100, 0}},
        {"the pivot stays put", id, 37, {320, 240}, {320, 240}, {320, 240}},
        {"half turn about the origin", id, 180, {0, 0}, {10, 5}, {-10, -5}},
        {"eighth turn", id, 45, {0, 0}, {10, 0}, {7.0711f, 7.0711f}},
        {"after the current matrix", shifted, 90, {50, 50}, {50, 50}, {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUI::setMatrix(c.before);
        GUIUtility::RotateAroundPivot(c.angle, c.pivot);
        ExpectNear(Apply(GUI::matrix(), c.point), c.expected);
    }
    GuiPass::Reset();
}

TEST_F(GuiPassTest, RepaintRecordsDrawsWithTheMatrixInForce) {
    drawer->wheelAngle = 90; // turned fully left: drawn turned counter-clockwise
    GuiPass::Run(scene);
    const auto& cmds = GuiPass::DrawCommands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].rect, drawer->box);
    EXPECT_EQ(cmds[0].texture, drawer->wheel);
    EXPECT_EQ(cmds[0].color, Color::white());
    // Turned about its centre (250, 850): the top-right corner goes to the top left.
    ExpectNear(Apply(cmds[0].matrix, {400, 700}), {100, 700});
    ExpectNear(Apply(cmds[0].matrix, {250, 850}), {250, 850});
    EXPECT_EQ(cmds[1].matrix, Matrix4x4(1.0f));
    EXPECT_EQ(cmds[1].color, Color(1, 0, 0, 0.5f));

    // Each run replaces the last run's commands; outside the pass nothing is recorded.
    drawer->wheelAngle = 0;
    GuiPass::Run(scene);
    ASSERT_EQ(GuiPass::DrawCommands().size(), 2u);
    EXPECT_EQ(GuiPass::DrawCommands()[0].matrix, Matrix4x4(1.0f));
    GUI::DrawTexture({0, 0, 1, 1}, drawer->wheel);
    EXPECT_EQ(GuiPass::DrawCommands().size(), 2u);
    EXPECT_EQ(Event::current().type, EventType::Ignore);
}

TEST_F(GuiPassTest, PointerEventsReachOnGuiInGuiCoordinates) {
    events().PointerDown(0, {100, 1000});
    events().PointerMove(0, {150, 900});
    events().PointerDown(1, {500, 500}); // a second finger is not the GUI's pointer
    events().PointerMove(1, {520, 500});
    events().PointerUp(0, {150, 900});
    GuiPass::Run(scene);
    ASSERT_EQ(drawer->seen.size(), 4u);
    const EventType expected[] = {EventType::MouseDown, EventType::MouseDrag, EventType::MouseUp,
                                  EventType::Repaint};
    const Vector2 at[] = {{100, 80}, {150, 180}, {150, 180}, {150, 180}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawer->seen[i].type, expected[i]);
        ExpectNear(drawer->seen[i].position, at[i]);
        // Each event starts from the identity, whatever the one before left behind.
        EXPECT_TRUE(drawer->seen[i].matrixWasIdentity);
    }
    // Only the repaint draws.
    EXPECT_EQ(GuiPass::DrawCommands().size(), 2u);

    // With the first finger gone, the one still down does not take over; the next new one does.
    drawer->seen.clear();
    events().PointerMove(1, {540, 500});
    events().PointerDown(2, {960, 0});
    GuiPass::Run(scene);
    ASSERT_EQ(drawer->seen.size(), 2u);
    EXPECT_EQ(drawer->seen[0].type, EventType::MouseDown);
    ExpectNear(drawer->seen[0].position, {960, 1080});
    EXPECT_EQ(drawer->seen[1].type, EventType::Repaint);

    // On a smaller screen the flip uses that screen's height.
    drawer->seen.clear();
    Screen::SetSize(1280, 720);
    events().PointerMove(2, {10, 700});
    GuiPass::Run(scene);
    ASSERT_FALSE(drawer->seen.empty());
    ExpectNear(drawer->seen[0].position, {10, 20});
}
