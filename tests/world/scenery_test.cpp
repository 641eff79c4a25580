// Scenery strips and the scrolling road surface: building a row, scrolling and recycling its
// pieces, and the road's texture offset, in each game state.
#include "game_flow/game_manager.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/time.hpp"
#include "support/harness.hpp"
#include "world/road.hpp"
#include "world/seamless_generation_models.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using Axis = SeamlessGenerationModels::EnumAixs;

// Each test gets a fresh scene holding a game manager, an inactive model and a strip whose parent
// is its own transform. The tests fill in the strip's fields, build the row, advance it and read
// the pieces back. The fields must be set before the row is built, because building reads the
// count, spacing and axis.
class SceneryTest : public ::testing::Test {
protected:
    // The framework runs this before each test, and the table tests call it again for every case.
    // The raw pointers below are assigned afresh each time, so one kept from an earlier case must
    // not be used.
    void SetUp() override {
        h.reset(); // one scene at a time when a table case starts afresh
        h = std::make_unique<Harness>([this](Scene& scene) {
            game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
            model = scene.CreateGameObject("Lamp");
            model->transform()->setPosition(Vector3(40, 40, 40)); // the copies must not keep it
            model->SetActive(false);
            parent = scene.CreateGameObject("Strip")->transform();
            strip = parent->gameObject()->AddComponent<SeamlessGenerationModels>();
            strip->m_objectToGenerate = model;
            strip->m_ParentTransform = parent;
        });
        // Set to a driving state so that scrolling works by default; a test about another state
        // overrides it after this call.
        game->m_GameState = EnumGameState::PLAYING;
    }

    // Gives world position, not an offset from the parent. Any axis other than X reads z, so this
    // says nothing useful about a Y strip.
    float Along(int piece) const {
        Vector3 p = strip->totalGeneratedObjects[piece]->transform()->position();
        return strip->m_MoveAlongAxis == Axis::X ? p.x : p.z;
    }
    // A Z strip with its pieces put at these z values; the last is the front.
    void LayOut(const std::vector<float>& zs, float spacing, float line) {
        strip->m_numberOfObjectToGenerate = static_cast<int>(zs.size());
        strip->m_SizeOfGeneratedObject = spacing;
        strip->m_LastPosition = line;
        // Building comes first because it creates the pieces and gives them evenly spaced
        // positions; the loop then overwrites those with the uneven ones a test wants.
        strip->GenerateObjects();
        for (size_t i = 0; i < zs.size(); ++i)
            strip->totalGeneratedObjects[i]->transform()->setPosition(Vector3(0, 0, zs[i]));
        // Recycling places a piece relative to the one this index names, so it has to match the
        // hand-made layout.
        strip->m_LastObjectIndex = static_cast<int>(zs.size()) - 1;
    }
    // Calls the strip directly after setting the frame time, so the distance moved is exactly
    // speed times dt and no other component runs.
    void Frame(float dt) {
        Time::BeginFrame(dt);
        strip->MoveGeneratedObjects();
    }

    std::unique_ptr<Harness> h;
    GameManager* game = nullptr;
    GameObject* model = nullptr;
    Transform* parent = nullptr;
    SeamlessGenerationModels* strip = nullptr;
};

