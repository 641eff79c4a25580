/*
 * Places box colliders in a real Scene and checks two things: which boxes a ray meets, and which
 * contact callbacks objects receive. Ray queries need no physics step; they must reflect
 * transforms and collider settings as they stand at the call. Contacts are found when PhysicsWorld
 * steps inside Frame(), and ContactLog components write what they hear into one shared log that
 * Take() reads and empties. The Physics calls take no scene argument and work on the active scene,
 * so the fixture sets it before each test and clears it afterwards.
 */
#include "platform/physics.hpp"
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by all ContactLog components, so it records the order of callbacks across objects as well
// as their number.
std::vector<std::string> g_log;

// Notes contacts as "<holder>+<other>" when they begin and "<holder>-<other>" when they end.
class ContactLog : public ComponentOf<ContactLog> {
public:
    // Kept whole so that a test can look at the fields of the contact and not just at the names.
    std::vector<Collision> entered;
    void OnCollisionEnter(const Collision& c) override {
        entered.push_back(c);
        g_log.push_back(gameObject()->name() + "+" + c.gameObject->name());
    }
    void OnCollisionExit(const Collision& c) override {
        // Reads the other object's name, so the end of a contact has to be reported while that
        // object still exists, even when its destruction is the cause.
        g_log.push_back(gameObject()->name() + "-" + c.gameObject->name());
    }
};

// Picks up what it touches: destroys objects tagged "Pickup" as the contact begins.
class Picker : public ComponentOf<Picker> {
public:
    // Destroys the other object from inside the callback, while the step is still handing out
    // contacts.
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject->CompareTag("Pickup")) Destroy(c.gameObject);
    }
};

// Gives each test a fresh scene and clears the state that lives outside it: time, scheduled work,
// the log and the active scene pointer. TearDown clears that pointer before the scene member is
// destroyed, so it never dangles.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Scheduler::Get().Clear();
        g_log.clear();
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        Scheduler::Get().Clear();
        Scene::SetActive(nullptr);
    }

    // A unit box (or `size`) with a contact log, at `position`.
    GameObject* Box(const std::string& name, const Vector3& position,
                    const Vector3& size = {1, 1, 1}, Transform* parent = nullptr) {
        // The position is in world space even when a parent is given. Colliders join the world in
        // the order of these calls, which matters where tests compare the order of hits or
        // callbacks.
        GameObject* g = scene.CreateGameObject(name, parent);
        g->transform()->setPosition(position);
        g->AddComponent<BoxCollider>()->size = size;
        g->AddComponent<ContactLog>();
        return g;
    }

    // The order matters: movement from updates and scheduled work comes before the physics step,
    // so contacts use the final positions of the frame. Destroyed objects are freed at the end,
    // which is why a contact may still be reported as ending after the step.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        scene.RunUpdate();
        Scheduler::Get().RunDue();
        scene.Service<PhysicsWorld>().Step();
        scene.EndOfFrame();
    }

    // Swapping leaves the log empty, so each check sees only what happened since the one before.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }

    // Keeps the order of the hits, so comparing names also checks the sorting.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.gameObject->name());
        return out;
    }

    Scene scene;
};

using Log = std::vector<std::string>;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

