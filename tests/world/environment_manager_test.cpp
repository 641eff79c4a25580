// Environments and the endless buildings: choosing an environment, the runs of each row, where
// each building goes, the middle row taking the place of the side rows and handing back, the
// removal line and the states in which everything stands still.
#include "app/headless_runner.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "support/test_scene.hpp"
#include "world/buidlings.hpp"
#include "world/environment_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {
using Live = std::vector<ObjectRef<GameObject>>;

// Checks how an environment is chosen and how its three rows of buildings are made, moved and
// removed, on the shared test scene with a city and a desert record. A test hangs kinds under the
// row parents, chooses the city, and then mostly calls the generating and moving steps itself with
// frames of 0.02 s. The kinds have to be there before the choice, since that is when they are
// listed. Each building is a copy of a model placed under its kind, and tests set the manager's
// timers and run counters directly to reach a certain moment.
class EnvironmentManagerTest : public TestSceneTest {
protected:
    void SetUp() override {
        TestSceneTest::SetUp();
        Scene& scene = h->scene();
        env = scene.CreateGameObject("EnvironmentManager")->AddComponent<EnvironmentManager>();
        models = scene.CreateGameObject("Models");
        // This parent keeps the models inactive in the hierarchy, while their copies land under a
        // kind and are active.
        models->SetActive(false);
        env->m_GroundLeft = Surface("GroundLeft");
        env->m_GroundRight = Surface("GroundRight");
        env->m_Road = Surface("Road");
        groundTexture = std::make_shared<Texture2D>(2, 2);
        roadTexture = std::make_shared<Texture2D>(2, 2);
        normalTexture = std::make_shared<Texture2D>(2, 2);
        for (EnumEnvironment type : {EnumEnvironment::CITY, EnumEnvironment::DESERT})
            env->m_Environments.push_back(Record(type));
        Step();
    }

    GameObject* Surface(const std::string& name) {
        GameObject* obj = h->scene().CreateGameObject(name);
        // Each surface gets a material of its own, so a change to one side of the ground can't
        // show up on the other.
        obj->AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>()};
        return obj;
    }
    std::shared_ptr<Material> MaterialOf(GameObject* obj) {
        return obj->GetComponent<MeshRenderer>()->sharedMaterial();
    }

    // A record with three empty parents under an inactive root, available.
    environment Record(EnumEnvironment type) {
        Scene& scene = h->scene();
        environment e;
        e.environmentType = type;
        // The flag reads against its name: 1 means available and 0 locked.
        e.m_Locked = 1;
        e.m_GroundTexture = groundTexture;
        e.m_RoadTexture = roadTexture;
        e.m_EnvironmentParent = scene.CreateGameObject(EnvironmentName(type));
        Transform* root = e.m_EnvironmentParent->transform();
        e.m_BuildingsParentLeft = scene.CreateGameObject("Left", root);
        e.m_BuildingsParentRight = scene.CreateGameObject("Right", root);
        e.m_BuildingsParentMiddle = scene.CreateGameObject("Middle", root);
        // Left is switched off by itself as well as through the root, so choosing has to switch on
        // both levels for its buildings to show.
        e.m_BuildingsParentLeft->SetActive(false);
        e.m_EnvironmentParent->SetActive(false);
        return e;
    }
    environment& City() { return env->m_Environments[0]; }

    // A kind under `parent` at z, with a model of its own.
    Buidlings* Kind(GameObject* parent, const std::string& name, float z, float size, int min = 1,
                    int max = 1, float removeBelow = -50) {
        Scene& scene = h->scene();
        GameObject* kind = scene.CreateGameObject(name, parent->transform());
        // The city's left row lies at x = -20; its right and middle rows both get 20.
        kind->transform()->setPosition(
            Vector3(parent == City().m_BuildingsParentLeft ? -20 : 20, 0, z));
        auto* b = kind->AddComponent<Buidlings>();
        b->m_objectToGenerate = scene.CreateGameObject(name + "Model", models->transform());
        b->m_SizeOfGeneratedObject = size;
        // A run's length is drawn from min up to, but not including, max, and at least one
        // building is placed. So 2 and 4 give runs of 2 or 3, and the default 1 and 1 give runs of
        // one.
        b->m_numberOfObjectToGenerateMin = min;
        b->m_numberOfObjectToGenerateMax = max;
        b->m_LastPositionToDestroy = removeBelow;
        return b;
    }
    // Two plain kinds in each side row, none in the middle.
    void SideKinds(float size = 10) {
        // Two kinds on each side are the least that works, since a side row with a single kind
        // stays empty.
        Kind(City().m_BuildingsParentLeft, "LeftA", 0, size);
        Kind(City().m_BuildingsParentLeft, "LeftB", 0, size);
        Kind(City().m_BuildingsParentRight, "RightA", 0, size);
        Kind(City().m_BuildingsParentRight, "RightB", 0, size);
    }
    // Lists the kinds, then fixes the frame time at 0.02 s, which the middle timer and the
    // movement use. A failed assertion ends this helper, not the test that called it.
    void Choose() {
        env->SetEnvironment(EnumEnvironment::CITY);
        ASSERT_TRUE(env->m_SelectedEnvironment.has_value());
        Time::BeginFrame(0.02f);
    }
    static float Z(const ObjectRef<GameObject>& b) { return b->transform()->position().z; }
    static std::vector<float> Zs(const Live& row) {
        std::vector<float> out;
        for (const auto& b : row)
            out.push_back(Z(b));
        return out;
    }
    static void ExpectZs(const Live& row, const std::vector<float>& expected) {
        const std::vector<float> zs = Zs(row);
        ASSERT_EQ(zs.size(), expected.size());
        for (size_t i = 0; i < zs.size(); ++i)
            EXPECT_NEAR(zs[i], expected[i], 1e-4f) << "building " << i;
    }
    static std::string KindName(const ObjectRef<GameObject>& b) {
        return b->transform()->parent()->gameObject()->name();
    }

    EnvironmentManager* env = nullptr;
    GameObject* models = nullptr;
    std::shared_ptr<Texture2D> groundTexture, roadTexture, normalTexture;
};

