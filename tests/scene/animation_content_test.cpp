// content/animations.toml: what the reader refuses, and animations attached to the built scene.
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "presentation/animation_manager.hpp"
#include "presentation/ui_animation_manager.hpp"
#include "scene/animation_content.hpp"
#include "scene/game_scene_fixture.hpp"
#include "support/content_errors.hpp"

#include <gtest/gtest.h>

namespace {

// Follows animation content from TOML text to moving objects. The reader turns the text into plain
// records or refuses it with a message naming file, line and key; attaching then looks up the
// named objects in a scene and fills the lists of the two animation managers. This sample is the
// valid text the first tests share, and the refusal test for attaching swaps single pieces of it.
// The remaining tests step the full game scene and check that the shipped animations run on the
// right menus only.
const char* kGood = R"(
[[animation]]
list = "menus"
object = "Canvas/Panel/Button"
menu = "CarSelection"
drive = ["position", "scale"]
speed = 2
repeatable = true
repeat_delay = 0.5
points = [{ pos = [0, 0, 0] }, { pos = [10, -20, 5], scale = [2, 2, 1] }]

[[animation]]
list = "scene"
object = "Prop"
menu = "Start"
type = "Alpha"
drive = ["rotation"]
progress = 0
play_on = ["Canvas/Panel/Button"]
[[animation.points]]
rot = [0, 0, 0]
[[animation.points]]
rot = [0, 90, 0]
)";

TEST(AnimationContentTest, ReadsEverySetting) {
    const AnimationsContent c = ParseAnimationsContent(kGood, "a.toml");
    ASSERT_EQ(c.animations.size(), 2u);
    const AnimationContent& ui = c.animations[0];
    EXPECT_EQ(ui.list, AnimationList::Menus);
    EXPECT_EQ(ui.object, "Canvas/Panel/Button");
    EXPECT_EQ(ui.objectLine, 4);
    EXPECT_EQ(ui.menu, EnumMenus::CarSelection);
    EXPECT_TRUE(ui.position && ui.scale && !ui.rotation);
    EXPECT_FLOAT_EQ(ui.speed, 2);
    EXPECT_TRUE(ui.repeatable);
    EXPECT_FLOAT_EQ(ui.repeatDelay, 0.5f);
    // The first entry sets no progress, so this is the default, which is also the upper end of the
    // range the reader accepts.
    EXPECT_FLOAT_EQ(ui.progress, 2) << "finished until the first delay has passed";
    // Without a type the entry gets 1; "Alpha" in the second entry gives 2.
    EXPECT_EQ(ui.type, 1);
    ASSERT_EQ(ui.points.size(), 2u);
    EXPECT_EQ(ui.points[1].Pos, Vector3(10, -20, 5));
    EXPECT_EQ(ui.points[1].Scale, Vector3(2, 2, 1));
    EXPECT_EQ(ui.points[0].Scale, Vector3(1, 1, 1)) << "an omitted scale keeps the object's";
    const AnimationContent& scene = c.animations[1];
    EXPECT_EQ(scene.list, AnimationList::Scene);
    EXPECT_EQ(scene.type, 2);
    EXPECT_FLOAT_EQ(scene.progress, 0);
    // These points are written as separate tables, while the first entry has them as an inline
    // list; both forms must read the same.
    EXPECT_EQ(scene.points[1].Rot, Vector3(0, 90, 0));
    // An empty file is valid and simply holds no animations.
    EXPECT_TRUE(ParseAnimationsContent("", "a.toml").animations.empty());
}