// Three boxes straight ahead along +z; the ray starts at the origin.
TEST_F(PhysicsTest, RayMeetsEveryColliderAlongItNearestFirst) {
    // Created farthest first, so the expected order must come from distance and not from creation.
    // The faces towards the ray lie at z 19.5 for far, 9 for mid, which is two units deep, and 4.5
    // for near.
    GameObject* far = Box("far", {0, 0, 20});
    GameObject* mid = Box("mid", {0, 0, 10}, {2, 2, 2});
    GameObject* near = Box("near", {0, 0, 5});
    Box("aside", {3, 0, 10});
    mid->setLayer(3);

    struct Case {
        const char* name;
        std::function<void()> setup;
        Vector3 direction;
        float maxDistance;
        // One bit per layer, with -1 for all layers. Only mid is on layer 3, so 1 << 3 finds it
        // alone and the inverse leaves it out.
        int layerMask;
        Log hits;
    } cases[] = {
        {"all, direction not unit length", [] {}, {0, 0, 2}, INFINITY, -1, {"near", "mid", "far"}},
        {"max distance cuts off", [] {}, {0, 0, 1}, 9.5f, -1, {"near", "mid"}},
        {"max distance reaching a face exactly", [] {}, {0, 0, 1}, 9.0f, -1, {"near", "mid"}},
        {"max distance short of everything", [] {}, {0, 0, 1}, 4.0f, -1, {}},
        {"layer mask leaves out", [] {}, {0, 0, 1}, INFINITY, ~(1 << 3), {"near", "far"}},
        {"layer mask selects", [] {}, {0, 0, 1}, INFINITY, 1 << 3, {"mid"}},
        {"inactive object",
         [&] { near->SetActive(false); },
         {0, 0, 1},
         INFINITY,
         -1,
         {"mid", "far"}},
        {"disabled collider",
         [&] { far->GetComponent<BoxCollider>()->setEnabled(false); },
         {0, 0, 1},
         INFINITY,
         -1,
         {"near", "mid"}},
        {"destroyed, not yet freed",
         [&] { scene.Destroy(mid); },
         {0, 0, 1},
         INFINITY,
         -1,
         {"near", "far"}},
        {"backwards", [] {}, {0, 0, -1}, INFINITY, -1, {}},
        {"zero direction", [] {}, {0, 0, 0}, INFINITY, -1, {}},
        {"zero distance", [] {}, {0, 0, 1}, 0.0f, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what earlier cases did to near and far. The destruction of mid cannot be undone,
        // so a case that expects mid has to stand before that one in the table.
        near->SetActive(true);
        far->GetComponent<BoxCollider>()->setEnabled(true);
        c.setup();
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, c.direction, c.maxDistance, c.layerMask)),
                  c.hits);
    }
}

TEST_F(PhysicsTest, HitCarriesDistancePointNormalAndObject) {
    GameObject* box = Box("box", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 3, but distance must still be in world units: from z 0 to the face
    // at z 9 is 9, not 3.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.25f, 0}, {0, 0, 3}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    ExpectNear(hit.point, {0.5f, 0.25f, 9});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.gameObject, box);
    EXPECT_EQ(hit.transform, box->transform());
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());

    // From the side, at a slant: the face that faces the ray.
    ASSERT_TRUE(Physics::Raycast({5, 0, 6}, {-1, 0, 1}, hit));
    // The box spans x -1 to 1 and z 9 to 11. The ray passes z 9 after 3 steps, but at x 2 it is
    // still beside the box; after 4 steps it reaches x 1 at z 10. It therefore enters through the
    // +x face, at a distance of 4 times the length of (-1, 0, 1).
    EXPECT_NEAR(hit.distance, 4 * std::sqrt(2.0f), 1e-4f);
    ExpectNear(hit.point, {1, 0, 10});
    ExpectNear(hit.normal, {1, 0, 0});

    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    // A miss clears the result, so the hit from the previous ray does not linger.
    EXPECT_EQ(hit.transform, nullptr);
}