// Case is ignored, and a name that fits no environment gives no value instead of a default.
TEST_F(EnvironmentManagerTest, EnvironmentNamesReadInAnyCase) {
    EXPECT_EQ(EnvironmentFromName("green_village"), EnumEnvironment::GREEN_VILLAGE);
    EXPECT_EQ(EnvironmentFromName("Snowy"), EnumEnvironment::SNOWY);
    EXPECT_EQ(EnvironmentFromName("CITY"), EnumEnvironment::CITY);
    EXPECT_FALSE(EnvironmentFromName("MARS").has_value());
    EXPECT_FALSE(EnvironmentFromName("").has_value());
}

// One environment is locked and the other has no record. Both have to be turned away before
// anything is touched: menu, textures, scenery, saved car and button sound.
TEST_F(EnvironmentManagerTest, ALockedOrMissingEnvironmentChangesNothing) {
    SideKinds();
    env->m_Environments[1].m_Locked = 0; // DESERT
    PlayerPrefs::DeleteAll();
    for (EnumEnvironment type : {EnumEnvironment::DESERT, EnumEnvironment::SNOWY}) {
        h->Audio().ClearEvents();
        env->SetEnvironment(type);
        EXPECT_FALSE(env->m_SelectedEnvironment.has_value()) << EnvironmentName(type);
        EXPECT_TRUE(env->m_BuildingsLeft.empty());
        EXPECT_FALSE(env->m_Environments[1].m_EnvironmentParent->activeSelf());
        EXPECT_NE(t.menu->m_SelectedMenu, EnumMenus::Playing);
        EXPECT_FALSE(PlayerPrefs::HasKey("LastSelCar"));
        EXPECT_EQ(Events(AudioEvent::Kind::OneShot, "SoundSource", "BUTTON"), 0);
        EXPECT_EQ(MaterialOf(env->m_Road)->mainTexture(), nullptr);
    }
}

