/*
 * Pins down how scenes, transforms, rotations, components, delayed calls and coroutines behave, by
 * building small object trees and stepping them by hand. The fixture resets the shared clock,
 * scheduler and event log before each scene test, and its Frame() plays one turn of the game loop.
 * Small components record what the engine does to them: lifecycle calls go to g_events, call
 * counts and resume times into their own fields. The rotation tests need no scene and compare
 * angles and vectors directly. Where a test destroys something, it later asks a reference, the log
 * or the scheduler about it, as the raw pointers no longer hold.
 */
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "support/wiring_faults.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <string>
#include <vector>

namespace {

// One log for every Recorder, so that the order of calls across different objects can be compared.
// It outlives the objects, which is why OnDestroy can still be read from it. Tests clear it midway
// to drop the setup events.
std::vector<std::string> g_events;

// Records its lifecycle calls as "<object>:<call>".
class Recorder : public ComponentOf<Recorder> {
public:
    // Plain data that tells a kept or copied component from a fresh one, which would read 0.
    int value = 0;
    GameObject* sibling = nullptr; // re-pointed into copies
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Fix changes the pointer in place: a target inside the copied tree becomes its counterpart in
    // the copy. Without this call the clone would go on pointing at the original's child.
    void OnCloned(const CloneMap& map) override { map.Fix(sibling); }
    // Reads the name at the moment of the call, so the owner must still be readable while
    // OnDestroy runs.
    void Note(const std::string& what) { g_events.push_back(gameObject()->name() + ":" + what); }
};

class Counter : public ComponentOf<Counter> {
public:
    int calls = 0;
    // Invoke finds a method by the string registered here, not by its C++ name. A name without
    // such a line, like "Unknown" below, is reported as a wiring fault.
    Counter() { DefineMethod("Tick", &Counter::Tick); }
    void Tick() { ++calls; }
};

class Waiter : public ComponentOf<Waiter> {
public:
    std::vector<float> resumedAt;
    // Leaves one time stamp per stretch of the routine, so the size of resumedAt tells how far it
    // got. Run(0.5f) started at time 0 stamps 0, then 0.5, then one frame later. The suspended
    // routine goes on using this object's fields, so it must not resume once the object is freed.
    Routine Run(float wait) {
        resumedAt.push_back(Time::time());
        co_await WaitForSeconds(wait);
        resumedAt.push_back(Time::time());
        co_await NextFrame();
        resumedAt.push_back(Time::time());
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Clock, scheduler and active scene are global and would carry over from the test before. The
    // scene becomes active last, when the rest is already reset.
    void SetUp() override {
        Time::Reset();
        Scheduler::Get().Clear();
        g_events.clear();
        Scene::SetActive(&scene);
    }
    // Runs before the scene member is destroyed, so pending routines are dropped and the active
    // pointer is cleared while the scene still exists.
    void TearDown() override {
        Scheduler::Get().Clear();
        Scene::SetActive(nullptr);
    }
    // The order matters to the tests: time moves first, so updates and due calls see the new time,
    // and destroyed objects are freed last, after both have run. The default step makes 60 calls
    // one second.
    void Frame(float dt = 1.0f / 60.0f) {
        Time::BeginFrame(dt);
        scene.RunUpdate();
        Scheduler::Get().RunDue();
        scene.EndOfFrame();
    }
    Scene scene;
};

// Compares plain numbers with an absolute tolerance and does not wrap angles: 359.999 against 0
// fails, though the two are nearly the same turn.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Rotation, Conventions) {
    // (0, 180, 0) faces -z.
    ExpectNear(Quat::Euler(0, 180, 0) * Vector3(0, 0, 1), {0, 0, -1});
    // A positive x rotation tips +z down (the nose dips).
    EXPECT_LT((Quat::Euler(10, 0, 0) * Vector3(0, 0, 1)).y, 0.0f);
    // A positive y rotation turns +z toward +x.
    EXPECT_GT((Quat::Euler(0, 30, 0) * Vector3(0, 0, 1)).x, 0.0f);
    // A positive z rotation turns +x toward +y.
    EXPECT_GT((Quat::Euler(0, 0, 30) * Vector3(1, 0, 0)).y, 0.0f);
}

TEST(Rotation, EulerReadsBackInRange) {
    // Angles come back in the half-open range from 0 to 360. For {-30, 400, 725}: -30 + 360 = 330,
    // 400 - 360 = 40, 725 - 720 = 5. A full 360 reads as 0.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -5}, {0, 0, 355}},       {{20, 30, 40}, {20, 30, 40}}, {{0, 360, 0}, {0, 0, 0}},
        {{-30, 400, 725}, {330, 40, 5}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            // Checked apart from the values, since a result of -0.001 would pass the 1e-2
            // comparison with 0 and still be out of range.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectNear(e, c.out, 1e-2f);
    }
}

TEST(Rotation, EulerRoundTripsTheRotation) {
    // Any pose, even past 90 degrees of pitch, reads back as angles giving the same rotation.
    for (Vector3 in : {Vector3(100, 20, 30), Vector3(89.9f, 10, 0), Vector3(-120, 45, 170)}) {
        // Compares the rotations rather than the angles, because different angle triples can
        // describe the same turn. 89.9 puts the nose almost straight down, next to the pole where
        // reading angles back is hardest.
        Quaternion q = Quat::Euler(in);
        EXPECT_LT(Quat::Angle(q, Quat::Euler(Quat::EulerAngles(q))), 0.05f);
    }
}

TEST(Rotation, SlerpBetweenEulerPoses) {
    Quaternion a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    ExpectNear(Quat::EulerAngles(Quat::Slerp(a, b, 0.5f)), {0, 45, 0}, 1e-3f);
    ExpectNear(Quat::EulerAngles(Quat::Slerp(a, b, 2.0f)), {0, 90, 0}, 1e-3f); // clamped
    // The short way round: 350 to 10 passes through 0.
    Quaternion c = Quat::Euler(0, 350, 0), d = Quat::Euler(0, 10, 0);
    // The arc from 350 up to 10 is 20 degrees, so halfway is 360, read back as 0. Blending the
    // numbers instead would give 180.
    ExpectNear(Quat::EulerAngles(Quat::Slerp(c, d, 0.5f)), {0, 0, 0}, 1e-3f);
}

TEST_F(SceneTest, WorldAndLocalPoses) {
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = scene.CreateGameObject("child", parent->transform());
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    // The parent's 90 degree turn sends local +z to world +x, so one unit ahead of (10, 0, 0) is
    // (11, 0, 0).
    child->transform()->setLocalPosition({0, 0, 1});
    ExpectNear(child->transform()->position(), {11, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});

    child->transform()->Translate({0, 0, 2}); // own axes: forward is +x now
    ExpectNear(child->transform()->position(), {13, 0, 0});
    child->transform()->Translate({0, 0, 2}, Space::World);
    ExpectNear(child->transform()->position(), {13, 0, 2});

    // Under a scaled, turned parent a world move is still exactly a world move.
    GameObject* big = scene.CreateGameObject("big", parent->transform());
    // Uneven scale together with a turn is the hard case: a world move has to be taken back
    // through both before it can be stored as a local position.
    big->transform()->setLocalScale({2, 4, 0.5f});
    big->transform()->setLocalEulerAngles({10, 20, 30});
    GameObject* piece = scene.CreateGameObject("piece", big->transform());
    piece->transform()->setLocalPosition({1, 1, 1});
    Vector3 before = piece->transform()->position();
    piece->transform()->Translate({0, 0, -3}, Space::World);
    ExpectNear(piece->transform()->position(), before + Vector3(0, 0, -3));
    Vector3 fwd = piece->transform()->forward();
    before = piece->transform()->position();
    // An own-axes move gives the direction only, and its length stays in world units. If the
    // parent's z scale of 0.5 were applied, the piece would move 1 instead of 2.
    piece->transform()->Translate({0, 0, 2});
    ExpectNear(piece->transform()->position(), before + fwd * 2.0f);

    child->transform()->setPosition({0, 5, 0});
    ExpectNear(child->transform()->position(), {0, 5, 0});
    // The parent's 90 degrees and these 90 add up to 180, which faces -z.
    child->transform()->Rotate({0, 90, 0});
    ExpectNear(child->transform()->forward(), {0, 0, -1});
}

TEST_F(SceneTest, ParentChangeKeepsOrResetsLocalValues) {
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    a->transform()->setPosition({5, 0, 0});
    b->transform()->setPosition({1, 2, 3});

    b->transform()->SetParent(a->transform()); // world pose stays
    ExpectNear(b->transform()->position(), {1, 2, 3});
    // The local value is worked out anew so that the world pose holds: (1, 2, 3) - (5, 0, 0) =
    // (-4, 2, 3).
    ExpectNear(b->transform()->localPosition(), {-4, 2, 3});

    b->transform()->SetParent(nullptr);
    b->transform()->setLocalPosition({1, 0, 0});
    // With false the stored (1, 0, 0) is read relative to the new parent at x = 5, so the object
    // jumps to x = 6.
    b->transform()->SetParent(a->transform(), false); // local values stay
    ExpectNear(b->transform()->localPosition(), {1, 0, 0});
    ExpectNear(b->transform()->position(), {6, 0, 0});

    a->transform()->SetParent(b->transform()); // would make a cycle: refused
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

// World values are kept between reads: every kind of move above an object must reach it,
// including moves of a grandparent and changes of parent, before anything reads it again.
TEST_F(SceneTest, WorldValuesFollowEveryMoveAbove) {
    GameObject* top = scene.CreateGameObject("top");
    GameObject* mid = scene.CreateGameObject("mid", top->transform());
    GameObject* leaf = scene.CreateGameObject("leaf", mid->transform());
    GameObject* other = scene.CreateGameObject("other");
    // Far from the origin, so that hanging mid under this parent visibly moves the leaf.
    other->transform()->setPosition({0, 0, 50});
    leaf->transform()->setLocalPosition({1, 2, 3});
    Transform* t = leaf->transform();

    // What the leaf's world values must be, from the local values of the chain alone.
    auto expected = [](const Transform* x) {
        // Walks from the leaf to the root and multiplies each parent on the left, giving top * mid
        // * leaf. Each step is translate * rotate * scale, so a point is scaled first and moved
        // last.
        Matrix4x4 m(1.0f);
        for (const Transform* p = x; p; p = p->parent())
            m = glm::translate(Matrix4x4(1.0f), p->localPosition()) *
                glm::mat4_cast(p->localRotation()) * glm::scale(Matrix4x4(1.0f), p->localScale()) *
                m;
        return m;
    };
    // The moves add up: each starts from the pose the one before left behind. "other moved"
    // reaches the leaf only because mid was hung under other just before, so the order can't be
    // changed freely.
    struct Move {
        const char* what;
        bool movesLeaf; // the leaf's world position changes
        std::function<void()> apply;
    } moves[] = {
        {"top moved", true,
         [&] {
             top->transform()->setLocalPosition({5, 0, 0});
         }},
        {"top turned", true,
         [&] {
             top->transform()->Rotate({0, 90, 0});
         }},
        {"top scaled", true,
         [&] {
             top->transform()->setLocalScale({2, 2, 2});
         }},
        {"mid translated", true,
         [&] {
             mid->transform()->Translate({0, 0, 4}, Space::World);
         }},
        {"mid turned in world", true,
         [&] {
             mid->transform()->Rotate({0, 0, 1}, 30, Space::World);
         }},
        {"top placed", true,
         [&] {
             top->transform()->setPosition({-3, 1, 0});
         }},
        {"top euler", true,
         [&] {
             top->transform()->setEulerAngles({10, 20, 30});
         }},
        {"mid to another parent", true,
         [&] { mid->transform()->SetParent(other->transform(), false); }},
        {"other moved", true,
         [&] {
             other->transform()->Translate({0, 7, 0});
         }},
        {"mid back, world pose kept", false,
         [&] { mid->transform()->SetParent(top->transform(), true); }},
        {"leaf itself", false,
         [&] {
             // Turning the leaf about its own origin leaves its position alone, but the direction
             // checks below must still see the turn.
             t->setLocalEulerAngles({0, 45, 0});
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        // Read everything first, so stale values would be there to be returned.
        Vector3 before = t->position();
        (void)t->rotation();
        (void)t->lossyScale();
        (void)t->worldToLocalMatrix();
        move.apply();
        Matrix4x4 m = expected(t);
        // glm stores columns: m[3] is the world position and m[2] the z axis, with the scale still
        // in its length.
        ExpectNear(t->position(), Vector3(m[3]));
        ExpectNear(t->TransformPoint({0, 0, 1}), Vector3(m * Vector4(0, 0, 1, 1)));
        ExpectNear(t->forward(), glm::normalize(Vector3(m[2])));
        // Multiplying component by component works here because the scales in the loop are
        // uniform, 1 or 2 in all three axes. A move that scales unevenly would break this line,
        // not necessarily the transform.
        ExpectNear(t->lossyScale() * t->forward(), Vector3(m[2]));
        ExpectNear(t->InverseTransformPoint(t->position()), {0, 0, 0});
        ExpectNear(t->InverseTransformPoint(Vector3(m * Vector4(1, 0, 0, 1))), {1, 0, 0});
        // The fourth component is 0, so the parents' positions drop out and just rotation and
        // scale are undone.
        ExpectNear(t->InverseTransformVector(Vector3(m * Vector4(0, 2, 0, 0))), {0, 2, 0});
        // Guards the test itself: a move meant to shift the leaf that leaves it in place would
        // prove nothing about stale values.
        EXPECT_EQ(glm::length(t->position() - before) > 1e-3f, move.movesLeaf);
    }
    // Flattened to nothing along x: a world vector has no x in it, and nothing is infinite.
    mid->transform()->setLocalScale({0, 1, 1});
    // Undoing a scale of 0 by division would give infinity. The x answer must be exactly 0, while
    // y and z need only be finite.
    const Vector3 local = mid->transform()->InverseTransformVector({3, 4, 5});
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_TRUE(std::isfinite(local.y) && std::isfinite(local.z));
}

TEST_F(SceneTest, ChildrenInOrderByIndexAndName) {
    GameObject* root = scene.CreateGameObject("root");
    for (const char* n : {"wheels", "body", "lights"})
        scene.CreateGameObject(n, root->transform());
    // A grandchild of root: it is reached by the path "wheels/FL" and does not count in root's
    // childCount, which stays 3.
    GameObject* fl = scene.CreateGameObject("FL", root->transform()->Find("wheels"));
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "body");
    // One past the last child gives null, not an error.
    EXPECT_EQ(root->transform()->GetChild(3), nullptr);
    EXPECT_EQ(root->transform()->Find("wheels/FL"), fl->transform());
    EXPECT_EQ(root->transform()->Find("nothing"), nullptr);
    // The order goes from wheels, body, lights to lights, wheels, body, so index 2 is now body.
    root->transform()->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "lights");
    EXPECT_EQ(root->transform()->GetChild(2)->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, FindByNameAndTagSeesActiveObjectsOnly) {
    GameObject* a = scene.CreateGameObject("car");
    a->setTag("Player");
    GameObject* b = scene.CreateGameObject("car2");
    b->setTag("Traffic");
    GameObject* c = scene.CreateGameObject("car3");
    c->setTag("Traffic");
    EXPECT_EQ(scene.Find("car"), a);
    EXPECT_EQ(scene.FindWithTag("Player"), a);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Traffic").size(), 2u);
    // Hides car2 from both the name and the tag lookup, though the object still exists.
    b->SetActive(false);
    EXPECT_EQ(scene.Find("car2"), nullptr);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Traffic").size(), 1u);
}

TEST_F(SceneTest, LifecycleOrder) {
    // Load holds the lifecycle calls back until the builder has returned. That is why "off" logs
    // nothing: it was active when its Recorder was added, but inactive by the time calls were
    // made.
    scene.Load([](Scene& s) {
        s.CreateGameObject("a")->AddComponent<Recorder>();
        GameObject* off = s.CreateGameObject("off");
        off->AddComponent<Recorder>();
        off->SetActive(false);
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_events.clear();
    // Two frames show that Start comes once, ahead of the first Update, and not on each frame.
    Frame();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Start", "a:Update", "a:Update"}));

    g_events.clear();
    // Passing true includes inactive objects. scene.Find would not see "off" while it is hidden.
    for (auto* r : scene.FindObjectsOfType<Recorder>(true))
        if (r->gameObject()->name() == "off") r->gameObject()->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"off:Awake", "off:OnEnable"}));

    g_events.clear();
    scene.Find("a")->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable"}));
}

// Frames skip the objects with nothing to do in a phase; whatever changes between frames
// (a component added, an object shown again, one freed) is still seen by the next frame.
TEST_F(SceneTest, FramesSeeWhatChangedSinceTheLastFrame) {
    GameObject* quiet = nullptr;
    GameObject* blink = nullptr;
    GameObject* gone = nullptr;
    scene.Load([&](Scene& s) {
        quiet = s.CreateGameObject("quiet");
        // Counter overrides no lifecycle call, so this object gives the frame phases nothing to do
        // until a Recorder joins it.
        quiet->AddComponent<Counter>();
        blink = s.CreateGameObject("blink");
        blink->AddComponent<Recorder>();
        gone = s.CreateGameObject("gone");
        gone->AddComponent<Recorder>();
    });
    // Uses up the first Start calls and lets the scene settle, so that the later changes hit a
    // scene already running.
    Frame();
    Frame();
    g_events.clear();

    quiet->AddComponent<Recorder>();
    blink->SetActive(false);
    scene.Destroy(gone);
    // The first four expected events come from the calls above, before this frame begins. The
    // frame itself adds Start and Update for quiet, and frees "gone" at its end.
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "quiet:Awake", "quiet:OnEnable", "blink:OnDisable", "gone:OnDisable",
                            "quiet:Start", "quiet:Update", "gone:OnDestroy"}));
    g_events.clear();
    // Showing an object again brings OnEnable but no second Awake or Start. quiet still updates
    // before blink, though its Recorder was added later.
    blink->SetActive(true);
    Frame();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"blink:OnEnable", "quiet:Update", "blink:Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
    GameObject* car = scene.CreateGameObject("car");
    GameObject* wheel = scene.CreateGameObject("wheel", car->transform());
    Recorder* r = wheel->AddComponent<Recorder>();
    // Taken before the destroy, since the raw pointers dangle once the frame has ended. Destroying
    // the car takes the wheel and its component along.
    ObjectRef<GameObject> carRef(car), wheelRef(wheel);
    ObjectRef<Recorder> recRef(r);
    g_events.clear();

    scene.Destroy(car);
    // Hidden and detached at once, still readable until the end of the frame.
    EXPECT_TRUE(carRef);
    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_EQ(scene.Find("car"), nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"wheel:OnDisable"}));

    // Ends the frame without running updates, so the freeing is tested by itself.
    scene.EndOfFrame();
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(g_events.back(), "wheel:OnDestroy");
}