TEST_F(PhysicsTest, BoxesArePosedByRotationScaleCentreAndParents) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> pose; // the box starts as a unit box at (0, 0, 10)
        // The expected distance is 10 minus the reach of the box towards the ray. Turned 45
        // degrees, a unit box reaches half its diagonal, about 0.707, giving 9.293.
        float distance;                        // along +z from the origin; negative: no hit
    } cases[] = {
        {"plain", [](GameObject*) {}, 9.5f},
        {"turned 45 degrees: the edge comes first",
         [](GameObject* g) {
             g->transform()->setEulerAngles({0, 45, 0});
         },
         10 - std::sqrt(0.5f)},
        {"scaled along z",
         [](GameObject* g) {
             g->transform()->setLocalScale({1, 1, 4});
         },
         8.0f},
        {"negative scale",
         [](GameObject* g) {
             // The sign must not turn the box inside out: a scale of -4 reaches 2 units just as 4
             // does.
             g->transform()->setLocalScale({-1, 1, -4});
         },
         8.0f},
        {"centre and size",
         [](GameObject* g) {
             auto* b = g->GetComponent<BoxCollider>();
             // The box covers local z -2 to 0, so with the object at z 10 it starts at z 8.
             b->center = {0, 0, -1};
             b->size = {1, 1, 2};
         },
         8.0f},
        {"centre follows the rotation",
         [](GameObject* g) {
             // Unrotated, this offset would give a hit at 12.5. Turned, it moves the box to x 3,
             // out of the ray's way.
             g->GetComponent<BoxCollider>()->center = {0, 0, 3};
             g->transform()->setEulerAngles({0, 90, 0}); // local +z is world +x
         },
         -1},
        {"long box lying across the ray once turned",
         [](GameObject* g) {
             // Before the turn the box passes beside the ray. Afterwards its length of 4 lies
             // along x, from -0.5 to 3.5, and its thickness of 0.2 puts the face at z 9.9.
             g->transform()->setPosition({1.5f, 0, 10});
             g->GetComponent<BoxCollider>()->size = {0.2f, 0.2f, 4};
             g->transform()->setEulerAngles({0, 90, 0});
         },
         9.9f},
        {"child of a turned, scaled parent",
         [](GameObject* g) {
             GameObject* parent = g->scene()->CreateGameObject("parent");
             parent->transform()->setPosition({0, 0, 10});
             parent->transform()->setEulerAngles({0, 90, 0});
             parent->transform()->setLocalScale({2, 2, 2});
             g->transform()->SetParent(parent->transform(), false);
             // The parent's turn maps local +x to world -z and its scale doubles the offset, so 10
             // - 2 is 8. The doubled box reaches one unit further towards the ray, to 7.
             g->transform()->setLocalPosition({1, 0, 0}); // world (0, 0, 8), two units wide
             g->transform()->setLocalRotation(Quat::identity());
         },
         7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Box("box", {0, 0, 10});
        c.pose(g);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
        EXPECT_EQ(found, c.distance >= 0);
        if (found && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
        // Destroying the root also removes the parent made by the last case. Freeing it at once
        // leaves the next case alone with its own box.
        scene.Destroy(g->transform()->root()->gameObject());
        scene.EndOfFrame();
    }
}

// The centre offset is scaled with the box: 0.5 times 3 lifts the centre from y 2 to 3.5. The half
// size of 1 in x and z becomes the square root of 2 after the 45 degree turn, while the height is
// half of 1 times 3.
TEST_F(PhysicsTest, BoundsEncloseTheTurnedScaledBox) {
    GameObject* g = Box("box", {1, 2, 10}, {2, 1, 2});
    g->transform()->setEulerAngles({0, 45, 0});
    g->transform()->setLocalScale({1, 3, 1});
    g->GetComponent<BoxCollider>()->center = {0, 0.5f, 0};
    Bounds b = g->GetComponent<BoxCollider>()->bounds();
    ExpectNear(b.center, {1, 3.5f, 10});
    ExpectNear(b.extents, {std::sqrt(2.0f), 1.5f, std::sqrt(2.0f)});
}

TEST_F(PhysicsTest, RaySeesCollidersWhereTheyAreNow) {
    GameObject* box = Box("box", {0, 0, 10});
    GameObject* parent = scene.CreateGameObject("parent");
    Box("child", {0, 0, 30}, {1, 1, 1}, parent->transform());
    Frame();

    // Gives -1 for no hit, a value that no real distance can equal.
    auto firstHit = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f;
    };
    EXPECT_FLOAT_EQ(firstHit(), 9.5f);
    // Mid-frame, without a Step in between.
    box->transform()->setPosition({0, 0, 40});
    parent->transform()->setPosition({0, 0, -10}); // child now at z 20
    // The box is now behind the child, whose face at z 19.5 comes first. A position remembered
    // from the last step would still give 9.5.
    EXPECT_FLOAT_EQ(firstHit(), 19.5f);
    box->transform()->setPosition({0, 0, 5});
    // A change of size has to count at once, just like a move: 5 minus half of 3 is 3.5.
    box->GetComponent<BoxCollider>()->size = {3, 3, 3};
    EXPECT_FLOAT_EQ(firstHit(), 3.5f);
}