TEST(AnimationContentTest, RefusesWhatCannotPlayNamingTheLineAndKey) {
    const std::string head = "[[animation]]\nlist = \"menus\"\nobject = \"A\"\nmenu = \"Start\"\n"
                             "drive = [\"scale\"]\n";
    const std::string points = "points = [{ scale = [1, 1, 1] }, { scale = [2, 2, 2] }]\n";
    struct Case {
        std::string text;
        // Several of these stop in the middle of a sentence, so they stand for part of the
        // message, not the whole of it.
        const char* says;
    } cases[] = {
        {head + points + "sped = 2\n", "a.toml:7: sped: unknown key"},
        {head + points + "speed = 0\n", "a.toml:7: speed: must be greater than 0"},
        {head + points + "repeat_delay = -1\n", "a.toml:7: repeat_delay: must lie between 0"},
        {head + points + "progress = 3\n", "a.toml:7: progress: must lie between 0 and 2"},
        {head + points + "type = \"Fade\"\n", "a.toml:7: type: unknown type \"Fade\""},
        {head + points + "repeatable = 1\n", "a.toml:7: repeatable: expected true or false"},
        {head + "points = [{ scale = [1, 1, 1] }]\n", "a.toml:6: points: needs 2 to 256"},
        {head + "points = [[1, 2, 3], [4, 5, 6]]\n", "a.toml:6: points: expected [[animation"},
        {head + "points = [{ pos = [1, 2] }, {}]\n", "a.toml:6: pos: expected a list of 3"},
        {head + "points = [{ pos = [1, 2, 1e9] }, {}]\n", "a.toml:6: pos: must lie between"},
        {head + "points = [{ spin = [1, 2, 3] }, {}]\n", "a.toml:6: spin: unknown key"},
        {"[[animation]]\nlist = \"ui\"\n", "a.toml:2: list: unknown list \"ui\""},
        {"[[animation]]\nmenu = \"Garage\"\n", "a.toml:2: menu: unknown menu \"Garage\""},
        {"[[animation]]\ndrive = [\"colour\"]\n", "a.toml:2: drive: unknown property"},
        {"[[animation]]\nobject = \"\"\n", "a.toml:2: object: must not be empty"},
        {"[[animation]]\nplay_on = \"Canvas/BtnPlay\"\n", "a.toml:2: play_on: expected a list"},
        {"[[animation]]\nlist = \"menus\"\n", "a.toml:1: drive: missing required key"},
        {"[animation]\nlist = 1\n", "a.toml:1: animation: expected [[animation]] tables"},
        {"[[animations]]\n", "a.toml:1: animations: unknown key"},
    };
    // The short cases lack required keys as well, yet expect the bad value to be named: a wrong
    // value is reported ahead of a missing key. A missing key has no line of its own, so its
    // message points at the table header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRefusedWith([&] { ParseAnimationsContent(c.text, "a.toml"); }, c.says);
    }
}

// A small scene with one interface element and one scene object to attach to.
struct AttachFixture {
    // Owns the objects that the pointers below refer to, so they are valid only as long as the
    // fixture lives.
    Scene scene;
    UIAnimationManager* ui;
    AnimationManager* anims;
    RectTransform* button;
    Button* click;
    GameObject* prop;
    AttachFixture() {
        Scene::SetActive(&scene);
        ui = scene.CreateGameObject("UI")->AddComponent<UIAnimationManager>();
        anims = scene.CreateGameObject("Anims")->AddComponent<AnimationManager>();
        // The names must spell out the paths the sample text uses, "Canvas/Panel/Button" and
        // "Prop".
        GameObject* canvas = CreateCanvas(scene, "Canvas");
        GameObject* panel = CreateUIObject(scene, "Panel", canvas->transform());
        GameObject* b = CreateUIObject(scene, "Button", panel->transform());
        click = b->AddComponent<Button>();
        button = static_cast<RectTransform*>(b->transform());
        // Position, scale and rotation are all set away from their neutral values, so that
        // keyframes taken relative to the object give other numbers than keyframes taken as they
        // stand.
        button->setAnchoredPosition({300, 40});
        button->setLocalScale({1.5f, 1.5f, 1});
        prop = scene.CreateGameObject("Prop");
        prop->transform()->setLocalPosition({1, 2, 3});
        prop->transform()->setEulerAngles({0, 30, 0});
    }
    // The destructor body runs before the members are destroyed, so the active scene is cleared
    // while the scene still exists.
    ~AttachFixture() { Scene::SetActive(nullptr); }
};