// The choice does more than dress the road: it also lists the kinds, opens the playing menu,
// starts the run, saves the car in use and plays the button sound.
TEST_F(EnvironmentManagerTest, ChoosingSwitchesTexturesSceneryKindsAndStartsTheRun) {
    SideKinds();
    // The record gets a normal map for the ground alone, so the road must stay without one.
    City().m_GroundTextureNormal = normalTexture;
    h->Audio().ClearEvents();
    env->SetEnvironment(EnumEnvironment::CITY);

    ASSERT_TRUE(env->m_SelectedEnvironment.has_value());
    EXPECT_EQ(env->m_SelectedEnvironment->environmentType, EnumEnvironment::CITY);
    EXPECT_TRUE(City().m_EnvironmentParent->activeSelf());
    EXPECT_TRUE(City().m_BuildingsParentLeft->activeSelf());
    for (GameObject* ground : {env->m_GroundLeft, env->m_GroundRight}) {
        auto m = MaterialOf(ground);
        EXPECT_EQ(m->mainTexture(), groundTexture);
        EXPECT_TRUE(m->IsKeywordEnabled("_NORMALMAP"));
        EXPECT_EQ(m->GetTexture("_BumpMap"), normalTexture);
    }
    EXPECT_EQ(MaterialOf(env->m_Road)->mainTexture(), roadTexture);
    EXPECT_FALSE(MaterialOf(env->m_Road)->IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(env->m_BuildingsLeft.size(), 2u);
    EXPECT_EQ(env->m_BuildingsRight.size(), 2u);
    EXPECT_TRUE(env->m_BuildingsMiddle.empty());

    EXPECT_EQ(t.menu->m_SelectedMenu, EnumMenus::Playing);
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
    EXPECT_EQ(PlayerPrefs::GetInt("LastSelCar", -1), car().m_CarID);
    EXPECT_TRUE(PlayerPrefs::HasKey("CarsInfo" + std::to_string(car().m_CarID)));
    EXPECT_EQ(Events(AudioEvent::Kind::OneShot, "SoundSource", "BUTTON"), 1);
}

// The city record has no normal map here. The left ground already has one and keeps it, the right
// has none and gets no keyword, while the ground texture is still exchanged.
TEST_F(EnvironmentManagerTest, WithoutANormalMapTheGroundKeepsItsOwn) {
    SideKinds();
    MaterialOf(env->m_GroundLeft)->EnableKeyword("_NORMALMAP");
    MaterialOf(env->m_GroundLeft)->SetTexture("_BumpMap", normalTexture);
    env->SetEnvironment(EnumEnvironment::CITY);
    auto left = MaterialOf(env->m_GroundLeft);
    EXPECT_EQ(left->mainTexture(), groundTexture);
    EXPECT_TRUE(left->IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(left->GetTexture("_BumpMap"), normalTexture);
    EXPECT_FALSE(MaterialOf(env->m_GroundRight)->IsKeywordEnabled("_NORMALMAP"));
}

// Continuing after a crash chooses the environment again: its kinds are listed once more,
// which leaves every kind as likely as before.
TEST_F(EnvironmentManagerTest, ChoosingTwiceListsEveryKindTwice) {
    SideKinds();
    env->SetEnvironment(EnumEnvironment::CITY);
    env->SetEnvironment(EnumEnvironment::CITY);
    ASSERT_EQ(env->m_BuildingsLeft.size(), 4u);
    EXPECT_EQ(env->m_BuildingsLeft[0], env->m_BuildingsLeft[2]);
    EXPECT_EQ(env->m_BuildingsLeft[1], env->m_BuildingsLeft[3]);
}

// The left row starts at the kind's z of 0 and adds the size of 10 for each next building, five in
// one call. The right row has a single kind and makes none.
TEST_F(EnvironmentManagerTest, AnEmptySideRowFillsInOneFrameOnlyWithTwoKindsOrMore) {
    Kind(City().m_BuildingsParentLeft, "LeftA", 0, 10);
    Kind(City().m_BuildingsParentLeft, "LeftB", 0, 10);
    Kind(City().m_BuildingsParentRight, "OnlyRight", 0, 10);
    Choose();
    env->GenerateBuidlings();
    ExpectZs(env->m_GeneratedBuildingsLeft, {0, 10, 20, 30, 40});
    EXPECT_TRUE(env->m_GeneratedBuildingsRight.empty());
    for (const auto& b : env->m_GeneratedBuildingsLeft) {
        EXPECT_TRUE(b->activeInHierarchy());
        EXPECT_FLOAT_EQ(b->transform()->position().x, -20); // the kind's place across
    }
    // No middle kinds: the middle timer never counts.
    EXPECT_EQ(env->m_timerForMiddleBuilding, 0);
}

// With one building placed per frame, the draws of each run can be read off the counter.
TEST_F(EnvironmentManagerTest, RunLengthsComeFromTheKindsBounds) {
    Kind(City().m_BuildingsParentLeft, "Pairs", 0, 10, 2, 4);
    Kind(City().m_BuildingsParentLeft, "Singles", 0, 10, 1, 1);
    Choose();
    env->m_numberOfObjectToGenerateAtOnce = 1;
    std::map<std::string, std::set<int>> lengths;
    for (int i = 0; i < 200; ++i) {
        const bool newRun = env->m_BuildingRepeatitionLeft <= 0;
        env->GenerateBuidlings();
        ASSERT_EQ(env->m_GeneratedBuildingsLeft.size(), 1u);
        // One building of the new run is already placed, so the run's length is what is left plus
        // one: a run of 3 shows 2 here.
        if (newRun)
            lengths[KindName(env->m_GeneratedBuildingsLeft[0])].insert(
                env->m_BuildingRepeatitionLeft + 1);
        h->scene().Destroy(env->m_GeneratedBuildingsLeft[0].get());
        env->m_GeneratedBuildingsLeft.clear();
    }
    // The upper bound is left out, so 2 and 4 never give 4, while equal bounds give that very
    // number. The 200 calls bring enough runs to meet both lengths.
    EXPECT_EQ(lengths["Pairs"], (std::set<int>{2, 3}));
    EXPECT_EQ(lengths["Singles"], (std::set<int>{1}));
}

// A length of zero must not leave the row unfilled: each run still yields one building, so the
// five places of the call are taken.
TEST_F(EnvironmentManagerTest, ADrawnLengthOfNoneStillPlacesOneBuilding) {
    Kind(City().m_BuildingsParentLeft, "Empty", 0, 10, 0, 0);
    Kind(City().m_BuildingsParentLeft, "AlsoEmpty", 0, 10, 0, 0);
    Choose();
    env->GenerateBuidlings();
    EXPECT_EQ(env->m_GeneratedBuildingsLeft.size(), 5u);
}

// The next building starts where the previous one's kind says it ends, whatever its own size.
TEST_F(EnvironmentManagerTest, ANewBuildingFollowsThePreviousOneByThatOnesSize) {
    Kind(City().m_BuildingsParentLeft, "A", 100, 30);
    Kind(City().m_BuildingsParentLeft, "B", 0, 7);
    Choose();
    env->m_numberOfObjectToGenerateAtOnce = 2;
    // Starts in the middle of a run: one more building of the first kind is due, after which a new
    // kind is drawn.
    env->m_randBuildingSelectLeft = 0;
    env->m_BuildingRepeatitionLeft = 1; // one A, then one B
    Random::InitState(3);
    env->GenerateBuidlings();
    ASSERT_EQ(env->m_GeneratedBuildingsLeft.size(), 2u);
    EXPECT_EQ(KindName(env->m_GeneratedBuildingsLeft[0]), "A");
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsLeft[0]), 100);
    // This is 100 plus A's size of 30; with B's own size of 7 it would be 107.
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsLeft[1]), 130);
}