TEST_F(SceneTest, DestroyAfterDelay) {
    ObjectRef<GameObject> ref(scene.CreateGameObject("skid"));
    scene.Destroy(ref.get(), 0.5f);
    // 29 frames are 0.483 s, short of the delay. Two more make 0.517 s, which passes it without
    // relying on how 30 steps of 1/60 round.
    for (int i = 0; i < 29; ++i)
        Frame();
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i)
        Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, InstantiateCopiesChildrenAndComponents) {
    GameObject* car = scene.CreateGameObject("car");
    car->setTag("Traffic");
    car->setLayer(3);
    car->transform()->setPosition({1, 0, 50});
    GameObject* light = scene.CreateGameObject("brake", car->transform());
    light->transform()->setLocalPosition({1, 2, 3});
    light->transform()->setLocalEulerAngles({0, 90, 0});
    light->transform()->setLocalScale({2, 2, 2});
    GameObject* hidden = scene.CreateGameObject("indicator", car->transform());
    hidden->SetActive(false);
    Recorder* rec = car->AddComponent<Recorder>();
    rec->value = 7;
    // Points into the tree being copied, which is the case OnCloned has to handle.
    rec->sibling = light;

    GameObject* copy = scene.Instantiate(car);
    EXPECT_EQ(copy->name(), "car(Clone)");
    EXPECT_EQ(copy->tag(), "Traffic");
    EXPECT_EQ(copy->layer(), 3);
    ExpectNear(copy->transform()->position(), {1, 0, 50});
    // Fatal on purpose: the lines below use both children and would follow a null pointer if one
    // were missing.
    ASSERT_EQ(copy->transform()->childCount(), 2);
    Transform* copiedLight = copy->transform()->GetChild(0);
    EXPECT_EQ(copiedLight->gameObject()->name(), "brake");
    ExpectNear(copiedLight->localPosition(), {1, 2, 3});
    ExpectNear(copiedLight->localEulerAngles(), {0, 90, 0}, 1e-3f);
    ExpectNear(copiedLight->localScale(), {2, 2, 2});
    // The copy keeps the child's own active flag, so a hidden part stays hidden.
    EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
    Recorder* crec = copy->GetComponent<Recorder>();
    ASSERT_NE(crec, nullptr);
    EXPECT_NE(crec, rec);
    EXPECT_EQ(crec->value, 7);
    // References into the copied tree follow the copy.
    EXPECT_EQ(crec->sibling, copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(rec->sibling, light);

    // Changing the copy leaves the original alone.
    copiedLight->setLocalPosition({0, 9, 0});
    ExpectNear(light->transform()->localPosition(), {1, 2, 3});
}

TEST_F(SceneTest, DelayedCallsByNameAreDroppedWithTheirObject) {
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    Counter* ca = a->AddComponent<Counter>();
    Counter* cb = b->AddComponent<Counter>();
    ca->Invoke("Tick", 0.5f);
    // Same name and delay on both objects, so a call left over from b would come due alongside
    // a's.
    cb->Invoke("Tick", 0.5f);
    {
        // Nothing to call: ignored, and said as the wiring fault it is.
        ExpectWiringFaults faults;
        cb->Invoke("Unknown", 0.1f);
        EXPECT_EQ(faults.faults(),
                  std::vector<std::string>{
                      "Invoke of \"Unknown\" on \"b\", which defines no such method"});
    }
    EXPECT_TRUE(ca->IsInvoking("Tick"));
    scene.Destroy(b);
    // 40 frames are 0.667 s, past the 0.5 s delay. cb is freed by then and must not be read, so
    // just a's count is checked.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(ca->calls, 1);
    EXPECT_FALSE(ca->IsInvoking("Tick"));

    ca->InvokeRepeating("Tick", 0.0f, 0.25f);
    for (int i = 0; i < 60; ++i)
        Frame(); // one second: at 0, .25, .5, .75, 1.0
    // One call from the earlier Invoke plus five repeats. The last is due at 1.0 s, on the 60th
    // frame.
    EXPECT_EQ(ca->calls, 1 + 5);
    ca->CancelInvoke("Tick");
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(ca->calls, 6);
}

TEST_F(SceneTest, RoutineResumesAfterItsWait) {
    Waiter* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run(0.5f));
    ASSERT_EQ(w->resumedAt.size(), 1u); // runs at once up to its first wait
    // 29 frames are 0.483 s, so the routine still waits. The 30th reaches 0.5 s and resumes it,
    // and the next frame ends its NextFrame wait.
    for (int i = 0; i < 29; ++i)
        Frame();
    EXPECT_EQ(w->resumedAt.size(), 1u);
    Frame();
    ASSERT_EQ(w->resumedAt.size(), 2u);
    EXPECT_NEAR(w->resumedAt[1], 0.5f, 1e-4f);
    Frame();
    EXPECT_EQ(w->resumedAt.size(), 3u);
    // A routine that has run to its end leaves the scheduler by itself.
    EXPECT_EQ(Scheduler::Get().routineCount(), 0u);
}