TEST_F(SceneryTest, BuildingLaysThePiecesOutFromTheParentAlongTheAxis) {
    struct Case {
        Axis axis;
        int count;
        float spacing;
        Vector3 parentAt;
        std::vector<Vector3> expected;
        int front;
    };
    // The first piece sits on the parent and each next one is a spacing further on: from x = 2
    // with spacing 5 come 2, 7 and 12. A Y strip gets no spacing at all, so its pieces pile up on
    // the parent. The front index is the count minus one.
    const Case cases[] = {
        {Axis::Z, 4, 10, {0, 0, 0}, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, 3},
        {Axis::X, 3, 5, {2, 1, 7}, {{2, 1, 7}, {7, 1, 7}, {12, 1, 7}}, 2},
        {Axis::Y, 3, 5, {2, 1, 7}, {{2, 1, 7}, {2, 1, 7}, {2, 1, 7}}, 2},
        {Axis::Z, 1, 10, {0, 0, -3}, {{0, 0, -3}}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The parent is moved before building, since the expected positions start from where it
        // stands at that moment.
        parent->setPosition(c.parentAt);
        strip->m_MoveAlongAxis = c.axis;
        strip->m_numberOfObjectToGenerate = c.count;
        strip->m_SizeOfGeneratedObject = c.spacing;
        strip->GenerateObjects();
        // Stops the test on a wrong count, because the loop below indexes the pieces by the
        // expected size.
        ASSERT_EQ(strip->totalGeneratedObjects.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            GameObject* piece = strip->totalGeneratedObjects[i].get();
            EXPECT_EQ(piece->transform()->parent(), parent);
            EXPECT_TRUE(piece->activeSelf()) << "the model was inactive; its copies are shown";
            const Vector3 p = piece->transform()->position();
            EXPECT_NEAR(glm::length(p - c.expected[i]), 0, 1e-4f)
                << "axis " << static_cast<int>(c.axis) << " piece " << i;
        }
        EXPECT_EQ(strip->m_LastObjectIndex, c.front);
    }
}

TEST_F(SceneryTest, APieceBelowTheLineMovesToTheFrontOfTheRow) {
    game->m_GameSpeed = 20;
    // One frame covers 20 * 0.05 = 1 unit. Piece 0 goes from -9.5 to -10.5, past the line at -10,
    // and lands one spacing beyond piece 3, which has already moved to 19.5: 19.5 + 10 = 29.5.
    // Measuring from the position before the move would give 30.5 and leave a gap.
    LayOut({-9.5f, 0.5f, 10.5f, 20.5f}, 10, -10);
    Frame(0.05f);
    const float expected[] = {29.5f, -0.5f, 9.5f, 19.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Along(i), expected[i], 1e-4f) << "piece " << i;
    // The recycled piece becomes the new front, so the next one to wrap is placed behind it and
    // not on top of it.
    EXPECT_EQ(strip->m_LastObjectIndex, 0);
}

TEST_F(SceneryTest, OfTwoPiecesBelowTheLineTheLaterGoesFirstAndTheOtherNextFrame) {
    game->m_GameSpeed = 20;
    // After 1 unit of travel pieces 0 and 1 stand at -10.5 and -10.8, both past the line. A single
    // piece is recycled per frame, and it is the one with the higher index, not the first one
    // found.
    LayOut({-9.5f, -9.8f, 5, 15}, 10, -10);
    Frame(0.05f);
    // Left where its own move put it; it waits below the line for one more frame.
    EXPECT_NEAR(Along(0), -10.5f, 1e-4f);
    EXPECT_NEAR(Along(1), 24.0f, 1e-4f); // in front of piece 3 at 14
    EXPECT_EQ(strip->m_LastObjectIndex, 1);
    Frame(0.05f);
    EXPECT_NEAR(Along(0), 33.0f, 1e-4f); // in front of piece 1, now at 23
    EXPECT_EQ(strip->m_LastObjectIndex, 0);
}

TEST_F(SceneryTest, StripsScrollOnlyInTheDrivingStatesAndNeverAlongY) {
    struct Case {
        EnumGameState state;
        Axis axis;
        bool moves;
    };
    const Case cases[] = {
        {EnumGameState::STARTING, Axis::Z, true},  {EnumGameState::PLAYING, Axis::Z, true},
        {EnumGameState::ACCIDENT, Axis::Z, true},  {EnumGameState::PAUSED, Axis::Z, false},
        {EnumGameState::GAMEOVER, Axis::Z, false}, {EnumGameState::PLAYING, Axis::X, true},
        {EnumGameState::PLAYING, Axis::Y, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game->m_GameState = c.state;
        game->m_GameSpeed = 10;
        strip->m_MoveAlongAxis = c.axis;
        strip->m_numberOfObjectToGenerate = 3;
        strip->m_SizeOfGeneratedObject = 4;
        // A line this far back keeps recycling out of the way, so any change in position comes
        // from scrolling alone.
        strip->m_LastPosition = -100;
        strip->GenerateObjects();
        std::vector<Vector3> before;
        for (auto& piece : strip->totalGeneratedObjects)
            before.push_back(piece->transform()->position());
        Frame(0.1f);
        for (size_t i = 0; i < before.size(); ++i) {
            Vector3 delta = strip->totalGeneratedObjects[i]->transform()->position() - before[i];
            Vector3 expected(0, 0, 0);
            // The conditional picks a component by reference, so the assignment writes either x or
            // z of the expected vector. The value is -1 because speed 10 over 0.1 s is 1 unit
            // toward the negative end.
            if (c.moves) (c.axis == Axis::X ? expected.x : expected.z) = -1.0f;
            EXPECT_NEAR(glm::length(delta - expected), 0, 1e-4f)
                << "state " << static_cast<int>(c.state) << " axis " << static_cast<int>(c.axis);
        }
    }
}

TEST_F(SceneryTest, TheEngineBuildsTheRowAtStartAndScrollsItEveryFrame) {
    // GenerateObjects is not called here: the row must come from the component's own start, which
    // runs within Step and so sees the fields set below.
    game->m_GameSpeed = 30;
    strip->m_numberOfObjectToGenerate = 5;
    strip->m_SizeOfGeneratedObject = 10;
    strip->m_LastPosition = -10;
    // 60 frames at 30 m/s: every piece travels 30 m, so the row wraps around several times.
    h->Step(60);
    ASSERT_EQ(strip->totalGeneratedObjects.size(), 5u);
    std::vector<float> zs;
    for (int i = 0; i < 5; ++i)
        zs.push_back(Along(i));
    // Recycling breaks the link between index and place in the row, so the positions are sorted
    // before neighbours are compared.
    std::sort(zs.begin(), zs.end());
    // The 0.5 is one frame of travel, 30 / 60, which is as far as a piece may overshoot the line;
    // the rest is rounding.
    EXPECT_GE(zs.front(), -10.0f - 0.5f - 1e-3f);
    for (size_t i = 1; i < zs.size(); ++i)
        EXPECT_NEAR(zs[i] - zs[i - 1], 10.0f, 1e-3f) << "the row stays evenly spaced";
    // The front index must still name the furthest piece after all the wrapping.
    EXPECT_NEAR(Along(strip->m_LastObjectIndex), zs.back(), 1e-4f);
}

// The generated pieces are children of the strip, so instantiating it copies them too. References
// inside the copy must point to the copied pieces and the copied parent, or both strips would move
// the same objects.
TEST_F(SceneryTest, ACopiedStripRefersToItsOwnPieces) {
    strip->m_numberOfObjectToGenerate = 2;
    strip->GenerateObjects();
    GameObject* copy = h->scene().Instantiate(parent->gameObject());
    auto* copied = copy->GetComponent<SeamlessGenerationModels>();
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_EQ(copied->totalGeneratedObjects.size(), 2u);
    EXPECT_EQ(copied->m_ParentTransform, copy->transform());
    for (auto& piece : copied->totalGeneratedObjects)
        EXPECT_EQ(piece->transform()->parent(), copy->transform());
}

TEST_F(SceneryTest, AStripWithoutAModelStaysEmptyAndScrollsNothing) {
    strip->m_objectToGenerate = nullptr;
    strip->m_numberOfObjectToGenerate = 4;
    strip->GenerateObjects();
    EXPECT_TRUE(strip->totalGeneratedObjects.empty());
    Frame(0.1f); // must not reach for pieces that were never made
}

// Two objects share one material and the first carries the road component, which lets the tests
// tell a change to the road's own material from a change to the shared one. The game state is left
// to each test.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.reset(); // one scene at a time when a table case starts afresh
        h = std::make_unique<Harness>([this](Scene& scene) {
            game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
            shared = std::make_shared<Material>();
            // Looping over the addresses of the two fields lets one body create both objects and
            // store them.
            for (GameObject** obj : {&roadObject, &other}) {
                *obj = scene.CreateGameObject("Road");
                (*obj)->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
            }
            road = roadObject->AddComponent<Road>();
        });
    }
    // Asks the renderer for its current material on each call, because scrolling replaces the
    // shared one with the road's own instance.
    Vector2 Shown() const {
        return roadObject->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset();
    }
    void Frame(float dt) {
        Time::BeginFrame(dt);
        road->Update();
    }

    std::unique_ptr<Harness> h;
    GameManager* game = nullptr;
    GameObject* roadObject = nullptr;
    GameObject* other = nullptr;
    std::shared_ptr<Material> shared;
    Road* road = nullptr;
};