// The z values are where the last building of each side row stands, not where it ends, and the
// expected value is the z of the first middle building.
struct FirstMiddleCase {
    float leftZ, leftSize, rightZ, rightSize, expected;
};

class FirstMiddleBuilding : public EnvironmentManagerTest,
                            public ::testing::WithParamInterface<FirstMiddleCase> {};

// The middle row starts 20 beyond the side row that reaches farther (the left on a tie).
TEST_P(FirstMiddleBuilding, StartsBeyondTheFartherSideRow) {
    const FirstMiddleCase c = GetParam();
    // Each side makes two buildings, so the kind is set back by one size to bring the second to
    // the wanted z: 140 - 20 = 120, then 140. Both kinds of a side are alike, so it doesn't matter
    // which is drawn.
    Kind(City().m_BuildingsParentLeft, "LeftA", c.leftZ - c.leftSize, c.leftSize);
    Kind(City().m_BuildingsParentLeft, "LeftB", c.leftZ - c.leftSize, c.leftSize);
    Kind(City().m_BuildingsParentRight, "RightA", c.rightZ - c.rightSize, c.rightSize);
    Kind(City().m_BuildingsParentRight, "RightB", c.rightZ - c.rightSize, c.rightSize);
    // Bounds of 3 and 4 give a run of three, of which two are made in one call here. The kind's
    // own z of -5 plays no part, as the side rows set the start.
    Kind(City().m_BuildingsParentMiddle, "Gate", -5, 40, 3, 4);
    Choose();
    env->m_numberOfObjectToGenerateAtOnce = 2;
    env->GenerateBuidlings(); // each side row: kind z, then kind z + size
    ASSERT_FLOAT_EQ(Z(env->m_GeneratedBuildingsLeft.back()), c.leftZ);
    ASSERT_FLOAT_EQ(Z(env->m_GeneratedBuildingsRight.back()), c.rightZ);

    // A timer at its full wait makes the next call build the middle row.
    env->m_timerForMiddleBuilding = env->m_timeToGenerateMiddleBuilding;
    env->GenerateBuidlings();
    ASSERT_EQ(env->m_GeneratedBuildingsMiddle.size(), 2u);
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsMiddle[0]), c.expected);
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsMiddle[1]), c.expected + 40);
}