TEST(AnimationContentTest, KeyframesStartFromWhereTheObjectWasBuilt) {
    AttachFixture f;
    AttachAnimations(f.scene, ParseAnimationsContent(kGood, "a.toml"), *f.ui, *f.anims);
    // The list setting picks the manager's list. The menu setting, CarSelection here, is only
    // stored in the animation and does not influence where it goes.
    ASSERT_EQ(f.ui->m_StartMenuAnims.size(), 1u);
    EXPECT_TRUE(f.ui->m_GameplayTutorialAnims.empty());
    const UIAnimation& ui = f.ui->m_StartMenuAnims[0];
    EXPECT_EQ(ui.m_UIObject.get(), f.button->gameObject());
    EXPECT_EQ(ui.MenuState, EnumMenus::CarSelection);
    EXPECT_EQ(ui.m_AnimType, enumUiAnimationsType::Transformation);
    EXPECT_TRUE(ui.IsRepeatable && ui.IsUpdatepos && ui.IsUpdateScale && !ui.IsUpdateRot);
    EXPECT_FLOAT_EQ(ui.Speed, 2);
    EXPECT_EQ(ui.Points[0].Pos, Vector3(300, 40, 0));
    // Positions are offsets from where the object was built: 300 + 10, 40 - 20 and 0 + 5.
    EXPECT_EQ(ui.Points[1].Pos, Vector3(310, 20, 5));
    // Scales multiply instead: 1.5 * 2 = 3 across and up, 1 * 1 = 1 in depth.
    EXPECT_EQ(ui.Points[1].Scale, Vector3(3, 3, 1));

    ASSERT_EQ(f.anims->m_Anims.size(), 1u);
    const Animation& scene = f.anims->m_Anims[0];
    EXPECT_EQ(scene.m_Object.get(), f.prop);
    EXPECT_EQ(scene.m_AnimType, enumAnimationsType::Alpha);
    EXPECT_FLOAT_EQ(scene.progress, 0);
    // The points of this entry give only a rotation, so the position is the built one with nothing
    // added.
    EXPECT_EQ(scene.Points[0].Pos, Vector3(1, 2, 3));
    // Rotations add up as positions do: 30 degrees as built and 90 from the point make 120.
    EXPECT_NEAR(scene.Points[1].Rot.y, 120.0f, 1e-3f);
}

TEST(AnimationContentTest, APlayOnButtonPlaysItsAnimationAgain) {
    AttachFixture f;
    AttachAnimations(f.scene, ParseAnimationsContent(kGood, "a.toml"), *f.ui, *f.anims);
    Animation& anim = f.anims->m_Anims[0];
    // The sample already starts this animation at progress 0, so it is moved away first; otherwise
    // the check after the click would pass even if nothing happened.
    anim.progress = 1.5f;
    anim.CurrIndex = 0;
    ASSERT_TRUE(f.click->Click());
    EXPECT_FLOAT_EQ(anim.progress, 0.0f);
    // The clicked button is also the object this animation moves, but its entry has no play_on, so
    // it stays finished at 2.
    EXPECT_FLOAT_EQ(f.ui->m_StartMenuAnims[0].progress, 2.0f) << "only the animation it names";
}

TEST(AnimationContentTest, AnObjectTheSceneLacksOrOfTheWrongKindIsRefused) {
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"\"Canvas/Panel/Button\"", "\"Canvas/Panel/Knob\"",
         "a.toml:4: object: the scene has no object \"Canvas/Panel/Knob\""},
        {"\"Canvas/Panel/Button\"", "\"Prop\"",
         "a.toml:4: object: \"Prop\" is not an interface element"},
        {"play_on = [\"Canvas/Panel/Button\"]", "play_on = [\"Canvas/Panel\"]",
         "a.toml:19: play_on: the scene has no button \"Canvas/Panel\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kGood;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        // A new scene for each case, so that nothing attached in an earlier round is left over.
        AttachFixture f;
        ExpectRefusedWith(
            [&] {
                // The changed text still parses, since the reader knows no scene; the refusal
                // comes from attaching, which can name the line because the records carry it.
                AttachAnimations(f.scene, ParseAnimationsContent(text, "a.toml"), *f.ui, *f.anims);
            },
            c.says);
    }
}

// The shipped animations in the game scene: the tutorial hints bob while driving until both
// hints have been used; the pause title breathes only on the pause panel.
class ShippedAnimationsTest : public GameSceneTest {};