// Rays read only the colliders filed near them along the road; whatever moves, however far and
// however it is moved, must still be found where it is and nowhere else.
TEST_F(PhysicsTest, RayFindsCollidersWhereverTheyMoveAlongTheRoad) {
    GameObject* box = Box("box", {0, 0, 10});
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = Box("child", {0, 0, 0}, {1, 1, 1}, parent->transform());
    child->transform()->setLocalPosition({3, 0, 0});
    // Casts across the road from x -5 to x 15 at the given z, so it meets both the box at x 0 and
    // the child at x 3 if they are there.
    auto hitsNear = [](float z) { return Names(Physics::RaycastAll({-5, 0, z}, {1, 0, 0}, 20)); };
    EXPECT_EQ(hitsNear(10), Log{"box"});
    // Far down the road, where its old slice's list is shared with another stretch.
    box->transform()->setPosition({0, 0, 10 + 64 * 8});
    // The box has left z 10 and must not be found through its old place, while the same query at
    // its new z of 522 must find it.
    EXPECT_EQ(hitsNear(10), Log{});
    EXPECT_EQ(hitsNear(10 + 64 * 8), Log{"box"});
    // Moved by its parent, and read in between so that it is not left stale.
    EXPECT_EQ(hitsNear(0), Log{"child"});
    // The child's own local position never changes here; only its parent moves, and the child must
    // still be found at its new place.
    parent->transform()->setPosition({0, 0, 300});
    EXPECT_EQ(hitsNear(0), Log{});
    EXPECT_EQ(hitsNear(300), Log{"child"});
    parent->transform()->Translate({0, 0, -290});
    EXPECT_EQ(hitsNear(10), Log{"child"});
    // Grown without moving, to reach a stretch it did not cover.
    box->transform()->setPosition({0, 0, 100});
    // Centred on z 100 with a length of 300, the box now covers z -50 to 250, so the rays at -40
    // and 240 both lie inside its ends.
    box->GetComponent<BoxCollider>()->size = {1, 1, 300};
    EXPECT_EQ(hitsNear(-40), Log{"box"});
    EXPECT_EQ(hitsNear(240), Log{"box"});
    // An endless ray down the road, and one across it far away.
    EXPECT_EQ(Names(Physics::RaycastAll({3, 0, -1000}, {0, 0, 1})), Log{"child"});
    // The start is 100000 units away, yet the colliders along the whole path must still be
    // considered.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, -1e5f}, {0, 0, 1})), Log{"box"});
    EXPECT_EQ(Names(Physics::RaycastAll({-1e5f, 0, 200}, {1, 0, 0})), Log{"box"});
    // Switched off and on again it is filed afresh.
    box->SetActive(false);
    EXPECT_EQ(hitsNear(240), Log{});
    // Moved while inactive. On return it must be found at z 5000 and not at the place it had when
    // it was switched off.
    box->transform()->setPosition({0, 0, 5000});
    box->SetActive(true);
    EXPECT_EQ(hitsNear(240), Log{});
    EXPECT_EQ(hitsNear(5000), Log{"box"});
}

TEST_F(PhysicsTest, HitsAtEqualDistancesComeInTheOrderTheCollidersJoined) {
    // One on top of the other, entered at the same distance.
    for (const char* n : {"a", "b", "c"})
        Box(n, {0, 0, 10}, {4, 1, 1});
    // All three faces are at distance 9.5, so the sort has nothing to go by and the joining order
    // must decide.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (Log{"a", "b", "c"}));
}

TEST_F(PhysicsTest, RayFromInsideABoxSkipsThatBox) {
    Box("around", {0, 0, 0}, {4, 4, 4});
    Box("ahead", {0, 0, 10});
    // The ray starts in the middle of the first box and leaves it through z 2, but leaving a box
    // does not count as a hit.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), Log{"ahead"});
}