// Farther is judged by where the last building stands, not by where it ends. In the third case the
// left one at 160 ends at 165 and still wins over the right one, which ends at 180: 160 + 5 + 20 =
// 185. On the tie the left gives 150 + 20 + 20 = 190, where the right would give 180.
INSTANTIATE_TEST_SUITE_P(SideRows, FirstMiddleBuilding,
                         ::testing::Values(FirstMiddleCase{140, 20, 150, 10, 180},
                                           FirstMiddleCase{150, 20, 150, 10, 190},
                                           FirstMiddleCase{160, 5, 150, 30, 185}));

// With no side buildings to measure from, the kind's own z is used, without the 20 added.
TEST_F(EnvironmentManagerTest, WithoutTwoBuildingsOnEachSideTheMiddleRowStartsAtItsKind) {
    Kind(City().m_BuildingsParentMiddle, "Gate", 70, 40, 2, 3);
    Choose();
    env->m_timerForMiddleBuilding = env->m_timeToGenerateMiddleBuilding;
    env->GenerateBuidlings();
    ASSERT_EQ(env->m_GeneratedBuildingsMiddle.size(), 2u);
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsMiddle[0]), 70);
}

// The middle timer counts only in side mode with no middle building alive; after a run of
// three the side rows resume right behind it after a fresh wait.
TEST_F(EnvironmentManagerTest, AMiddleRunEndsWithANewWaitAndTheSideRowsResumeBehindIt) {
    SideKinds(10);
    Kind(City().m_BuildingsParentMiddle, "Plaza", 0, 25, 3, 4);
    Choose();
    env->m_timeToGenerateMiddleBuilding = 0.05f;
    env->GenerateBuidlings();
    EXPECT_FLOAT_EQ(env->m_timerForMiddleBuilding, 0.02f);
    EXPECT_TRUE(env->m_GeneratedBuildingsMiddle.empty());
    env->GenerateBuidlings();
    env->GenerateBuidlings(); // 0.06: the wait is over, but this frame still makes side rows
    EXPECT_GE(env->m_timerForMiddleBuilding, env->m_timeToGenerateMiddleBuilding);

    // The side rows run empty while the middle run is made.
    for (auto* row : {&env->m_GeneratedBuildingsLeft, &env->m_GeneratedBuildingsRight}) {
        // Side rows that still had their buildings would set the start of the middle row. With
        // both empty the run begins at its kind's z of 0 and stands at 0, 25 and 50.
        for (auto& b : *row)
            h->scene().Destroy(b.get());
        row->clear();
    }
    env->GenerateBuidlings();
    // The whole run fits in one call, which also ends it: the timer goes back to 0, a new wait of
    // 30 to 60 is drawn and both sides are told to continue behind the run.
    ASSERT_EQ(env->m_GeneratedBuildingsMiddle.size(), 3u);
    EXPECT_TRUE(env->m_GeneratedBuildingsLeft.empty());
    EXPECT_EQ(env->m_timerForMiddleBuilding, 0);
    EXPECT_GE(env->m_timeToGenerateMiddleBuilding, 30);
    EXPECT_LE(env->m_timeToGenerateMiddleBuilding, 60);
    EXPECT_TRUE(env->m_continueAfterMiddleLeft);
    EXPECT_TRUE(env->m_continueAfterMiddleRight);
    // This is 50 + 25 = 75, so the side rows resume at 75 and 85, without the gap of 20 that a
    // middle row leaves after the side rows.
    const float behindMiddle = Z(env->m_GeneratedBuildingsMiddle.back()) + 25;

    // Back in side mode: no time is counted while the middle row lives.
    env->GenerateBuidlings();
    EXPECT_EQ(env->m_timerForMiddleBuilding, 0);
    for (auto* row : {&env->m_GeneratedBuildingsLeft, &env->m_GeneratedBuildingsRight}) {
        ASSERT_EQ(row->size(), 5u);
        EXPECT_FLOAT_EQ(Z(row->front()), behindMiddle);
        EXPECT_FLOAT_EQ(Z((*row)[1]), behindMiddle + 10);
    }
    // Each flag is used up once its row has resumed.
    EXPECT_FALSE(env->m_continueAfterMiddleLeft);
    EXPECT_FALSE(env->m_continueAfterMiddleRight);
}