TEST_F(ShippedAnimationsTest, TutorialHintsBobWhileDrivingUntilBothAreUsed) {
    auto* hint =
        static_cast<RectTransform*>(h->FindPath("Canvas/Gameplay/BtnBrake/Hint")->transform());
    const float built = hint->anchoredPosition().y;
    MenuManager::Instance()->SelectMenu(EnumMenus::Start);
    h->StepSeconds(1);
    EXPECT_FLOAT_EQ(hint->anchoredPosition().y, built) << "still on the start menu";

    MenuManager::Instance()->SelectMenu(EnumMenus::Playing);
    // Start values beyond any real height, so that the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        h->Step();
        lo = std::min(lo, hint->anchoredPosition().y);
        hi = std::max(hi, hint->anchoredPosition().y);
    }
    // The lowest point is the built height, so the hint bobs upwards from its place and not around
    // it.
    EXPECT_NEAR(lo, built, 1.0f);
    EXPECT_GT(hi - lo, 10.0f);

    // Both flags are needed to end the hints, so they are set together.
    GlobalInfo::g_TutorialBrakeDone = GlobalInfo::g_TutorialHornDone = true;
    h->Step();
    // Taken one step after the flags change. The hint stops wherever it happens to be, so the
    // later comparison is with this height and not with the built one.
    const float left = hint->anchoredPosition().y;
    h->StepSeconds(1);
    EXPECT_FLOAT_EQ(hint->anchoredPosition().y, left);
}

TEST_F(ShippedAnimationsTest, ThePauseTitleBreathesOnlyWhilePaused) {
    Transform* title = h->FindPath("Canvas/Pause/TxtTitle")->transform();
    MenuManager::Instance()->SelectMenu(EnumMenus::Playing);
    h->StepSeconds(1);
    EXPECT_FLOAT_EQ(title->localScale().x, 1.0f);
    MenuManager::Instance()->SelectMenu(EnumMenus::Paused);
    float hi = 0;
    for (int i = 0; i < 120; ++i) {
        h->Step();
        hi = std::max(hi, title->localScale().x);
    }
    // The peak is the largest of the sampled frames and may fall just beside the true one, hence a
    // band and not an exact value.
    EXPECT_GT(hi, 1.03f);
    EXPECT_LT(hi, 1.1f);
}

} // namespace

namespace {
TEST_F(ShippedAnimationsTest, PlaySwellsOnTheStartMenuOnly) {
    Transform* play = h->FindPath("Canvas/Start/BtnPlay")->transform();
    MenuManager::Instance()->SelectMenu(EnumMenus::CarSelection);
    // Long enough for a swell to show if the animation ran on this menu as well.
    h->StepSeconds(3);
    EXPECT_FLOAT_EQ(play->localScale().x, 1.0f);
    MenuManager::Instance()->SelectMenu(EnumMenus::Start);
    float hi = 0;
    for (int i = 0; i < 180; ++i) {
        h->Step();
        hi = std::max(hi, play->localScale().x);
    }
    EXPECT_NEAR(hi, 1.08f, 0.01f);
}

TEST_F(ShippedAnimationsTest, ChoosingAnEnvironmentSwoopsTheCameraOntoTheChaseView) {
    Transform* camera = h->FindPath("GamePlayCamera")->transform();
    // The camera's place before anything plays is the view the swoop has to end on.
    const Vector3 chase = camera->position();
    MenuManager::Instance()->SelectMenu(EnumMenus::EnvironmentSelection);
    GameObject* city = h->FindPath("Canvas/EnvironmentSelection/Environments/BtnEnvironmentCITY");
    // Stops the test if the path no longer exists, before the null pointer is used on the next
    // line.
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(city->GetComponent<Button>()->Click());
    MenuManager::Instance()->SelectMenu(EnumMenus::Playing);
    h->Step();
    // Checked after a single step, while the camera is still near the start of its path: more than
    // 4 units above the chase view and more than 8 behind it, where behind means a smaller z.
    EXPECT_GT(camera->position().y, chase.y + 4.0f) << "starts high above";
    EXPECT_LT(camera->position().z, chase.z - 8.0f) << "and far behind";
    h->StepSeconds(1.3f);
    EXPECT_NEAR(glm::distance(camera->position(), chase), 0.0f, 1e-3f);
    h->StepSeconds(2);
    // Two further seconds show that the swoop neither repeats nor drifts once it has arrived.
    EXPECT_NEAR(glm::distance(camera->position(), chase), 0.0f, 1e-3f) << "and stays there";
}
} // namespace