TEST_F(SceneTest, RoutineStopsWithItsObject) {
    GameObject* g = scene.CreateGameObject("w");
    Waiter* w = g->AddComponent<Waiter>();
    w->StartCoroutine(w->Run(0.1f));
    g->SetActive(false);
    // 20 frames are 0.333 s, well past the 0.1 s wait. The single stamp shows that the routine
    // stopped at its first wait.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(w->resumedAt.size(), 1u);

    g->SetActive(true);
    w->StartCoroutine(w->Run(0.1f));
    scene.Destroy(g);
    for (int i = 0; i < 20; ++i)
        Frame(); // freed: the routine must not touch it
    // w is freed by now, so the scheduler is asked instead of the component.
    EXPECT_EQ(Scheduler::Get().routineCount(), 0u);
}

namespace {
class Manager : public ComponentOf<Manager> {
public:
    // Looks the manager up through FindInstance and keeps no pointer in this class, so a reload
    // leaves nothing stale here.
    static Manager* Instance() { return FindInstance<Manager>(); }
    int loads = 0;
};
} // namespace

TEST_F(SceneTest, InstanceIsFoundAgainAfterReload) {
    int built = 0;
    // Reload runs this same builder again, so what it captures by reference must live until then.
    // The counter goes from 1 to 2.
    scene.Load([&](Scene& s) {
        ++built;
        s.CreateGameObject("managers")->AddComponent<Manager>();
    });
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager::Instance(), first);

    // Made outside the builder, so a reload can't rebuild it. Finding it afterwards with 42 proves
    // that it was kept.
    GameObject* keeper = scene.CreateGameObject("keeper");
    keeper->AddComponent<Recorder>()->value = 42;
    scene.DontDestroyOnLoad(keeper);

    scene.Reload();
    EXPECT_EQ(built, 2);
    // Not compared with first, which dangles after the reload. A new object could even get the
    // same address. The count of one below shows that the old manager is gone.
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Manager>().size(), 1u);
    ASSERT_NE(scene.Find("keeper"), nullptr);
    EXPECT_EQ(scene.Find("keeper")->GetComponent<Recorder>()->value, 42);
}