TEST_F(EnvironmentManagerTest, AMiddleKindWithTwoSettingsStartsTheRowWithTheSecond) {
    Buidlings* gate = Kind(City().m_BuildingsParentMiddle, "Gate", 0, 30, 3, 4);
    // The second component sits on the same object and its model opens the row. Its size is left
    // unset, because the spacing comes from the first component's 30.
    auto* opening = gate->gameObject()->AddComponent<Buidlings>();
    opening->m_objectToGenerate = h->scene().CreateGameObject("GateOpening", models->transform());
    Choose();
    env->m_timerForMiddleBuilding = env->m_timeToGenerateMiddleBuilding;
    env->GenerateBuidlings();
    ASSERT_EQ(env->m_GeneratedBuildingsMiddle.size(), 3u);
    EXPECT_EQ(env->m_GeneratedBuildingsMiddle[0]->name(), "GateOpening(Clone)");
    EXPECT_EQ(env->m_GeneratedBuildingsMiddle[1]->name(), "GateModel(Clone)");
    // Sizes come from the first settings.
    EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsMiddle[1]), 30);
}

// Speed 20 for 0.02 s: 0.4 back, except behind a building removed in the same row and frame.
TEST_F(EnvironmentManagerTest, ARemovalEndsThatRowsPassForTheFrame) {
    // The left row begins at -9.8 with its removal line at -10, so one step of 0.4 takes its first
    // building to -10.2 and out.
    Kind(City().m_BuildingsParentLeft, "LeftA", -9.8f, 10, 1, 1, -10);
    Kind(City().m_BuildingsParentLeft, "LeftB", -9.8f, 10, 1, 1, -10);
    Kind(City().m_BuildingsParentRight, "RightA", 0, 10, 1, 1, -10);
    Kind(City().m_BuildingsParentRight, "RightB", 0, 10, 1, 1, -10);
    Choose();
    env->GenerateBuidlings();
    const ObjectRef<GameObject> oldest = env->m_GeneratedBuildingsLeft.front();
    t.game->m_GameSpeed = 20;
    env->MoveGeneratedObjects();
    // The remaining four stand where they were made, having missed this frame's step, while the
    // right row, which lost nothing, moved as a whole.
    ExpectZs(env->m_GeneratedBuildingsLeft, {0.2f, 10.2f, 20.2f, 30.2f});
    ExpectZs(env->m_GeneratedBuildingsRight, {-0.4f, 9.6f, 19.6f, 29.6f, 39.6f});
    // A removed building is switched off at once but freed later, so the reference can still be
    // read here.
    EXPECT_FALSE(oldest->activeInHierarchy());
    Step(); // freed at the end of the frame
    EXPECT_FALSE(oldest);
}