TEST_F(RoadTest, TheOffsetGrowsWithSpeedAndShowsAFrameLate) {
    game->m_GameState = EnumGameState::PLAYING;
    game->m_GameSpeed = 20;
    // The offset grows by speed * dt / scaleFactor. Here 20 * 0.02 = 0.4 units gives 0.04, so the
    // default factor is 10.
    Frame(0.02f);
    EXPECT_NEAR(road->offset, 0.04f, 1e-6f);
    // The material is given the offset before the offset is advanced, so the first frame still
    // shows 0 and the second shows 0.04.
    EXPECT_EQ(Shown(), Vector2(0, 0));
    Frame(0.02f);
    EXPECT_NEAR(road->offset, 0.08f, 1e-6f);
    EXPECT_NEAR(Shown().x, 0.04f, 1e-6f);
    EXPECT_EQ(Shown().y, 0.0f);
    // Its own instance moved; the material it was given, and whoever shares it, did not.
    EXPECT_NE(roadObject->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(RoadTest, TheRoadScrollsOnlyInTheDrivingStates) {
    const std::pair<EnumGameState, bool> cases[] = {
        {EnumGameState::STARTING, true},  {EnumGameState::PLAYING, true},
        {EnumGameState::ACCIDENT, true},  {EnumGameState::PAUSED, false},
        {EnumGameState::GAMEOVER, false},
    };
    for (auto [state, scrolls] : cases) {
        SetUp();
        game->m_GameState = state;
        game->m_GameSpeed = 25;
        road->scaleFactor = 5;
        // A preset offset separates the two outcomes. In a driving state 0.25 is shown and then
        // grows by 25 * 0.1 / 5 = 0.5 to 0.75. In the others nothing is written, so the material
        // keeps 0 and does not even pick up the 0.25.
        road->offset = 0.25f;
        Frame(0.1f);
        EXPECT_NEAR(road->offset, scrolls ? 0.75f : 0.25f, 1e-6f) << static_cast<int>(state);
        EXPECT_NEAR(Shown().x, scrolls ? 0.25f : 0.0f, 1e-6f) << static_cast<int>(state);
    }
}

// A long session would otherwise grow the offset until the float loses the picture's detail.
TEST_F(RoadTest, TheOffsetStaysWithinOneRepeat) {
    game->m_GameState = EnumGameState::PLAYING;
    game->m_GameSpeed = 25;
    road->scaleFactor = 5;
    road->offset = 0.9f;
    Frame(0.1f); // 0.9 + 0.5 is the same picture as 0.4
    EXPECT_NEAR(road->offset, 0.4f, 1e-6f);
    // Each frame adds half a repeat, so an even number of frames must come back to 0.4. If
    // wrapping dropped anything but whole repeats, the error would build up over these frames and
    // show in the last check.
    for (int i = 0; i < 100000; ++i)
        Frame(0.1f);
    EXPECT_GE(road->offset, 0.0f);
    EXPECT_LT(road->offset, 1.0f);
    EXPECT_NEAR(road->offset, 0.4f, 1e-3f); // whole repeats only
}
} // namespace