TEST_F(PhysicsTest, NoCollidersNoHits) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Without an active scene a query finds nothing instead of failing.
    Scene::SetActive(nullptr);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
}

TEST_F(PhysicsTest, ContactBeginsAndEndsOncePerOverlap) {
    Box("A", {0, 0, 0});
    GameObject* b = Box("B", {0, 0, 3});
    struct Step {
        // Contacts are judged at the position of each step. The row is reached by a jump, so
        // nothing in between is tested.
        Vector3 at; // of B; the unit boxes overlap while each |coordinate| < 1
        Log log;
    } steps[] = {
        {{0, 0, 3}, {}},
        {{0, 0, 1.5f}, {}},
        {{0, 0, 0.9f}, {"A+B", "B+A"}},
        {{0, 0, 0.5f}, {}},
        {{0, 0, -0.9f}, {}},
        {{0, 0, -1.5f}, {"A-B", "B-A"}},
        {{0, 0, 0.2f}, {"A+B", "B+A"}},
        {{0, 0, 5}, {"A-B", "B-A"}},
        // Resting on top, then sliding off the edge by a hair.
        {{0.99f, 0.995f, 0}, {"A+B", "B+A"}},
        {{1.005f, 0.995f, 0}, {"A-B", "B-A"}},
        {{0.995f, 0.995f, 0}, {"A+B", "B+A"}},
        {{0.995f, 1.005f, 0}, {"A-B", "B-A"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.at.x << ", " << s.at.y << ", " << s.at.z);
        b->transform()->setPosition(s.at);
        Frame();
        // An empty log matters as much as a filled one: going from z 0.5 to -0.9 keeps the
        // overlap, so neither object may hear anything.
        EXPECT_EQ(Take(), s.log);
    }
    // Resting in contact for many frames repeats nothing.
    b->transform()->setPosition({0.5f, 0.5f, 0});
    Frame();
    EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsTest, ContactEndsOnceWhenAColliderLeavesTheWorld) {
    struct Case {
        const char* name;
        // B sits under a holder object, so a case can remove it directly or through its parent.
        std::function<void(Scene&, GameObject*)> leave; // B, touching A, leaves
        // B hears the end only if its object is still active and alive, as when just the collider
        // is disabled or destroyed. A hears it in each case.
        Log onLeave;
        std::function<void(Scene&, GameObject*)> rejoin; // null: B is gone for good
    } cases[] = {
        {"deactivated",
         [](Scene&, GameObject* b) { b->SetActive(false); },
         {"A-B"},
         [](Scene&, GameObject* b) { b->SetActive(true); }},
        {"parent deactivated",
         [](Scene&, GameObject* b) { b->transform()->parent()->gameObject()->SetActive(false); },
         {"A-B"},
         [](Scene&, GameObject* b) { b->transform()->parent()->gameObject()->SetActive(true); }},
        {"collider disabled",
         [](Scene&, GameObject* b) { b->GetComponent<BoxCollider>()->setEnabled(false); },
         {"A-B", "B-A"},
         [](Scene&, GameObject* b) { b->GetComponent<BoxCollider>()->setEnabled(true); }},
        {"collider disabled and enabled again in one frame",
         [](Scene&, GameObject* b) {
             // Turning the collider off and on between two steps is not ignored: the old contact
             // ends and a new one begins, even though the boxes overlapped throughout.
             b->GetComponent<BoxCollider>()->setEnabled(false);
             b->GetComponent<BoxCollider>()->setEnabled(true);
         },
         {"A-B", "B-A", "A+B", "B+A"},
         nullptr},
        {"destroyed", [](Scene& s, GameObject* b) { s.Destroy(b); }, {"A-B"}, nullptr},
        {"destroyed and freed before the next step",
         [](Scene& s, GameObject* b) {
             s.Destroy(b);
             // B is already freed when the next step runs, yet A must still hear exactly one end.
             s.EndOfFrame();
         },
         {"A-B"},
         nullptr},
        {"parent destroyed and freed",
         [](Scene& s, GameObject* b) {
             s.Destroy(b->transform()->parent()->gameObject());
             s.EndOfFrame();
         },
         {"A-B"},
         nullptr},
        {"collider destroyed",
         [](Scene& s, GameObject* b) { s.Destroy(b->GetComponent<BoxCollider>()); },
         {"A-B", "B-A"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Box("A", {0, 0, 0});
        GameObject* holder = scene.CreateGameObject("holder");
        GameObject* b = Box("B", {0.5f, 0, 0}, {1, 1, 1}, holder->transform());
        // Becomes null once the holder is freed, as the parent case does, so the cleanup below can
        // tell whether the raw pointer may still be used.
        ObjectRef<GameObject> holderRef = holder;
        Frame();
        EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));

        c.leave(scene, b);
        // Two frames, so that an end reported a second time by a later step would show in the log.
        Frame();
        Frame();
        EXPECT_EQ(Take(), c.onLeave);
        if (c.rejoin) {
            // Still overlapping: a new contact begins.
            c.rejoin(scene, b);
            Frame();
            Frame();
            EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
        }
        scene.Destroy(a);
        if (holderRef) scene.Destroy(holder);
        scene.EndOfFrame();
        // Throws away the contact ends caused by the cleanup, which would otherwise appear in the
        // next case.
        Take();
    }
}

TEST_F(PhysicsTest, ContactGoesToTheEnabledComponentsOfTheObjectHoldingTheCollider) {
    GameObject* car = scene.CreateGameObject("car");
    // The car holds no collider itself. A contact passed up to the parent would show as "car+wall"
    // in the log.
    car->AddComponent<ContactLog>();
    GameObject* body = Box("body", {0, 0, 0}, {1, 1, 1}, car->transform());
    GameObject* wall = Box("wall", {0, 0, 0.8f});
    // A second log on the same object. If the disabled one were called, "wall+body" would appear
    // twice.
    auto* muted = wall->AddComponent<ContactLog>();
    muted->setEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Log{"body+wall", "wall+body"}));

    const Collision& c = body->GetComponent<ContactLog>()->entered.at(0);
    EXPECT_EQ(c.gameObject, wall);
    EXPECT_EQ(c.transform, wall->transform());
    EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
    EXPECT_TRUE(muted->entered.empty());
}

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyTouch) {
    GameObject* a = Box("A", {0, 0, 0});
    // Added after the ContactLog that Box attached, and the log expects "A+B" to be written
    // although B is destroyed during the same contact.
    a->AddComponent<Picker>();
    Box("B", {0, 0, 0.5f})->setTag("Pickup");
    // C overlaps A but not B, which is 1.1 away. Its contact must still reach both sides after B
    // has been destroyed in the middle of the step.
    Box("C", {0, 0, -0.6f});
    Frame();
    // B is gone before it hears its contact; A hears it end as B is freed.
    EXPECT_EQ(Take(), (Log{"A+B", "A+C", "C+A", "A-B"}));
    Frame();
    EXPECT_EQ(Take(), Log{});
    // Only A and C remain; the destroyed box must not stay registered.
    EXPECT_EQ(scene.Service<PhysicsWorld>().colliderCount(), 2);
}

TEST_F(PhysicsTest, ReloadEndsContactsWithSurvivors) {
    GameObject* player = Box("player", {0, 0, 0});
    scene.DontDestroyOnLoad(player);
    // The function passed here builds the wall, and it runs again on reload, which is why the next
    // frame meets a new wall.
    scene.Load([this](Scene&) { Box("wall", {0, 0, 0.5f}); });
    Frame();
    EXPECT_EQ(Take(), (Log{"player+wall", "wall+player"}));
    scene.Reload();
    // No frame has run since the reload, so the end is reported by the reload itself. The old wall
    // is being removed and hears nothing.
    EXPECT_EQ(Take(), Log{"player-wall"});
    Frame();
    EXPECT_EQ(Take(), (Log{"player+wall", "wall+player"}));
}
