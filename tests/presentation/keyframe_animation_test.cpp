// The keyframe runners: timing of a pass, the pause between repeats, which menu lets an
// animation move, what each runner writes, and the tutorial list that stops after the hints.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/animation_manager.hpp"
#include "presentation/ui_animation_manager.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kEps = 1e-3f;

// Both runners, the menu controller and one element and one object for them to move.
class KeyframeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        h = std::make_unique<Harness>([this](Scene& scene) {
            menu = scene.CreateGameObject("MenuManager")->AddComponent<MenuManager>();
            // Only its menu value matters here: no loading screen takes over at the start.
            menu->m_StartUpSequence = false;
            ui = scene.CreateGameObject("UIAnimationManager")->AddComponent<UIAnimationManager>();
            anims = scene.CreateGameObject("AnimationManager")->AddComponent<AnimationManager>();
            GameObject* canvas = CreateCanvas(scene, "Canvas");
            element = CreateUIObject(scene, "Element", canvas->transform());
            GameObject* parent = scene.CreateGameObject("Parent");
            // The parent sits at x = 100, so a runner that wrote world instead of local positions
            // would be 100 off in X().
            parent->transform()->setPosition({100, 0, 0});
            object = scene.CreateGameObject("Object", parent->transform());
        });
        // SceneAnim leaves MenuState at its default, and its animations run while this menu is
        // selected.
        menu->m_SelectedMenu = EnumMenus::Start;
    }
    void TearDown() override { ResetGameState(); }

    // A scene animation along x from 0 over `points` keyframes 10 apart, running now.
    Animation& SceneAnim(int points, float speed = 1, bool repeat = false, float delay = 3) {
        // Speed counts segments per second, and three points give keyframes at 0, 10 and 20. The
        // list stores a copy, so the reference returned is to that copy, the one the runner
        // advances; clearing the list ends it.
        Animation a;
        a.m_Object = object;
        a.m_AnimType = enumAnimationsType::Transformation;
        a.Speed = speed;
        a.IsRepeatable = repeat;
        a.RepeatDelay = delay;
        a.IsUpdatepos = true;
        for (int i = 0; i < points; ++i)
            a.Points.push_back({{10.0f * i, 0, 0}, {0, 0, 0}, {1, 1, 1}});
        a.PlayAnim();
        anims->m_Anims.push_back(a);
        return anims->m_Anims.back();
    }
    float X() const { return object->transform()->localPosition().x; }
    // Frames until the animation's pass is over.
    int FramesToFinish(const Animation& a, int limit = 2000) {
        int frames = 0;
        // The limit keeps an animation that never finishes from hanging the test. An animation
        // already at progress 1 gives 0 frames.
        while (a.progress < 1 && frames < limit) {
            h->Step();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<Harness> h;
    MenuManager* menu = nullptr;
    UIAnimationManager* ui = nullptr;
    AnimationManager* anims = nullptr;
    GameObject* element = nullptr;
    GameObject* object = nullptr;
};

TEST_F(KeyframeTest, APassTakesItsSegmentsOverSpeedAndEndsOnTheLastKeyframe) {
    struct Case {
        int points;
        float speed;
        float seconds;
    } cases[] = {{2, 1, 1}, {3, 2, 1}, {3, 1, 2}, {5, 4, 1}, {4, 0.5f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " keyframes at speed " << c.speed);
        anims->m_Anims.clear();
        object->transform()->setLocalPosition({-1, 0, 0});
        const Animation& a = SceneAnim(c.points, c.speed);
        const int frames = FramesToFinish(a);
        // Each segment step costs at most one frame of rounding.
        EXPECT_NEAR(frames * Harness::kFrameTime, c.seconds, c.points * Harness::kFrameTime);
        // CurrIndex names the keyframe a segment starts from, so it rests on the last but one: 3
        // for five keyframes.
        EXPECT_EQ(a.CurrIndex, c.points - 2);
        EXPECT_FLOAT_EQ(X(), 10.0f * (c.points - 1));
        h->Step(30);
        EXPECT_FLOAT_EQ(X(), 10.0f * (c.points - 1)) << "a finished pass stays put";
    }
}

TEST_F(KeyframeTest, InterpolatesLinearlyAndShowsTheNextKeyframeOnTheStep) {
    Animation& a = SceneAnim(3, 1);
    // Yaw runs from 0 to 90 and scale from 1 to 3 over the first segment, so its middle should
    // show 45 and 2.
    a.IsUpdateRot = a.IsUpdateScale = true;
    a.Points[0].Rot = {0, 0, 0};
    a.Points[1].Rot = {0, 90, 0};
    a.Points[1].Scale = {3, 3, 3};
    h->Step(30); // half of the first segment
    EXPECT_NEAR(X(), 5.0f, 0.2f);
    EXPECT_NEAR(object->transform()->eulerAngles().y, 45.0f, 2.0f);
    EXPECT_NEAR(object->transform()->localScale().x, 2.0f, 0.05f);
    // Steps until the runner changes segment. On that frame it writes keyframe 1 exactly and
    // starts the next segment from 0, so the position is 10 and not slightly past it.
    while (a.CurrIndex == 0)
        h->Step();
    EXPECT_FLOAT_EQ(a.progress, 0.0f) << "the overshoot is dropped";
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(KeyframeTest, ARepeatableAnimationWaitsItsDelayThenStartsAgainFromTheFirstKeyframe) {
    Animation& a = SceneAnim(3, 2, true, 0.5f);
    FramesToFinish(a);
    EXPECT_FLOAT_EQ(X(), 20.0f);
    int waited = 0;
    // progress stays at 1 or more through the pause and drops when the pass restarts, so the loop
    // counts the frames of the delay: about 30 for 0.5 s.
    while (a.progress >= 1 && waited < 1000) {
        EXPECT_FLOAT_EQ(X(), 20.0f) << "nothing moves during the pause";
        h->Step();
        ++waited;
    }
    EXPECT_NEAR(waited * Harness::kFrameTime, 0.5f, 2 * Harness::kFrameTime);
    EXPECT_EQ(a.CurrIndex, 0);
    EXPECT_FLOAT_EQ(a.CounterFromlastTimeAnimPlayed, 0.0f);
    EXPECT_FLOAT_EQ(X(), 20.0f) << "the restart frame moves nothing";
    h->Step();
    // One frame at speed 2 moves 10 * 2 / 60, about 0.33, from the first keyframe.
    EXPECT_LT(X(), 2.0f) << "the next frame is back at the start";
    FramesToFinish(a);
    EXPECT_FLOAT_EQ(X(), 20.0f) << "and the second pass is a whole one";
}

TEST_F(KeyframeTest, AnAnimationMovesOnlyDuringItsMenuAndResumesWhereItStopped) {
    Animation& a = SceneAnim(2, 1);
    a.MenuState = EnumMenus::CarSelection;
    h->Step(30);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "not its menu: frozen";
    EXPECT_FLOAT_EQ(a.progress, 0.0f);
    menu->m_SelectedMenu = EnumMenus::CarSelection;
    h->Step(30);
    const float halfway = X();
    const float progress = a.progress;
    EXPECT_NEAR(halfway, 5.0f, 0.2f);
    menu->m_SelectedMenu = EnumMenus::Gameover;
    // A whole second under another menu would be enough to finish the rest of the pass, so an
    // unchanged position shows real freezing. One more frame under its own menu then adds about
    // 0.17.
    h->Step(60);
    EXPECT_FLOAT_EQ(X(), halfway);
    EXPECT_FLOAT_EQ(a.progress, progress) << "frozen, not reset";
    menu->m_SelectedMenu = EnumMenus::CarSelection;
    h->Step();
    EXPECT_GT(X(), halfway);
    EXPECT_LT(X(), halfway + 1.0f);
}

TEST_F(KeyframeTest, AnimationsThatCannotPlayLeaveTheirObjectAlone) {
    struct Case {
        const char* what;
        int points;
        enumAnimationsType type;
        bool start;
        bool repeat;
    } cases[] = {
        {"one keyframe", 1, enumAnimationsType::Transformation, true, true},
        {"no keyframes", 0, enumAnimationsType::Transformation, true, true},
        {"an alpha animation", 3, enumAnimationsType::Alpha, true, true},
        {"an animation of no kind", 3, enumAnimationsType::None, true, true},
        {"a new non-repeatable animation", 3, enumAnimationsType::Transformation, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anims->m_Anims.clear();
        // -1 is on no keyframe, so a write to the position shows.
        object->transform()->setLocalPosition({-1, 0, 0});
        Animation& a = SceneAnim(c.points, 1, c.repeat, 0.1f);
        a.m_AnimType = c.type;
        // Takes back the effect of PlayAnim in SceneAnim: a fresh animation that does not repeat
        // waits until it is started.
        if (!c.start) a.progress = Animation().progress;
        if (c.points == 1) a.Points[0].Pos = {7, 7, 7};
        // Four seconds leave room for many repeats with the 0.1 s delay, so a late start would
        // show too.
        h->Step(240);
        EXPECT_FLOAT_EQ(X(), -1.0f);
    }
}

// PlayAnim rewinds progress but not CurrIndex, which still stands on 2, so the replay runs from 20
// to 30. One frame at speed 3 gives about 20.5, and the segment takes 1/3 s.
TEST_F(KeyframeTest, PlayAnimOnAFinishedAnimationReplaysOnlyItsLastSegment) {
    Animation& a = SceneAnim(4, 3);
    FramesToFinish(a);
    ASSERT_FLOAT_EQ(X(), 30.0f);
    a.PlayAnim();
    h->Step();
    EXPECT_EQ(a.CurrIndex, 2);
    EXPECT_GT(X(), 20.0f);
    EXPECT_LT(X(), 21.0f);
    EXPECT_NEAR(FramesToFinish(a) * Harness::kFrameTime, 1.0f / 3.0f, 2 * Harness::kFrameTime);
    EXPECT_FLOAT_EQ(X(), 30.0f);
}

TEST_F(KeyframeTest, SceneObjectsMoveLocallyAndTurnInTheWorld) {
    object->transform()->parent()->setEulerAngles({0, 90, 0});
    Animation& a = SceneAnim(2, 1);
    a.IsUpdateRot = a.IsUpdateScale = true;
    // Both keyframes are equal, so the values hold at any progress. Under the parent's 90 degree
    // turn, a yaw of 30 written as local would read 120 in the world.
    a.Points[0] = {{0, 1, 2}, {0, 30, 0}, {2, 2, 2}};
    a.Points[1] = a.Points[0];
    h->Step();
    EXPECT_FLOAT_EQ(object->transform()->localPosition().z, 2.0f);
    EXPECT_NEAR(object->transform()->eulerAngles().y, 30.0f, kEps) << "world angles, not local";
    EXPECT_FLOAT_EQ(object->transform()->localScale().y, 2.0f);
}

TEST_F(KeyframeTest, DestroyedObjectsAreSkipped) {
    SceneAnim(3, 1);
    h->scene().Destroy(object);
    // Two seconds are a full pass of three keyframes at speed 1, so an animation still being
    // advanced would have left index 0.
    h->Step(120);
    EXPECT_EQ(anims->m_Anims.front().CurrIndex, 0) << "not advanced for an object that is gone";
}

// An interface animation of the element: anchored x from 0 to 100 in one second.
UIAnimation ElementAnim(GameObject* element, EnumMenus menu) {
    UIAnimation a;
    a.m_UIObject = element;
    a.m_AnimType = enumUiAnimationsType::Transformation;
    a.MenuState = menu;
    a.IsUpdatepos = true;
    a.Points = {{{0, 40, 9}, {}, {1, 1, 1}}, {{100, 40, 9}, {}, {1, 1, 1}}};
    a.PlayAnim();
    return a;
}

TEST_F(KeyframeTest, InterfaceElementsMoveByTheirAnchoredPosition) {
    auto* rect = static_cast<RectTransform*>(element->transform());
    // The anchors get a known value, so the last check can tell whether the runner touched them.
    rect->setAnchorMin({0, 1});
    rect->setAnchorMax({0, 1});
    ui->m_StartMenuAnims.push_back(ElementAnim(element, EnumMenus::Start));
    h->Step(30);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 2.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 1.0f) << "the anchors stay";
}

TEST_F(KeyframeTest, TheTutorialListStopsOnceBothHintsAreDone) {
    auto* rect = static_cast<RectTransform*>(element->transform());
    menu->m_SelectedMenu = EnumMenus::Playing;
    UIAnimation a = ElementAnim(element, EnumMenus::Playing);
    // Repeats without a pause, so the element can come to rest only if the list stops, not because
    // a pass ended.
    a.IsRepeatable = true;
    a.RepeatDelay = 0;
    ui->m_GameplayTutorialAnims.push_back(a);

    GlobalInfo::g_TutorialBrakeDone = true; // the horn's hint is still to come
    h->Step(30);
    EXPECT_GT(rect->anchoredPosition().x, 40.0f);
    GlobalInfo::g_TutorialHornDone = true;
    const float left = rect->anchoredPosition().x;
    h->Step(120);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, left) << "left where the last frame put it";

    // The menus' list plays on whatever the tutorial flags say.
    ui->m_StartMenuAnims.push_back(ElementAnim(element, EnumMenus::Playing));
    // By now only the menus' list moves the element, and half a second of its pass brings x to
    // about 50 although both tutorial flags are set.
    h->Step(30);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 2.0f);
}

} // namespace