TEST_F(EnvironmentManagerTest, BuildingsAreMadeAndMoveOnlyWhilePlayingOrAfterACrash) {
    SideKinds();
    Choose();
    t.game->m_GameSpeed = 30;
    struct Case {
        EnumGameState state;
        bool moves;
    };
    for (Case c : {Case{EnumGameState::STARTING, false}, Case{EnumGameState::PAUSED, false},
                   Case{EnumGameState::GAMEOVER, false}, Case{EnumGameState::PLAYING, true},
                   Case{EnumGameState::ACCIDENT, true}}) {
        // Each state starts with empty rows, so buildings found after the update can't be left
        // from the state before.
        for (auto* row : {&env->m_GeneratedBuildingsLeft, &env->m_GeneratedBuildingsRight}) {
            for (auto& b : *row)
                h->scene().Destroy(b.get());
            row->clear();
        }
        // The moving states get their row beforehand, so that the first building's step can be
        // measured: 30 * 0.02 = 0.6. In the other states the rows must stay empty.
        if (c.moves) env->GenerateBuidlings();
        const std::vector<float> before = Zs(env->m_GeneratedBuildingsLeft);
        t.game->m_GameState = c.state;
        Time::BeginFrame(0.02f);
        env->Update();
        EXPECT_EQ(env->m_GeneratedBuildingsLeft.empty(), !c.moves) << static_cast<int>(c.state);
        if (c.moves) {
            EXPECT_FLOAT_EQ(Z(env->m_GeneratedBuildingsLeft[0]), before[0] - 0.6f);
        }
    }
}
// A drive started at once: the environment asked for even when locked, else the first one the
// environment screen would offer; the lock is lifted in memory only.
TEST_F(EnvironmentManagerTest, AQuickRunDrivesWhereAskedOrInTheFirstAvailable) {
    SideKinds();
    City().m_Locked = 0;
    City().m_DistanceToUnlock = 0;
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PreviewEnvironment(*env, std::nullopt), EnumEnvironment::DESERT);
    GlobalInfo::g_TotalDistanceCovered = 0.5f; // past the city's unlock distance
    EXPECT_EQ(PreviewEnvironment(*env, std::nullopt), EnumEnvironment::CITY);
    GlobalInfo::g_TotalDistanceCovered = 0;
    // Locked again, so that the next call has a lock to lift whatever the preview before it did.
    City().m_Locked = 0;
    EXPECT_EQ(PreviewEnvironment(*env, EnumEnvironment::CITY), EnumEnvironment::CITY);
    // The lock is opened in the record itself, which is what lets the ordinary choice below accept
    // the city.
    EXPECT_EQ(City().m_Locked, 1);
    env->SetEnvironment(EnumEnvironment::CITY);
    EXPECT_EQ(env->m_SelectedEnvironment->environmentType, EnumEnvironment::CITY);
    EXPECT_FALSE(PlayerPrefs::HasKey("CITY")) << "a preview unlocks nothing for good";
}
} // namespace
